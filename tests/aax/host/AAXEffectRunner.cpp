/*
 * Runs one AAX effect instance on the test host. The constructor builds the host's transport,
 * automation and controller objects, creates the effect and its GUI through the registered create
 * procedures, initializes each one, builds the processing context and starts an audio thread. On
 * the calling thread, process() services the host and copies fresh packets into the data-in ports.
 * It then hands the block to the audio thread through audioMutex and audioCondition and waits
 * until the process procedure has run. Each setup step returns early after fail, which keeps only
 * the first reason, so a failed runner never starts its audio thread.
 */
#include "AAXEffectRunner.h"

#include "AAX_Errors.h"
#include "FakeHost.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace kestrane::aaxtest
{
    namespace
    {
        // Calls proc as a factory that takes no arguments and returns an IACFUnknown, then queries
        // that object for iid. The result is null when proc is null, when the factory gives null
        // or when QueryInterface does not return ACF_OK.
        template <typename Interface>
        Interface* createThroughProc (void* proc, const acfIID& iid)
        {
            if (proc == nullptr)
                return nullptr;

            auto* object = reinterpret_cast<IACFUnknown* (*)()> (proc)();
            void* answer = nullptr;

            if (object == nullptr || object->QueryInterface (iid, &answer) != ACF_OK)
                return nullptr;

            return static_cast<Interface*> (answer);
        }
    }

    AAXEffectRunner::AAXEffectRunner (FakeHost& hostToUse, const AAXRegistration& registration,
                                      const AAXComponent& componentToRun, float sampleRate)
        : host (hostToUse), component (componentToRun)
    {
        hostTransport = std::make_unique<HostTransport>();
        hostTransport->setSampleRate (sampleRate);
        hostAutomation = std::make_unique<HostAutomation>();
        // The transport must exist before the controller, because the controller is handed both of
        // its interfaces, and the automation object too.
        hostController = std::make_unique<FakeController> (&host.factory(),
                                                           static_cast<AAX_IACFTransport_V5*> (hostTransport.get()),
                                                           static_cast<AAX_IACFTransportAux*> (hostTransport.get()),
                                                           hostAutomation.get());
        hostController->sampleRate = sampleRate;
        hostController->inputStemFormat = component.inputStemFormat;
        hostController->outputStemFormat = component.outputStemFormat;

        // The effect is created and initialized before the GUI, because the GUI controller is
        // built around the effect pointer.
        effectParameters = createThroughProc<AAX_IACFEffectParameters_V4> (registration.createEffect, IID_IAAXEffectParametersV4);

        if (effectParameters == nullptr)
            { fail ("the effect could not be created"); return; }

        if (const auto r = effectParameters->Initialize (hostController->unknown()); r != AAX_SUCCESS)
            { fail ("the effect's Initialize gave " + std::to_string (r)); return; }

        effectGUI = createThroughProc<AAX_IACFEffectGUI> (registration.createGUI, IID_IAAXEffectGUIV1);

        if (effectGUI == nullptr)
            { fail ("the GUI could not be created"); return; }

        guiController = std::make_unique<FakeGUIController> (effectParameters, hostController->unknown());

        if (const auto r = effectGUI->Initialize (guiController->unknown()); r != AAX_SUCCESS)
            { fail ("the GUI's Initialize gave " + std::to_string (r)); return; }

        // The audio thread starts only after the context is complete, so a runner that failed
        // earlier has nothing for close() to join.
        if (! buildContext())
            return;

        audioThread = std::thread ([this] { audioThreadLoop(); });
    }

    AAXEffectRunner::~AAXEffectRunner()
    {
        close();
    }

    bool AAXEffectRunner::buildContext()
    {
        if (component.processProc == nullptr)
            return fail ("the component has no native process procedure"), false;

        // The count is one past the highest field index. For example, fields 0, 1 and 3 give four
        // slots, and slot 2 stays null so that the gap check reports it.
        AAX_CFieldIndex numFields = 0;

        for (const auto& field : component.fields)
            numFields = std::max<AAX_CFieldIndex> (numFields, field.index + 1);

        context.assign ((size_t) numFields, nullptr);
        inputs.assign ((size_t) component.numInputChannels(), std::vector<float> (maxBlockSize, 0.0f));
        outputs.assign ((size_t) component.numOutputChannels(), std::vector<float> (maxBlockSize, 0.0f));

        // The pointer tables are filled only after every channel vector has been allocated at
        // maxBlockSize, and those vectors are never resized later, so the pointers stay valid.
        for (auto& channel : inputs)
            inputPointers.push_back (channel.data());

        for (auto& channel : outputs)
            outputPointers.push_back (channel.data());

        using Kind = AAXContextField::Kind;

        for (const auto& field : component.fields)
        {
            auto& slot = context[(size_t) field.index];

            // Slots start null from assign, so a second field with the same index is caught here.
            if (slot != nullptr)
                return fail ("field " + std::to_string (field.index) + " was added twice"), false;

            switch (field.kind)
            {
                case Kind::audioIn:       slot = inputPointers.data(); break;
                case Kind::audioOut:      slot = outputPointers.data(); break;
                case Kind::bufferLength:  slot = &bufferLength; break;

                case Kind::dataInPort:
                    // operator[] creates the port entry, and the port gets field.size zeroed
                    // bytes.
                    ports[field.index].data.assign (field.size, 0);
                    slot = ports[field.index].data.data();
                    break;

                case Kind::privateData:
                    // The size is rounded up to whole 8-byte words. A size of 12 gives (12+7)/8 =
                    // 2 words, which is 16 bytes.
                    privateData[field.index].assign ((field.size + 7) / 8, 0);
                    slot = privateData[field.index].data();
                    break;

                case Kind::unsupported:
                    return fail ("this host cannot provide " + field.description), false;
            }
        }

        for (size_t i = 0; i < context.size(); ++i)
            if (context[i] == nullptr)
                return fail ("the context has a gap at field " + std::to_string (i)), false;

        // As a host does before processing: the effect initializes each private-data field.
        for (const auto& field : component.fields)
            if (field.kind == Kind::privateData)
                if (const auto r = effectParameters->ResetFieldData (field.index, context[(size_t) field.index], field.size); r != AAX_SUCCESS)
                    return fail ("ResetFieldData of field " + std::to_string (field.index) + " gave " + std::to_string (r)), false;

        // The process procedure receives the range [instances, instances + 1), a single instance
        // whose context is this pointer table.
        instances[0] = context.data();
        return true;
    }

    AAX_Result AAXEffectRunner::setParameter (const char* id, double normalizedValue)
    {
        // This requires that the effect was created, since the call goes straight to
        // effectParameters.
        return effectParameters->SetParameterNormalizedValue (id, normalizedValue);
    }

    void AAXEffectRunner::serviceHost()
    {
        // Only set requests are confirmed to the effect; other request kinds are not acted on
        // here.
        for (const auto& request : hostAutomation->takeRequests())
            if (request.kind == HostAutomation::Kind::setRequest)
                effectParameters->UpdateParameterNormalizedValue (request.id.c_str(), request.value, AAX_eUpdateSource_Unspecified);

        effectParameters->GenerateCoefficients();

        for (const auto& posted : hostController->packets)
        {
            // Each posted packet overwrites the stored one for its field, so only the last packet
            // of the batch survives. Only fields that have a data-in port are flagged for
            // delivery.
            packets[(AAX_CFieldIndex) posted.fieldIndex] = posted.payload;

            if (const auto port = ports.find ((AAX_CFieldIndex) posted.fieldIndex); port != ports.end())
                port->second.hasFreshPacket = true;
        }

        // The list is cleared so that the next service does not deliver these packets again.
        hostController->packets.clear();
    }

    void AAXEffectRunner::writeDataInPort (AAX_CFieldIndex field, int32_t value)
    {
        auto& data = ports.at (field).data;
        // Copies at most min(port size, 4) bytes. A 2-byte port receives only the first two bytes
        // of value in memory order.
        std::memcpy (data.data(), &value, std::min (data.size(), sizeof (value)));
    }

    int32_t AAXEffectRunner::readDataInPort (AAX_CFieldIndex field) const
    {
        int32_t value = 0;
        const auto& data = ports.at (field).data;
        // value starts at zero, so a port shorter than four bytes leaves the remaining bytes zero.
        std::memcpy (&value, data.data(), std::min (data.size(), sizeof (value)));
        return value;
    }

    void AAXEffectRunner::process (int numSamples)
    {
        // Once fail has recorded an error, isReady() stays false, so a single out-of-range call
        // stops all later processing.
        if (! isReady() || numSamples < 1 || numSamples > maxBlockSize)
            return fail ("cannot process a block of " + std::to_string (numSamples) + " samples");

        serviceHost();

        for (auto& [index, port] : ports)
        {
            if (port.hasFreshPacket)
            {
                const auto& packet = packets[index];
                // The port is zeroed before the copy, so a shorter packet leaves no stale bytes.
                // An 8-byte port given a 4-byte packet keeps bytes 4 to 7 at zero.
                std::fill (port.data.begin(), port.data.end(), uint8_t (0));
                std::memcpy (port.data.data(), packet.data(), std::min (port.data.size(), packet.size()));
                port.hasFreshPacket = false;
            }
        }

        // bufferLength is written before the handoff. The mutex makes this write visible to the
        // audio thread.
        bufferLength = numSamples;

        {
            std::unique_lock<std::mutex> lock (audioMutex);
            blockPending = true;
            audioCondition.notify_all();
            // Blocks the caller until the audio thread clears blockPending, so the outputs are
            // complete when process returns.
            audioCondition.wait (lock, [this] { return ! blockPending; });
        }

        // The transport advances after the block, so during processing the effect sees the block's
        // starting position.
        hostTransport->advance (numSamples);
    }

    void AAXEffectRunner::audioThreadLoop()
    {
        // The lock is held except while waiting, so both callbacks and the process procedure run
        // with audioMutex held.
        std::unique_lock<std::mutex> lock (audioMutex);

        for (;;)
        {
            audioCondition.wait (lock, [this] { return blockPending || stopping; });

            // stopping is tested before blockPending, so a block pending at shutdown is not
            // processed.
            if (stopping)
                return;

            if (beforeProcessCall)
                beforeProcessCall();

            component.processProc (instances, instances + 1);

            if (afterProcessCall)
                afterProcessCall();

            blockPending = false;
            audioCondition.notify_all();
        }
    }

    void AAXEffectRunner::openView (FakeViewContainer& container)
    {
        effectGUI->SetViewContainer (container.unknown());
        viewOpen = true;
    }

    void AAXEffectRunner::closeView()
    {
        if (viewOpen)
            effectGUI->SetViewContainer (nullptr);

        viewOpen = false;
    }

    bool AAXEffectRunner::close()
    {
        // The thread is joined before anything is released, so the process procedure cannot run
        // while the effect is torn down.
        if (audioThread.joinable())
        {
            {
                const std::lock_guard<std::mutex> lock (audioMutex);
                stopping = true;
                audioCondition.notify_all();
            }

            audioThread.join();
        }

        bool released = true;

        if (effectGUI != nullptr)
        {
            closeView();
            // The call sits to the left of &&, so every Uninitialize and Release still runs after
            // an earlier step has failed.
            released = effectGUI->Uninitialize() == AAX_SUCCESS && released;
            released = effectGUI->Release() == 0 && released;
            effectGUI = nullptr;
        }

        if (effectParameters != nullptr)
        {
            released = effectParameters->Uninitialize() == AAX_SUCCESS && released;
            released = effectParameters->Release() == 0 && released;
            effectParameters = nullptr;
        }

        return released;
    }

    bool AAXEffectRunner::allReferencesReturned() const
    {
        // Each host object should be back to a count of one, the runner's own reference. A GUI
        // controller that was never made counts as returned.
        return hostTransport->getRefCount() == 1 && hostAutomation->getRefCount() == 1
            && hostController->getRefCount() == 1 && (guiController == nullptr || guiController->getRefCount() == 1);
    }

    std::string AAXEffectRunner::referenceReport() const
    {
        std::ostringstream report;
        // An absent GUI controller is reported as 1, which matches the rule in
        // allReferencesReturned.
        report << "HostTransport=" << hostTransport->getRefCount() << " HostAutomation=" << hostAutomation->getRefCount()
               << " Controller=" << hostController->getRefCount()
               << " GUIController=" << (guiController != nullptr ? guiController->getRefCount() : 1);
        return report.str();
    }
}
