#pragma once

#include "AAXRegistration.h"
#include "AAX_IACFEffectGUI.h"
#include "AAX_IACFEffectParameters.h"
#include "FakeController.h"
#include "FakeGUIController.h"
#include "FakeViewContainer.h"
#include "HostAutomation.h"
#include "HostTransport.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrane::aaxtest
{
    class FakeHost;

    /*  One effect instance run by the host as an AAX host runs it. From the registered
        component it creates the effect and its GUI, initializes the effect with a
        controller that answers the sample rate, the component's stem formats and the
        transport, builds the instance's processing context from the component's field
        layout and lets the effect fill its private data through ResetFieldData. Then it
        calls the component's native process procedure block after block on an audio
        thread of its own.

        Between blocks the host confirms the effect's set requests through
        UpdateParameterNormalizedValue, asks for coefficients, keeps the latest packet
        per field and delivers it into the data-in port of that field before the next
        block.
    */
    class AAXEffectRunner
    {
    public:
        static constexpr int maxBlockSize = 1024;   // the largest block an AAX host sends

        AAXEffectRunner (FakeHost& host, const AAXRegistration& registration, const AAXComponent& component, float sampleRate);
        ~AAXEffectRunner();

        AAXEffectRunner (const AAXEffectRunner&) = delete;
        AAXEffectRunner& operator= (const AAXEffectRunner&) = delete;

        // False, with a reason, when the instance could not be set up to process.
        bool isReady() const noexcept                           { return error.empty(); }
        const std::string& getError() const noexcept            { return error; }

        AAX_IACFEffectParameters_V4& effect()                   { return *effectParameters; }
        AAX_IACFEffectGUI& gui()                                { return *effectGUI; }
        HostTransport& transport()                              { return *hostTransport; }
        HostAutomation& automation()                            { return *hostAutomation; }
        FakeController& controller()                            { return *hostController; }
        FakeGUIController& guiHostController()                  { return *guiController; }
        const AAXComponent& getComponent() const noexcept       { return component; }

        // The host's buffers of the next block: fill the inputs, read the outputs.
        int numInputChannels() const noexcept                   { return (int) inputs.size(); }
        int numOutputChannels() const noexcept                  { return (int) outputs.size(); }
        float* input (int channel)                              { return inputs[(size_t) channel].data(); }
        const float* output (int channel) const                 { return outputs[(size_t) channel].data(); }

        // A change from the host's own controls: the effect is asked to set the value and
        // posts a set request, which the host confirms before the next block.
        AAX_Result setParameter (const char* id, double normalizedValue);

        // What the host does between blocks: confirms the set requests that arrived, asks
        // the effect for coefficients and keeps the packets it posts.
        void serviceHost();

        // Where a field of the processing context points: host storage of the field's kind.
        const void* contextField (AAX_CFieldIndex field) const  { return field >= 0 && (size_t) field < context.size() ? context[(size_t) field] : nullptr; }

        // The latest packet posted for each field.
        const std::map<AAX_CFieldIndex, std::vector<uint8_t>>& latestPackets() const noexcept   { return packets; }

        // The host writes a data-in port itself; the next packet for that field overwrites it.
        void writeDataInPort (AAX_CFieldIndex field, int32_t value);
        int32_t readDataInPort (AAX_CFieldIndex field) const;

        // Services the host, delivers new packets into their ports and runs one block of
        // numSamples (1 to maxBlockSize) through the process procedure on the audio thread.
        void process (int numSamples);

        // Run on the audio thread right before and right after each process procedure call.
        std::function<void()> beforeProcessCall, afterProcessCall;

        std::thread::id audioThreadID() const noexcept          { return audioThread.get_id(); }

        // The editor's window: the host hands the GUI a view container, and takes it back.
        void openView (FakeViewContainer& container);
        void closeView();

        // Stops the audio thread and releases the GUI and the effect as a host does: both
        // uninitialized, then released. True when both releases reached zero references.
        bool close();

        // True when every host object the runner made holds only the host's own reference.
        bool allReferencesReturned() const;
        std::string referenceReport() const;

    private:
        struct Port
        {
            std::vector<uint8_t> data;
            bool hasFreshPacket = false;
        };

        bool buildContext();
        void audioThreadLoop();
        void fail (const std::string& reason)                  { if (error.empty()) error = reason; }

        FakeHost& host;
        const AAXComponent component;
        std::string error;

        std::unique_ptr<HostTransport> hostTransport;
        std::unique_ptr<HostAutomation> hostAutomation;
        std::unique_ptr<FakeController> hostController;
        std::unique_ptr<FakeGUIController> guiController;

        AAX_IACFEffectParameters_V4* effectParameters = nullptr;
        AAX_IACFEffectGUI* effectGUI = nullptr;
        bool viewOpen = false;

        // The processing context: one pointer per field, pointing into host storage.
        std::vector<void*> context;
        void* instances[1] {};
        std::vector<std::vector<float>> inputs, outputs;
        std::vector<float*> inputPointers, outputPointers;
        int32_t bufferLength = 0;
        std::map<AAX_CFieldIndex, Port> ports;
        std::map<AAX_CFieldIndex, std::vector<uint64_t>> privateData;   // 8-byte aligned storage
        std::map<AAX_CFieldIndex, std::vector<uint8_t>> packets;

        std::thread audioThread;
        std::mutex audioMutex;
        std::condition_variable audioCondition;
        bool blockPending = false, stopping = false;
    };
}
