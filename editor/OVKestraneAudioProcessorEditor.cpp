/*
 * Builds and lays out the editor's controls and keeps one time slider of each pair visible
 * according to its sync switch. Each slider and toggle is set up through setUpSlider or
 * setUpSyncButton, ending with the attachment that binds it to its parameter in the value tree,
 * and setSize then lays everything out through resized at fixed coordinates. A toggle's state
 * change runs its update function, which calls applySyncRule to show one slider of the pair and
 * hide the other.
 */
#include "OVKestraneAudioProcessorEditor.h"

#include <BinaryData.h>

#include "ParameterIds.h"

OVKestraneAudioProcessorEditor::OVKestraneAudioProcessorEditor (OVKestraneAudioProcessor& processorToEdit,
                                                                juce::AudioProcessorValueTreeState& parameterTree)
    : juce::AudioProcessorEditor (processorToEdit),
      valueTreeState (parameterTree)
{
    initializeControls();
    setSize (800, 600);
}

// The looks are declared after the sliders and so are destroyed before them; clearing each
// slider's pointer first leaves none pointing at a destroyed look.
OVKestraneAudioProcessorEditor::~OVKestraneAudioProcessorEditor()
{
    // The looks are destroyed before the sliders that use them.
    for (auto* slider : { &stutterTimeFreeSlider, &stutterTimeBpmSlider, &refreshTimeFreeSlider,
                          &refreshTimeBpmSlider, &inputSlider, &mixSlider, &outputSlider,
                          &filterFreqSlider, &filterMixSlider, &fadeVolSlider, &fadeMixSlider,
                          &stereoWidthSlider, &stereoMixSlider })
        slider->setLookAndFeel (nullptr);
}

void OVKestraneAudioProcessorEditor::initializeControls()
{
    const auto onImage = juce::ImageCache::getFromMemory (BinaryData::Toggle_Button_On_png,
                                                          BinaryData::Toggle_Button_On_pngSize);
    const auto offImage = juce::ImageCache::getFromMemory (BinaryData::Toggle_Button_Off_png,
                                                           BinaryData::Toggle_Button_Off_pngSize);

    // The four time sliders use the large look; the tempo ones and the filter frequency slider get
    // no unit suffix.
    setUpSlider (stutterTimeFreeSlider, " ms", largeSliderLookAndFeel, stutterTimeFreeId, stutterTimeFreeAttachment);
    setUpSlider (stutterTimeBpmSlider, {}, largeSliderLookAndFeel, stutterTimeBpmId, stutterTimeBpmAttachment);
    // Needed here because the toggle's handler is assigned only after its attachment's first
    // update, so without this call both sliders of the pair would stay visible until the toggle
    // first changes.
    updateStutterTimeVisibility();
    setUpSyncButton (stutterSyncButton, onImage, offImage, stutterSyncId, stutterSyncAttachment,
                     [this] { updateStutterTimeVisibility(); });

    setUpSlider (refreshTimeFreeSlider, " ms", largeSliderLookAndFeel, refreshTimeFreeId, refreshTimeFreeAttachment);
    setUpSlider (refreshTimeBpmSlider, {}, largeSliderLookAndFeel, refreshTimeBpmId, refreshTimeBpmAttachment);
    updateRefreshTimeVisibility();
    setUpSyncButton (refreshSyncButton, onImage, offImage, refreshSyncId, refreshSyncAttachment,
                     [this] { updateRefreshTimeVisibility(); });

    setUpSlider (inputSlider,       " dB", smallSliderLookAndFeel, inputId,       inputAttachment);
    setUpSlider (mixSlider,         " %",  smallSliderLookAndFeel, mixId,         mixAttachment);
    setUpSlider (outputSlider,      " dB", smallSliderLookAndFeel, outputId,      outputAttachment);
    setUpSlider (filterFreqSlider,  {},    smallSliderLookAndFeel, filterFreqId,  filterFreqAttachment);
    setUpSlider (filterMixSlider,   " %",  smallSliderLookAndFeel, filterMixId,   filterMixAttachment);
    setUpSlider (fadeVolSlider,     " dB", smallSliderLookAndFeel, fadeVolId,     fadeVolAttachment);
    setUpSlider (fadeMixSlider,     " %",  smallSliderLookAndFeel, fadeMixId,     fadeMixAttachment);
    setUpSlider (stereoWidthSlider, " %",  smallSliderLookAndFeel, stereoWidthId, stereoWidthAttachment);
    setUpSlider (stereoMixSlider,   " %",  smallSliderLookAndFeel, stereoMixId,   stereoMixAttachment);
}

void OVKestraneAudioProcessorEditor::setUpSlider (juce::Slider& slider, const juce::String& suffix,
                                                  juce::LookAndFeel& look, const juce::String& parameterId,
                                                  std::unique_ptr<SliderAttachment>& attachment)
{
    // The value box is editable; its 40 x 80 size is replaced by the look's layout, which sets an
    // 80 x 20 box.
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 40, 80);
    slider.setTextValueSuffix (suffix);
    slider.setLookAndFeel (&look);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00FFFFFFu));
    addAndMakeVisible (slider);

    // Made last, so that the parameter's range, value and text conversions win.
    attachment = std::make_unique<SliderAttachment> (valueTreeState, parameterId, slider);
}

void OVKestraneAudioProcessorEditor::setUpSyncButton (juce::ImageButton& button, const juce::Image& onImage,
                                                      const juce::Image& offImage, const juce::String& parameterId,
                                                      std::unique_ptr<ButtonAttachment>& attachment,
                                                      std::function<void()> onStateChange)
{
    // Zero alpha: nothing is drawn over any of the three images.
    const juce::Colour noOverlay (0x00000000u);

    // Normal and hover show the off image and the down state the on image, which JUCE's
    // ImageButton also draws while the toggle is on; images scale to the button's bounds keeping
    // their proportions, and a threshold of 0 makes the whole button clickable.
    button.setImages (true, true, true,
                      offImage, 1.0f, noOverlay,
                      offImage, 1.0f, noOverlay,
                      onImage,  1.0f, noOverlay,
                      0.0f);
    // Each click flips the toggle state, and the attachment passes that state to the parameter.
    button.setClickingTogglesState (true);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (button);
    attachment = std::make_unique<ButtonAttachment> (valueTreeState, parameterId, button);

    // Assigned after the attachment, so its first update does not run the rule.
    button.onStateChange = std::move (onStateChange);
}

// syncId must name one of the tree's parameters. A switch's plain value runs 0 to 1: on gives 1,
// above 0.5, and shows the tempo slider; off gives 0 and shows the free one.
void OVKestraneAudioProcessorEditor::applySyncRule (juce::Slider& freeSlider, juce::Slider& tempoSlider,
                                                    const juce::String& syncId)
{
    // The parameter's own value, not the tree's raw copy of it: the tree updates that copy
    // from a listener that JUCE calls after the button's attachment, so during a change
    // made on the message thread the copy would still hold the old setting. Read through
    // its range, which gives the kept setting even in the instant a host's NaN is stored.
    const auto* parameter = valueTreeState.getParameter (syncId);
    const auto value = parameter->convertFrom0to1 (parameter->getValue());

    if (value > 0.5f)
    {
        freeSlider.setVisible (false);
        tempoSlider.setVisible (true);
    }
    else
    {
        freeSlider.setVisible (true);
        tempoSlider.setVisible (false);
    }
}

// Run once at setup and then by the stutter toggle's onStateChange.
void OVKestraneAudioProcessorEditor::updateStutterTimeVisibility()
{
    applySyncRule (stutterTimeFreeSlider, stutterTimeBpmSlider, stutterSyncId);
}

void OVKestraneAudioProcessorEditor::updateRefreshTimeVisibility()
{
    applySyncRule (refreshTimeFreeSlider, refreshTimeBpmSlider, refreshSyncId);
}

// The skin is looked up in JUCE's image cache on every paint and stretched over the whole editor;
// if its data does not decode, nothing is drawn.
void OVKestraneAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto skin = juce::ImageCache::getFromMemory (BinaryData::Kestrane_Skin_png,
                                                       BinaryData::Kestrane_Skin_pngSize);

    if (skin.isValid())
        g.drawImage (skin, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight()),
                     juce::RectanglePlacement::stretchToFit);
}

// Each free slider shares its bounds with its tempo slider, since only one of the two is shown.
void OVKestraneAudioProcessorEditor::resized()
{
    // With the large look, a 235-wide slider's value box starts at x = (235 - 80) / 2 - 5 = 72,
    // using integer division.
    stutterTimeFreeSlider.setBounds (110, 120, 235, 235);
    stutterTimeBpmSlider .setBounds (110, 120, 235, 235);
    refreshTimeFreeSlider.setBounds (464, 120, 235, 235);
    refreshTimeBpmSlider .setBounds (464, 120, 235, 235);

    stutterSyncButton.setBounds (173, 375, 45, 16);
    refreshSyncButton.setBounds (513, 375, 45, 16);

    // The input knob starts 9 pixels left of the editor and the output knob ends at 669 + 150 =
    // 819, past the 800-pixel width; with the small look a 150-wide knob's value box starts at
    // (150 - 80) / 2 - 6 = 29.
    inputSlider      .setBounds (-9,  262, 150, 150);
    mixSlider        .setBounds (330, 262, 150, 150);
    outputSlider     .setBounds (669, 262, 150, 150);
    filterFreqSlider .setBounds (14,  430, 150, 150);
    filterMixSlider  .setBounds (112, 430, 150, 150);
    fadeVolSlider    .setBounds (281, 430, 150, 150);
    fadeMixSlider    .setBounds (379, 430, 150, 150);
    stereoWidthSlider.setBounds (547, 430, 150, 150);
    stereoMixSlider  .setBounds (644, 430, 150, 150);
}
