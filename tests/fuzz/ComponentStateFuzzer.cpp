#include "ComponentStateCheck.h"
#include "FuzzFailure.h"

#include <juce_events/juce_events.h>

// libFuzzer's entry point. JUCE is initialised once on the fuzzing thread, which then
// serves as the message thread, and the processor is prepared once for the whole run
// (both live until the process ends).
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* check = new ComponentStateCheck();
    juce::ignoreUnused (juce);
    return abortOnFault (check->run (data, size));
}
