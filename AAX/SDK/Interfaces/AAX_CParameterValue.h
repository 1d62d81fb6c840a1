#pragma once

#include "AAX_Assert.h"
#include "AAX_IParameterValue.h"

#include <atomic>
#include <cstring>
#include <type_traits>

// Longest identifier a parameter holds, including its terminating zero.
enum AAX_EParameterDefaultMaxIdentifierSize : int32_t
{
    eParameterDefaultMaxIdentifierSize = 32
};

template <typename T>
class AAX_CParameterValue : public AAX_IParameterValue
{
public:
    AAX_CParameterValue (AAX_CParamID identifier, const T& value);
    ~AAX_CParameterValue() override = default;

    AAX_IParameterValue* Clone() const override;
    AAX_CParamID Identifier() const override;
    bool GetValueAsBool (bool* value) const override;
    bool GetValueAsInt32 (int32_t* value) const override;
    bool GetValueAsFloat (float* value) const override;
    bool GetValueAsDouble (double* value) const override;
    bool GetValueAsString (AAX_IString* value) const override;

    // The host confirms values on one thread while chunks are read on another: the
    // value is a whole word that crosses threads without a lock.
    T Get() const noexcept                   { return mValue.load (std::memory_order_relaxed); }
    void Set (const T& value) noexcept       { mValue.store (value, std::memory_order_relaxed); }

private:
    char mIdentifier[eParameterDefaultMaxIdentifierSize];
    std::atomic<T> mValue;
};

namespace AAX_CParameterDetail
{
    // Where the host's assertion reports name the parameter header.
    inline constexpr const char* assertionSourcePath = "JUCE\\modules\\juce_audio_plugin_client\\AAX\\SDK\\Interfaces\\AAX_CParameter.h";

    // Copies an identifier, cutting one that does not fit (with a report to the host).
    inline void copyIdentifier (char (&destination)[eParameterDefaultMaxIdentifierSize], AAX_CParamID identifier)
    {
        const char* text = identifier != nullptr ? identifier : "";
        const size_t len = std::strlen (text);

        if (! (len < (size_t) eParameterDefaultMaxIdentifierSize))
            AAX::trace::AssertToHost (assertionSourcePath, 204, "len < eParameterDefaultMaxIdentifierSize");

        const size_t kept = len < (size_t) eParameterDefaultMaxIdentifierSize ? len : (size_t) eParameterDefaultMaxIdentifierSize - 1;
        std::memcpy (destination, text, kept);
        destination[kept] = 0;
    }

    // Writes a value of type T to an out value of type Out when the two are the same type.
    template <typename T, typename Out>
    bool getAs (const T& value, Out* out)
    {
        if constexpr (std::is_same_v<T, Out>)
        {
            if (out == nullptr)
                return false;

            *out = value;
            return true;
        }
        else
        {
            (void) value;
            (void) out;
            return false;
        }
    }
}

template <typename T>
AAX_CParameterValue<T>::AAX_CParameterValue (AAX_CParamID identifier, const T& value)
    : mValue (value)
{
    AAX_CParameterDetail::copyIdentifier (mIdentifier, identifier);
}

template <typename T>
AAX_IParameterValue* AAX_CParameterValue<T>::Clone() const                  { return new AAX_CParameterValue (mIdentifier, Get()); }

template <typename T>
AAX_CParamID AAX_CParameterValue<T>::Identifier() const                     { return mIdentifier; }

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsBool (bool* value) const             { return AAX_CParameterDetail::getAs (Get(), value); }

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsInt32 (int32_t* value) const         { return AAX_CParameterDetail::getAs (Get(), value); }

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsFloat (float* value) const           { return AAX_CParameterDetail::getAs (Get(), value); }

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsDouble (double* value) const         { return AAX_CParameterDetail::getAs (Get(), value); }

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsString (AAX_IString*) const          { return false; }
