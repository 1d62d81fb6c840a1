/*
 * Shows only the small knobs' thumb dot and puts their 80 x 20 value box 6 pixels left of centre,
 * 20 pixels down.
 */
#include "OVKestraneAudioProcessorEditor.h"

#include "SliderLookGeometry.h"

OVKestraneAudioProcessorEditor::SmallSliderLookAndFeel::SmallSliderLookAndFeel()
{
    SliderLookGeometry::setThumbOnlyColours (*this);
}

juce::Slider::SliderLayout OVKestraneAudioProcessorEditor::SmallSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return SliderLookGeometry::place (juce::LookAndFeel_V4::getSliderLayout (slider), slider.getWidth(), 6, 20);
}
