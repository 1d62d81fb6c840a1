#pragma once

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"

#include <string>

/** A parameter whose value is a text: it answers only as a string, so that the controls
    chunk holds it as a string entry. */
class ChunkTextParameter : public AAX_CParameter<float>
{
public:
    ChunkTextParameter (const char* id, std::string initialText)
        : AAX_CParameter<float> (id, AAX_CString (id), 0.0f, AAX_CLinearTaperDelegate<float>(), AAX_CNumberDisplayDelegate<float>(), true),
          text (std::move (initialText))
    {
    }

    bool GetValueAsFloat (float*) const override      { return false; }
    bool GetValueAsInt32 (int32_t*) const override    { return false; }
    bool GetValueAsBool (bool*) const override        { return false; }
    bool GetValueAsDouble (double*) const override    { return false; }

    bool GetValueAsString (AAX_IString* value) const override
    {
        if (value == nullptr)
            return false;

        value->Set (text.c_str());
        return true;
    }

    bool SetValueWithString (const AAX_IString& value) override
    {
        text = value.Get();
        return true;
    }

private:
    std::string text;
};
