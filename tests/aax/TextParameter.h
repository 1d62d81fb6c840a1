#pragma once

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"

#include <mutex>
#include <string>

namespace kestrane::aaxtest
{
    // A parameter whose value is a text: it answers only as a string, so that the controls
    // chunk holds it as a string entry, which grows and shrinks with the text. One host
    // thread may change the text while others save the chunk.
    class TextParameter : public AAX_CParameter<float>
    {
    public:
        explicit TextParameter (const char* id, std::string initialText = "")
            : AAX_CParameter<float> (id, AAX_CString (id), 0.0f, AAX_CLinearTaperDelegate<float>(), AAX_CNumberDisplayDelegate<float>(), true),
              text (std::move (initialText)) {}

        bool GetValueAsFloat (float*) const override        { return false; }
        bool GetValueAsInt32 (int32_t*) const override      { return false; }
        bool GetValueAsBool (bool*) const override          { return false; }
        bool GetValueAsDouble (double*) const override      { return false; }

        bool GetValueAsString (AAX_IString* value) const override
        {
            if (value == nullptr)
                return false;

            const std::lock_guard<std::mutex> lock (mutex);
            value->Set (text.c_str());
            return true;
        }

        bool SetValueWithString (const AAX_IString& value) override
        {
            setText (value.Get());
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
