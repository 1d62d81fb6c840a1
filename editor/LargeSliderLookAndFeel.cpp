/*
 * Shows only the large knobs' thumb dot and puts their 80 x 20 value box 5 pixels left of centre,
 * 4 pixels down.
 */
#include "OVKestraneAudioProcessorEditor.h"

#include "SliderLookGeometry.h"

OVKestraneAudioProcessorEditor::LargeSliderLookAndFeel::LargeSliderLookAndFeel()
{
    SliderLookGeometry::setThumbOnlyColours (*this);
}

juce::Slider::SliderLayout OVKestraneAudioProcessorEditor::LargeSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return SliderLookGeometry::place (juce::LookAndFeel_V4::getSliderLayout (slider), slider.getWidth(), 5, 4);
}
