#include "EditorTestSupport.h"

#include <BinaryData.h>

using namespace EditorTestSupport;

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    ::testing::AssertionResult isNear (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

        if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
            && close (actual.getBlue(), expected.getBlue()) && close (actual.getAlpha(), expected.getAlpha()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not near "
                                             << expected.toDisplayString (true);
    }

    class EditorRendering : public EditorFixture
    {
    protected:
        juce::Image snapshot()
        {
            return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f)
                          .convertedToFormat (juce::Image::ARGB);
        }

        /** Where a slider's thumb dot is drawn: on a circle around the knob area's centre,
            at the angle of the slider's value within JUCE's default rotary range. */
        static juce::Point<float> thumbCentre (juce::Slider& s, bool large)
        {
            const auto centre = s.getPosition().toFloat() + (large ? juce::Point<float> (112.5f, 117.5f)
                                                                   : juce::Point<float> (70.0f, 75.0f));
            // The base drawing fits a circle into the knob area less 10 pixels on each
            // side, and runs the 16-pixel dot 4 pixels inside that circle.
            const auto radius = (large ? 135.0f : 50.0f) * 0.5f - 4.0f;
            const auto proportion = (float) s.valueToProportionOfLength (s.getValue());
            const auto angle = pi * 1.2f + proportion * pi * 1.6f;
            return centre + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle));
        }

        // Inside a toggle's 34 x 16 image: the middle of the pill, where neither state
        // has its disc, and the centres of the two disc positions.
        static juce::Point<int> pillMiddle (int buttonIndex)  { return controlTable()[(size_t) buttonIndex].bounds.getPosition() + juce::Point<int> (22, 8); }
        static juce::Point<int> leftDisc (int buttonIndex)    { return controlTable()[(size_t) buttonIndex].bounds.getPosition() + juce::Point<int> (13, 8); }
        static juce::Point<int> rightDisc (int buttonIndex)   { return controlTable()[(size_t) buttonIndex].bounds.getPosition() + juce::Point<int> (31, 8); }

        const juce::Colour green { 0, 213, 79 }, grey { 128, 128, 128 };
    };
}

TEST_F (EditorRendering, SnapshotShowsSkinThumbDotsAndToggles)
{
    // Stutter sync off, refresh sync on, and values that put the dots in different places.
    click (button (stutterSyncButton));
    parameter (stutterTimeFreeId).setValueNotifyingHost (0.8f);
    parameter (inputId).setValueNotifyingHost (0.1f);
    parameter (stereoMixId).setValueNotifyingHost (1.0f);

    const auto image = snapshot();

    // Kept for people to look at (see the README).
    {
        juce::File file (KESTRANE_EDITOR_SNAPSHOT);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    ASSERT_EQ (image.getWidth(), 800);
    ASSERT_EQ (image.getHeight(), 600);

    // The skin covers the whole window. JUCE's resampling of the halved skin takes a
    // little of the transparent outside into the rightmost column, which stays all but opaque.
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                ASSERT_GE (pixels.getPixelColour (x, y).getAlpha(), x < 799 ? 255 : 250) << x << ", " << y;
    }

    // Away from the controls the window shows the skin, scaled by one half.
    {
        const auto skin = juce::ImageCache::getFromMemory (BinaryData::Kestrane_Skin_png, BinaryData::Kestrane_Skin_pngSize);

        for (auto [x, y] : { std::pair<int, int> { 2, 2 }, { 797, 2 }, { 2, 597 }, { 797, 597 }, { 400, 104 }, { 222, 250 }, { 400, 520 } })
        {
            const auto expected = skin.getPixelAt (x * 2, y * 2);
            EXPECT_TRUE (isNear (image.getPixelAt (x, y), expected, 12)) << "at " << x << ", " << y;
        }
    }

    // A white thumb dot on every visible knob.
    for (size_t i = 0; i < controlTable().size(); ++i)
    {
        const auto& row = controlTable()[i];

        if (row.isButton || ! slider ((int) i).isVisible())
            continue;

        const auto dot = thumbCentre (slider ((int) i), row.large).roundToInt();
        EXPECT_TRUE (isNear (image.getPixelAt (dot.x, dot.y), juce::Colours::white, 6)) << row.name << " at " << dot.toString();
    }

    // Stutter toggle off: grey with the disc on the left; refresh toggle on: green, disc on the right.
    EXPECT_TRUE (isNear (image.getPixelAt (pillMiddle (stutterSyncButton).x, pillMiddle (stutterSyncButton).y), grey, 10));
    EXPECT_TRUE (isNear (image.getPixelAt (leftDisc (stutterSyncButton).x, leftDisc (stutterSyncButton).y), juce::Colours::white, 10));
    EXPECT_TRUE (isNear (image.getPixelAt (pillMiddle (refreshSyncButton).x, pillMiddle (refreshSyncButton).y), green, 10));
    EXPECT_TRUE (isNear (image.getPixelAt (rightDisc (refreshSyncButton).x, rightDisc (refreshSyncButton).y), juce::Colours::white, 10));

    // The first and last pixel columns of each 45-pixel button lie outside its image.
    for (int index : { stutterSyncButton, refreshSyncButton })
    {
        const auto origin = controlTable()[(size_t) index].bounds.getPosition();
        EXPECT_FALSE (isNear (image.getPixelAt (origin.x + 1, origin.y + 8), green, 40));
        EXPECT_FALSE (isNear (image.getPixelAt (origin.x + 1, origin.y + 8), grey, 8));
    }
}

TEST_F (EditorRendering, AHeldSyncButtonShowsTheOnImageWhateverItsState)
{
    auto& b = button (stutterSyncButton);
    click (b);
    ASSERT_FALSE (b.getToggleState());

    press (b, { 20.0f, 8.0f });
    auto image = snapshot();
    EXPECT_TRUE (isNear (image.getPixelAt (pillMiddle (stutterSyncButton).x, pillMiddle (stutterSyncButton).y), green, 10));

    drag (b, { 200.0f, 80.0f });
    release (b, { 200.0f, 80.0f });
    image = snapshot();
    EXPECT_TRUE (isNear (image.getPixelAt (pillMiddle (stutterSyncButton).x, pillMiddle (stutterSyncButton).y), grey, 10));
}
