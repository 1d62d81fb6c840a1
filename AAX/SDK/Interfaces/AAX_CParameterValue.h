#pragma once

#include "AAX_IParameterValue.h"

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

    const T& Get() const noexcept            { return mValue; }
    void Set (const T& value) noexcept       { mValue = value; }

private:
    char mIdentifier[eParameterDefaultMaxIdentifierSize];
    T mValue;
};
