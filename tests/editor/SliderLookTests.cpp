/*
 * Checks the editor's two slider look-and-feel classes on their own, without an editor. It covers
 * the layout each gives a rotary slider across a table of sizes and text-box settings, and the
 * colours each reports for the thumb, the rotary track and the value box. layoutFor builds a
 * throwaway slider set up like the editor's and asks the given look for its layout.
 */
#include "EditorTestSupport.h"

namespace
{
    using Editor = OVKestraneAudioProcessorEditor;
    using Rect = juce::Rectangle<int>;

    struct LayoutCase
    {
        bool large;
        int width, height;
        juce::Slider::TextEntryBoxPosition textBox;
        // The rectangles getSliderLayout is expected to return. In the table the value box is
        // always 80 × 20, with its x following half the width, for example 72 at 235 wide and -45
        // at 0 wide for the large look.
        Rect sliderBounds, textBoxBounds;
    };

    // Sliders set up as the editor sets them up, at the sizes that matter: the editor's
    // own sizes, a slider not laid out yet, one narrower than the value box, and other
    // text-box settings, which move neither the knob area nor the value box.
    const LayoutCase layoutCases[] {
        { true,  235, 235, juce::Slider::TextBoxAbove, { -5, 40, 235, 155 }, { 72, 4, 80, 20 } },
        { false, 150, 150, juce::Slider::TextBoxAbove, { -5, 40, 150, 70 },  { 29, 20, 80, 20 } },
        { true,  0,   0,   juce::Slider::TextBoxAbove, { -5, 40, 0, 0 },     { -45, 4, 80, 20 } },
        { false, 0,   0,   juce::Slider::TextBoxAbove, { -5, 40, 0, 0 },     { -46, 20, 80, 20 } },
        { true,  75,  75,  juce::Slider::TextBoxAbove, { -5, 40, 75, 15 },   { -7, 4, 80, 20 } },
        { false, 75,  75,  juce::Slider::TextBoxAbove, { -5, 40, 75, 15 },   { -8, 20, 80, 20 } },
        { true,  236, 300, juce::Slider::TextBoxAbove, { -5, 40, 236, 220 }, { 73, 4, 80, 20 } },
        { false, 150, 150, juce::Slider::NoTextBox,    { -5, 40, 150, 150 }, { 29, 20, 80, 20 } },
    };

    // The slider is never shown or given a parent; only its style, text box and size feed the
    // layout.
    juce::Slider::SliderLayout layoutFor (juce::LookAndFeel_V4& look, const LayoutCase& c)
    {
        juce::Slider slider;
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        // The box is asked for at 40 wide and 80 high, yet the expected value box is 80 × 20, so
        // the look sizes the box itself.
        slider.setTextBoxStyle (c.textBox, false, 40, 80);
        slider.setSize (c.width, c.height);
        return look.getSliderLayout (slider);
    }
}

TEST (SliderLooks, LayoutTable)
{
    Editor::LargeSliderLookAndFeel large;
    Editor::SmallSliderLookAndFeel small;

    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE ((c.large ? "Large " : "Small ") + juce::String (c.width) + " x " + juce::String (c.height));
        // The two looks are different types, so the large one is cast to the shared base for the
        // conditional.
        const auto layout = layoutFor (c.large ? static_cast<juce::LookAndFeel_V4&> (large) : small, c);
        EXPECT_EQ (layout.sliderBounds, c.sliderBounds);
        EXPECT_EQ (layout.textBoxBounds, c.textBoxBounds);
    }
}

TEST (SliderLooks, OnlyTheWhiteThumbIsOpaque)
{
    Editor::LargeSliderLookAndFeel large;
    Editor::SmallSliderLookAndFeel small;

    for (juce::LookAndFeel* look : { static_cast<juce::LookAndFeel*> (&large), static_cast<juce::LookAndFeel*> (&small) })
    {
        // The thumb is opaque white. The outline and fill keep white RGB but have zero alpha, so
        // the rotary track draws nothing visible.
        EXPECT_EQ (look->findColour (juce::Slider::thumbColourId), juce::Colour (0xFFFFFFFFu));
        EXPECT_EQ (look->findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0x00FFFFFFu));
        EXPECT_EQ (look->findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0x00FFFFFFu));

        // Everything else stays as JUCE's dark scheme has it.
        juce::LookAndFeel_V4 plain;
        // Compared against a fresh LookAndFeel_V4, whose default colour scheme is the dark one.
        EXPECT_EQ (look->findColour (juce::Slider::textBoxTextColourId), plain.findColour (juce::Slider::textBoxTextColourId));
        EXPECT_EQ (look->findColour (juce::Slider::textBoxBackgroundColourId), plain.findColour (juce::Slider::textBoxBackgroundColourId));
    }
}
