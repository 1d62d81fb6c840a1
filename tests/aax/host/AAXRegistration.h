#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "AAX_Errors.h"

#include <string>
#include <vector>

namespace kestrane::aaxtest
{
    class AAXModuleLoader;
    class FakeHost;

    // One field of a component's processing context, as the component descriptor received it.
    struct AAXContextField
    {
        enum class Kind { audioIn, audioOut, bufferLength, dataInPort, privateData, unsupported };

        Kind kind = Kind::unsupported;
        AAX_CFieldIndex index = 0;
        uint32_t size = 0;          // bytes of a data-in port or of private data
        std::string description;    // the descriptor call that added it
    };

    // One registered component: its stem formats, context layout and native process procedure.
    struct AAXComponent
    {
        AAX_EStemFormat inputStemFormat = AAX_eStemFormat_None;
        AAX_EStemFormat outputStemFormat = AAX_eStemFormat_None;
        std::vector<AAXContextField> fields;
        AAX_CProcessProc processProc = nullptr;

        int numInputChannels() const noexcept      { return AAX_STEM_FORMAT_CHANNEL_COUNT (inputStemFormat); }
        int numOutputChannels() const noexcept     { return AAX_STEM_FORMAT_CHANNEL_COUNT (outputStemFormat); }
    };

    /*  What a host keeps from a module's registration: the effect's two creation
        procedures and, for each component, what its descriptor was given.
    */
    struct AAXRegistration
    {
        // Registers the module's plug-in with the host and reads back what it described.
        static AAXRegistration registerPlugin (AAXModuleLoader& module, FakeHost& host);

        // The component whose main buses have these stem formats, or null.
        const AAXComponent* findComponent (AAX_EStemFormat input, AAX_EStemFormat output) const;

        AAX_Result result = AAX_SUCCESS;
        std::string error;
        void* createEffect = nullptr;
        void* createGUI = nullptr;
        std::vector<AAXComponent> components;
    };
}
