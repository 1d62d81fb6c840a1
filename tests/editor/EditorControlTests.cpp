/*
 * Tests the plug-in editor's controls against controlTable(): their bounds, looks and slider
 * settings, the binding of each to its parameter, the sync buttons that choose which slider of
 * each tempo pair shows, and value-box text in both directions. Each test works on the editor and
 * processor that EditorFixture provides, reaching a control by its row index, which the first
 * tests check against the editor's child order. GestureCounter listens to one parameter to count
 * the gesture and change calls a click makes. The last group sends NaN to every parameter, first
 * in a time-limited child process, to show that the message loop returns and every control keeps
 * its value.
 */
#include "ChildProcess.h"
#include "EditorTestSupport.h"

#include <limits>
#include <thread>

using namespace EditorTestSupport;

namespace
{
    using Editor = OVKestraneAudioProcessorEditor;

    // Checks one tempo pair: with sync on only the division slider shows, with sync off only the
    // free-time slider, and the button's toggle follows sync.
    class EditorControls : public EditorFixture
    {
    protected:
        void expectStutterPair (bool syncOn)
        {
            EXPECT_EQ (slider (stutterTimeFree).isVisible(), ! syncOn);
            EXPECT_EQ (slider (stutterTimeBpm).isVisible(), syncOn);
            EXPECT_EQ (button (stutterSyncButton).getToggleState(), syncOn);
        }

        void expectRefreshPair (bool syncOn)
        {
            EXPECT_EQ (slider (refreshTimeFree).isVisible(), ! syncOn);
            EXPECT_EQ (slider (refreshTimeBpm).isVisible(), syncOn);
            EXPECT_EQ (button (refreshSyncButton).getToggleState(), syncOn);
        }
    };

    /** Counts the change gestures a host would see for one parameter. */
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        // Registers on construction and removes itself on destruction, so a counter must not
        // outlive its parameter, and a counter made fresh starts at zero.
        explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p)  { parameter.addListener (this); }
        ~GestureCounter() override                                                   { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override    { ++changes; }
        // Begins and ends are counted apart, so one balanced gesture shows as one of each.
        void parameterGestureChanged (int, bool starting) override  { ++(starting ? begins : ends); }

        juce::AudioProcessorParameter& parameter;
        int changes = 0, begins = 0, ends = 0;
    };

    // The slider's value box is its child Label; the first Label child is returned, or null when
    // the slider has none.
    juce::Label* valueBoxOf (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }
}

TEST_F (EditorControls, WindowIsFixedAt800By600WithFifteenControlsInSetUpOrder)
{
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 600);
    EXPECT_FALSE (editor->isResizable());
    // Every child is one control from the table, which the other tests rely on when they reach
    // controls by index.
    ASSERT_EQ (editor->getNumChildComponents(), (int) controlTable().size());
}

TEST_F (EditorControls, EveryControlHasItsBoundsLookSuffixAndSettings)
{
    for (size_t i = 0; i < controlTable().size(); ++i)
    {
        const auto& row = controlTable()[i];
        SCOPED_TRACE (row.name);
        // Child i is row i, because the editor adds its controls in table order.
        auto* child = editor->getChildComponent ((int) i);
        EXPECT_EQ (child->getBounds(), row.bounds);

        if (row.isButton)
        {
            auto& b = button ((int) i);
            EXPECT_TRUE (b.getClickingTogglesState());
            EXPECT_EQ (b.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
            EXPECT_EQ (&b.getLookAndFeel(), &editor->getLookAndFeel());
            EXPECT_TRUE (b.getName().isEmpty());
            continue;
        }

        auto& s = slider ((int) i);
        auto& look = s.getLookAndFeel();
        // Exactly one of the two looks applies: the large look to large rows and the small look to
        // the rest.
        EXPECT_EQ (dynamic_cast<Editor::LargeSliderLookAndFeel*> (&look) != nullptr, row.large);
        EXPECT_EQ (dynamic_cast<Editor::SmallSliderLookAndFeel*> (&look) != nullptr, ! row.large);
        EXPECT_EQ (s.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::TextBoxAbove);
        EXPECT_TRUE (s.isTextBoxEditable());
        EXPECT_EQ (s.getTextBoxWidth(), 40);
        EXPECT_EQ (s.getTextBoxHeight(), 80);
        EXPECT_EQ (s.getTextValueSuffix(), juce::String (row.suffix));
        EXPECT_TRUE (s.isColourSpecified (juce::Slider::textBoxOutlineColourId));
        // The outline is white with zero alpha, so the value box draws no visible frame, while the
        // thumb colour is left to the look.
        EXPECT_EQ (s.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00FFFFFFu));
        EXPECT_FALSE (s.isColourSpecified (juce::Slider::thumbColourId));

        // The looks place the 80 x 20 value box just above the knob.
        if (auto* box = valueBoxOf (s))
            EXPECT_EQ (box->getBounds(), row.large ? juce::Rectangle<int> (72, 4, 80, 20)
                                                   : juce::Rectangle<int> (29, 20, 80, 20));
        else
            ADD_FAILURE() << "no value box";
    }
}

// Each control follows its own parameter, and only that one.
TEST_F (EditorControls, EveryControlIsBoundToItsParameter)
{
    for (size_t i = 0; i < controlTable().size(); ++i)
    {
        const auto& row = controlTable()[i];
        SCOPED_TRACE (row.name);
        auto& p = parameter (*row.parameterId);
        // A button gets the opposite of its current value, so its toggle must change. A slider
        // gets a quarter of the normalised range, which for a linear 0 to 100 range is 25.
        const auto normalised = row.isButton ? 1.0f - p.getValue() : 0.25f;
        p.setValueNotifyingHost (normalised);

        if (row.isButton)
        {
            EXPECT_EQ (button ((int) i).getToggleState(), normalised >= 0.5f);
            continue;
        }

        auto& s = slider ((int) i);
        EXPECT_DOUBLE_EQ (s.getValue(), p.convertFrom0to1 (normalised));
        EXPECT_DOUBLE_EQ (s.getMinimum(), p.getNormalisableRange().start);
        EXPECT_DOUBLE_EQ (s.getMaximum(), p.getNormalisableRange().end);
        // A double-click returns the slider to the parameter's default, in plain units.
        EXPECT_DOUBLE_EQ (s.getDoubleClickReturnValue(), p.convertFrom0to1 (p.getDefaultValue()));
    }
}

TEST_F (EditorControls, DefaultsShowBothTempoSlidersAndSyncButtonsOn)
{
    expectStutterPair (true);
    expectRefreshPair (true);

    // Covers every index from input through stereoMix, the sliders outside the two tempo pairs.
    for (int i = input; i <= stereoMix; ++i)
        EXPECT_TRUE (slider (i).isVisible()) << controlTable()[(size_t) i].name;
}

TEST_F (EditorControls, ClickingASyncButtonFlipsItsParameterAndPairInOneGesture)
{
    struct Case { int button; const juce::String* syncId; };

    for (auto c : { Case { stutterSyncButton, &stutterSyncId }, Case { refreshSyncButton, &refreshSyncId } })
    {
        SCOPED_TRACE (controlTable()[(size_t) c.button].name);
        const bool isStutter = c.button == stutterSyncButton;

        // Sync starts on, so the first click turns it off and the second turns it back on.
        for (bool expectedOn : { false, true })
        {
            // A new counter each round, so the counts cover this one click only.
            GestureCounter gestures (parameter (*c.syncId));
            click (button (c.button));

            EXPECT_EQ (rawValue (*c.syncId), expectedOn ? 1.0f : 0.0f);
            EXPECT_EQ (gestures.begins, 1);
            EXPECT_EQ (gestures.ends, 1);
            // One click must make one value change, framed by exactly one gesture.
            EXPECT_EQ (gestures.changes, 1);

            // Only the clicked pair changes.
            if (isStutter)
            {
                expectStutterPair (expectedOn);
                expectRefreshPair (true);
            }
            else
            {
                expectStutterPair (true);
                expectRefreshPair (expectedOn);
            }
        }
    }
}

TEST_F (EditorControls, ParameterChangesFromOutsideFlipButtonAndPair)
{
    // As host automation on the message thread, and as a restored state.
    parameter (refreshSyncId).setValueNotifyingHost (0.0f);
    expectRefreshPair (false);
    expectStutterPair (true);

    parameter (refreshSyncId).setValueNotifyingHost (1.0f);
    expectRefreshPair (true);

    juce::MemoryBlock state;
    parameter (stutterSyncId).setValueNotifyingHost (0.0f);
    // The state is saved with stutter sync off, then sync is turned on, so only the restore can
    // turn the pair off again.
    processor.getStateInformation (state);
    parameter (stutterSyncId).setValueNotifyingHost (1.0f);
    expectStutterPair (true);

    processor.setStateInformation (state.getData(), (int) state.getSize());
    expectStutterPair (false);
}

TEST_F (EditorControls, AutomationFromAnotherThreadReachesThePairOnTheMessageThread)
{
    // setValueNotifyingHost runs off the message thread here. The pair can only change once the
    // message thread serves the posted update, which the dispatch loop allows for up to 50 ms.
    std::thread automation ([this] { parameter (stutterSyncId).setValueNotifyingHost (0.0f); });
    automation.join();

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    expectStutterPair (false);
    expectRefreshPair (true);
}

TEST_F (EditorControls, MouseStateChangesAloneChangeNothing)
{
    auto& b = button (stutterSyncButton);
    click (b);   // stutter sync now off
    ASSERT_FALSE (b.getToggleState());

    // Hovering, pressing and releasing outside, and pressing then dragging off before release.
    b.setState (juce::Button::buttonOver);
    b.setState (juce::Button::buttonNormal);

    press (b, { 20.0f, 8.0f });
    expectStutterPair (false);
    EXPECT_TRUE (b.isDown());
    // Dragged to a point beyond the button before release, so the release must not count as a
    // click.
    drag (b, { 200.0f, 80.0f });
    release (b, { 200.0f, 80.0f });

    EXPECT_EQ (rawValue (stutterSyncId), 0.0f);
    expectStutterPair (false);
    expectRefreshPair (true);
}

TEST_F (EditorControls, ValueBoxesShowParameterTextWithSuffix)
{
    struct Case { int control; float value; const char* text; };
    // filterFreq appears twice to show both its kHz and its Hz form. The expected texts are whole
    // strings, parameter text and suffix together.
    const Case cases[] {
        { stutterTimeFree, 200.0f,   "200 ms" },
        { refreshTimeFree, 1000.0f,  "1000 ms" },
        { stutterTimeBpm,  11.0f,    "1/8 D" },
        { refreshTimeBpm,  19.0f,    "2 BARS" },
        { filterFreq,      8000.0f,  "8.00 kHz" },
        { filterFreq,      1000.0f,  "1000 Hz" },
        { input,           0.0f,     "0 dB" },
        { output,          -24.0f,   "-24.00 dB" },
        { mix,             100.0f,   "100.00 %" },
        { fadeVol,         -12.0f,   "-12.00 dB" },
        { stereoMix,       -0.5f,    "-0.50 %" },
    };

    for (const auto& c : cases)
    {
        const auto& row = controlTable()[(size_t) c.control];
        SCOPED_TRACE (juce::String (row.name) + " at " + juce::String (c.value));
        auto& p = parameter (*row.parameterId);
        // Set through convertTo0to1 from plain units, because the box shows the plain value.
        p.setValueNotifyingHost (p.convertTo0to1 (c.value));

        auto* box = valueBoxOf (slider (c.control));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), juce::String (c.text));
    }
}

TEST_F (EditorControls, TextTypedIntoValueBoxesIsReadWithoutSuffix)
{
    struct Case { int control; const char* typed; float expected; };
    const Case cases[] {
        { stutterTimeBpm, "1/2", 16.0f },     // the hidden slider of the pair still works
        { input,          "-3.5 dB", -3.5f },
        { mix,            "42", 42.0f },
        { filterFreq,     "2500", 2500.0f },
    };

    // The free-time slider of the stutter pair is only shown with sync off.
    click (button (stutterSyncButton));
    auto* freeBox = valueBoxOf (slider (stutterTimeFree));
    ASSERT_NE (freeBox, nullptr);
    // With sendNotificationSync the slider reads and applies the text before setText returns, so
    // the value can be checked at once.
    freeBox->setText ("350 ms", juce::sendNotificationSync);
    EXPECT_EQ (rawValue (stutterTimeFreeId), 350.0f);
    // The typed suffix is dropped on reading and added back on display.
    EXPECT_EQ (freeBox->getText(), "350 ms");

    for (const auto& c : cases)
    {
        const auto& row = controlTable()[(size_t) c.control];
        SCOPED_TRACE (row.name);
        auto* box = valueBoxOf (slider (c.control));
        ASSERT_NE (box, nullptr);
        box->setText (c.typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (rawValue (*row.parameterId), c.expected);
    }
}

TEST_F (EditorControls, ReopenedEditorShowsTheParametersState)
{
    click (button (refreshSyncButton));
    // Set while the editor is open and checked again after it reopens.
    parameter (refreshTimeFreeId).setValueNotifyingHost (parameter (refreshTimeFreeId).convertTo0to1 (480.0f));
    closeEditor();

    // Changed while no editor was open.
    parameter (stutterSyncId).setValueNotifyingHost (0.0f);

    // Two rounds show that a second editor also starts from the parameters, not from what an
    // earlier one left.
    for (int round = 0; round < 2; ++round)
    {
        openEditor();
        expectStutterPair (false);
        expectRefreshPair (false);
        EXPECT_DOUBLE_EQ (slider (refreshTimeFree).getValue(), 480.0);
        closeEditor();
    }
}

// A host's NaN reaches the parameter as JUCE's clients hand it over: the VST3 edit
// controller and the AAX client call setValueNotifyingHost with it on the message thread;
// automation on the audio thread stores it and tells the listeners from there.
class EditorWithHostNaN : public EditorControls
{
protected:
    // Sends NaN by both routes named above: first through setValueNotifyingHost on this thread,
    // then from a second thread through setValue and listener messages. The message loop then gets
    // 100 ms to deliver the posted updates.
    void sendNaNToEveryParameter()
    {
        const auto nan = std::numeric_limits<float>::quiet_NaN();

        for (const auto& row : controlTable())
            parameter (*row.parameterId).setValueNotifyingHost (nan);

        std::thread audio ([this, nan]
        {
            for (const auto& row : controlTable())
            {
                auto& p = parameter (*row.parameterId);
                p.setValue (nan);
                p.sendValueChangedMessageToListeners (nan);
            }
        });
        audio.join();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }

    // Values away from the defaults, so that a control falling back to its default or to
    // the range's start would show. Returns them as the parameters keep them.
    std::vector<float> setKeptValues()
    {
        std::vector<float> kept;

        for (const auto& row : controlTable())
        {
            auto& p = parameter (*row.parameterId);
            // Sliders get 0.3 normalised and buttons get 0. kept records what getValue then
            // returns, which the later checks compare exactly.
            p.setValueNotifyingHost (row.isButton ? 0.0f : 0.3f);
            kept.push_back (p.getValue());
        }

        return kept;
    }
};

TEST_F (EditorWithHostNaN, MessageLoopGoesOnAndEveryControlShowsTheKeptValue)
{
    const auto kept = setKeptValues();

    // Before anything is checked here, the same runs in a child process with a time limit:
    // a slider that took the NaN would keep the message loop busy for ever.
    GTEST_FLAG_SET (death_test_style, "threadsafe");   // see ChildProcess.h
    // In the threadsafe style the child reruns this test up to here, so it starts from the same
    // kept values. Only an exit code of 0 within 10 seconds passes.
    EXPECT_EXIT ({
        ChildProcess::timeOutAfter (10);
        sendNaNToEveryParameter();
        ChildProcess::exitWith (::testing::AssertionSuccess());
    }, ::testing::ExitedWithCode (0), "") << "the message loop did not come back";

    // A hang or crash in the child would repeat in this process, so the test stops here.
    if (HasFailure())
        return;

    sendNaNToEveryParameter();

    for (size_t i = 0; i < controlTable().size(); ++i)
    {
        const auto& row = controlTable()[i];
        SCOPED_TRACE (row.name);
        auto& p = parameter (*row.parameterId);
        const auto plain = p.convertFrom0to1 (kept[i]);

        // Exact equality: the NaN must leave both the normalised and the raw value as they were.
        EXPECT_EQ (p.getValue(), kept[i]);
        EXPECT_EQ (rawValue (*row.parameterId), plain);

        if (row.isButton)
        {
            EXPECT_FALSE (button ((int) i).getToggleState());
        }
        else
        {
            auto& s = slider ((int) i);
            EXPECT_EQ (s.getValue(), (double) plain);
            ASSERT_NE (valueBoxOf (s), nullptr);
            // The box text must be the parameter's own text for the kept value, followed by the
            // suffix.
            EXPECT_EQ (valueBoxOf (s)->getText(), p.getCurrentValueAsText() + row.suffix);
        }
    }

    // Both sync parameters were kept at 0, so each pair stays on its free-time slider.
    expectStutterPair (false);
    expectRefreshPair (false);
}
