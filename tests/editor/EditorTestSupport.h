/*
 * Shared setup for the editor tests. It holds a table of the editor's fifteen controls with their
 * names, parameter IDs, kinds, suffixes and bounds, an enum of their indices, and a gtest fixture
 * that builds a real processor and opens its editor before each test. A test picks a control by
 * its ControlIndex, and the fixture turns that index into the editor's child at the same position,
 * cast to a slider or an image button. Parameters are reached by ID through the processor's
 * parameter state. The mouse helpers call a component's handlers directly with events built here,
 * so the order of press, drag and release is up to the caller.
 */
#pragma once

#include <gtest/gtest.h>

#include "OVKestraneAudioProcessor.h"
#include "OVKestraneAudioProcessorEditor.h"
#include "ParameterIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace EditorTestSupport
{
    /** One row of the editor's control table, in the order the editor sets the controls up
        (and so in the order of the editor's children). */
    struct ControlRow
    {
        const char* name;
        // A pointer to the ID constant, so the table holds the address of that string and not a
        // copy of it.
        const juce::String* parameterId;
        bool isButton;
        // Only set for the stutter and refresh time sliders, whose rows are 235 pixels square; the
        // other sliders are 150 and the buttons 16 high.
        bool large;
        // Empty for both buttons, the two BPM sliders and the filter frequency slider.
        const char* suffix;
        // In editor coordinates. Each section's free and BPM sliders share one rectangle, and the
        // input slider starts at x -9, left of the editor's edge.
        juce::Rectangle<int> bounds;
    };

    // A function-local static, built on the first call and shared by every test. Its order must
    // match ControlIndex and the editor's child order, because one index is used for both.
    inline const std::vector<ControlRow>& controlTable()
    {
        static const std::vector<ControlRow> rows {
            { "stutterTimeFreeSlider", &stutterTimeFreeId, false, true,  " ms", { 110, 120, 235, 235 } },
            { "stutterTimeBpmSlider",  &stutterTimeBpmId,  false, true,  "",    { 110, 120, 235, 235 } },
            { "stutterSyncButton",     &stutterSyncId,     true,  false, "",    { 173, 375, 45, 16 } },
            { "refreshTimeFreeSlider", &refreshTimeFreeId, false, true,  " ms", { 464, 120, 235, 235 } },
            { "refreshTimeBpmSlider",  &refreshTimeBpmId,  false, true,  "",    { 464, 120, 235, 235 } },
            { "refreshSyncButton",     &refreshSyncId,     true,  false, "",    { 513, 375, 45, 16 } },
            { "inputSlider",           &inputId,           false, false, " dB", { -9, 262, 150, 150 } },
            { "mixSlider",             &mixId,             false, false, " %",  { 330, 262, 150, 150 } },
            { "outputSlider",          &outputId,          false, false, " dB", { 669, 262, 150, 150 } },
            { "filterFreqSlider",      &filterFreqId,      false, false, "",    { 14, 430, 150, 150 } },
            { "filterMixSlider",       &filterMixId,       false, false, " %",  { 112, 430, 150, 150 } },
            { "fadeVolSlider",         &fadeVolId,         false, false, " dB", { 281, 430, 150, 150 } },
            { "fadeMixSlider",         &fadeMixId,         false, false, " %",  { 379, 430, 150, 150 } },
            { "stereoWidthSlider",     &stereoWidthId,     false, false, " %",  { 547, 430, 150, 150 } },
            { "stereoMixSlider",       &stereoMixId,       false, false, " %",  { 644, 430, 150, 150 } },
        };
        return rows;
    }

    // Positions in controlTable and among the editor's children, for example stutterSyncButton is
    // 2 and refreshSyncButton is 5.
    enum ControlIndex
    {
        stutterTimeFree, stutterTimeBpm, stutterSyncButton,
        refreshTimeFree, refreshTimeBpm, refreshSyncButton,
        input, mix, output, filterFreq, filterMix, fadeVol, fadeMix, stereoWidth, stereoMix
    };

    /** A real processor with an editor opened on it, as a host would open it. */
    class EditorFixture : public ::testing::Test
    {
    protected:
        // Each test body runs with the editor open, and TearDown deletes it before the fixture's
        // members are destroyed.
        void SetUp() override       { openEditor(); }
        void TearDown() override    { closeEditor(); }

        void openEditor()
        {
            // createEditorIfNeeded returns the processor's editor, and from here on the unique_ptr
            // owns it.
            editor.reset (processor.createEditorIfNeeded());
            // ASSERT only leaves openEditor, but gtest skips the test body after a fatal failure
            // in SetUp.
            ASSERT_NE (editor, nullptr);
        }

        void closeEditor()
        {
            // Deletes the editor; a second call finds the pointer empty and does nothing.
            editor.reset();
        }

        juce::Slider& slider (int index)
        {
            // The EXPECT names the control when the child at this index is not a slider, for
            // instance after the editor adds its children in another order.
            auto* s = dynamic_cast<juce::Slider*> (editor->getChildComponent (index));
            EXPECT_NE (s, nullptr) << controlTable()[(size_t) index].name;
            return *s;
        }

        juce::ImageButton& button (int index)
        {
            auto* b = dynamic_cast<juce::ImageButton*> (editor->getChildComponent (index));
            EXPECT_NE (b, nullptr) << controlTable()[(size_t) index].name;
            return *b;
        }

        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            // Looks the ID up in the processor's parameter state; the EXPECT reports an unknown
            // ID.
            auto* p = processor.parameters.getParameter (id);
            EXPECT_NE (p, nullptr) << id;
            return *p;
        }

        float rawValue (const juce::String& id)
        {
            // The value in the parameter's own units rather than the 0 to 1 range that
            // setValueNotifyingHost takes.
            return processor.parameters.getRawParameterValue (id)->load();
        }

        // Mouse events delivered to a control as its window would deliver them. There is no
        // real pointer here, so JUCE finds the pointer over no component.
        static void press (juce::Component& c, juce::Point<float> at)    { c.mouseDown (mouseEventAt (c, at)); }
        static void drag (juce::Component& c, juce::Point<float> to)     { c.mouseDrag (mouseEventAt (c, to)); }
        static void release (juce::Component& c, juce::Point<float> at)  { c.mouseUp (mouseEventAt (c, at)); }

        /** A click: press and release over the button. */
        static void click (juce::Button& b)
        {
            // Press and release use the same point, the button's centre, inside its bounds.
            const auto centre = b.getLocalBounds().getCentre().toFloat();
            press (b, centre);
            release (b, centre);
        }

        // Each event carries its own position and time as the mouse-down position and time, so a
        // drag event built here reports no distance dragged. Each is a single left-button click
        // from the main mouse source, with the control as both target and origin.
        static juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<float> position)
        {
            const auto now = juce::Time::getCurrentTime();
            return { juce::Desktop::getInstance().getMainMouseSource(), position,
                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                     juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, false };
        }

        // Declared before editor, so even without TearDown the editor is destroyed before the
        // processor.
        OVKestraneAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
}
