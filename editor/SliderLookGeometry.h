#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the two knob looks share: the colours that leave only the thumb dot visible,
    and the placement of the knob area and the 80 x 20 value box. */
namespace SliderLookGeometry
{
    inline void setThumbOnlyColours (juce::LookAndFeel& look)
    {
        look.setColour (juce::Slider::thumbColourId, juce::Colour (0xFFFFFFFFu));
        look.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00FFFFFFu));
        look.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x00FFFFFFu));
    }

    /** Moves the knob area to (-5, 40), keeping its size, and centres the value box
        across the slider, shifted left by xOffset, with its top at top. */
    inline juce::Slider::SliderLayout place (juce::Slider::SliderLayout layout, int sliderWidth,
                                             int xOffset, int top)
    {
        layout.sliderBounds.setPosition (-5, 40);
        layout.textBoxBounds = { (sliderWidth - 80) / 2 - xOffset, top, 80, 20 };
        return layout;
    }
}
