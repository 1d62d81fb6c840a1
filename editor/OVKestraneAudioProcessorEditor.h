#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "OVKestraneAudioProcessor.h"

/**
    Kestrane's fixed 800 x 600 editor: the skin image over the whole window, thirteen
    rotary sliders and the two sync toggles, each bound to its parameter. Each time
    setting has a free-time and a tempo-division slider at the same place; its sync
    toggle decides which of the two is shown.
*/
class OVKestraneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    /** The look of the four large time knobs: only the thumb dot and the value box. */
    class LargeSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        LargeSliderLookAndFeel();
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    };

    /** The look of the nine small knobs: as the large one, with the value box placed lower. */
    class SmallSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        SmallSliderLookAndFeel();
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    };

    OVKestraneAudioProcessorEditor (OVKestraneAudioProcessor& processorToEdit,
                                    juce::AudioProcessorValueTreeState& parameterTree);
    ~OVKestraneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    void initializeControls();
    void setUpSlider (juce::Slider& slider, const juce::String& suffix, juce::LookAndFeel& look,
                      const juce::String& parameterId, std::unique_ptr<SliderAttachment>& attachment);
    void setUpSyncButton (juce::ImageButton& button, const juce::Image& onImage, const juce::Image& offImage,
                          const juce::String& parameterId, std::unique_ptr<ButtonAttachment>& attachment,
                          std::function<void()> onStateChange);
    void applySyncRule (juce::Slider& freeSlider, juce::Slider& tempoSlider, const juce::String& syncId);
    void updateStutterTimeVisibility();
    void updateRefreshTimeVisibility();

    juce::Slider stutterTimeFreeSlider, stutterTimeBpmSlider, refreshTimeFreeSlider, refreshTimeBpmSlider,
                 inputSlider, mixSlider, outputSlider, filterFreqSlider, filterMixSlider,
                 fadeVolSlider, fadeMixSlider, stereoWidthSlider, stereoMixSlider;

    std::unique_ptr<SliderAttachment> stutterTimeFreeAttachment, stutterTimeBpmAttachment,
                                      refreshTimeFreeAttachment, refreshTimeBpmAttachment,
                                      inputAttachment, mixAttachment, outputAttachment,
                                      filterFreqAttachment, filterMixAttachment,
                                      fadeVolAttachment, fadeMixAttachment,
                                      stereoWidthAttachment, stereoMixAttachment;

    juce::ImageButton stutterSyncButton { juce::String() }, refreshSyncButton { juce::String() };

    std::unique_ptr<ButtonAttachment> stutterSyncAttachment, refreshSyncAttachment;

    juce::AudioProcessorValueTreeState& valueTreeState;

    LargeSliderLookAndFeel largeSliderLookAndFeel;
    SmallSliderLookAndFeel smallSliderLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OVKestraneAudioProcessorEditor)
};
