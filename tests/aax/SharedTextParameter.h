#pragma once

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"

#include <mutex>
#include <string>

namespace kestrane::aaxtest
{
    // A parameter whose value is a text, which one host thread may change while others
    // save the chunk: its entry in the controls chunk grows and shrinks with the text.
    class SharedTextParameter : public AAX_CParameter<float>
    {
    public:
        explicit SharedTextParameter (const char* id)
            : AAX_CParameter<float> (id, AAX_CString (id), 0.0f, AAX_CLinearTaperDelegate<float>(), AAX_CNumberDisplayDelegate<float>(), true) {}

        bool GetValueAsFloat (float*) const override        { return false; }
        bool GetValueAsInt32 (int32_t*) const override      { return false; }
        bool GetValueAsBool (bool*) const override          { return false; }
        bool GetValueAsDouble (double*) const override      { return false; }

        bool GetValueAsString (AAX_IString* value) const override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            value->Set (text.c_str());
            return true;
        }

        void setText (std::string newText)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            text = std::move (newText);
        }

    private:
        mutable std::mutex mutex;
        std::string text;
    };
}
