#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// Every test program runs with JUCE initialised on the main thread, which then
// serves as the message thread (parameter attachments and editors need one).
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
