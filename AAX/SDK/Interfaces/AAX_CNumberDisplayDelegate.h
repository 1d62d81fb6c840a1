/*
 * Converts values of type T to text and back for display. ValueToString writes the number, and its
 * length-limited overload builds on it by cutting the text to a character count. StringToValue
 * parses the text as a double and casts it to T. A Precision of 3 uses AAX_CString's own number
 * formatting, while any other precision formats through a stream.
 */
#pragma once

#include "AAX_CString.h"
#include "AAX_IDisplayDelegate.h"

#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>

// Shows a value as a fixed-point number with Precision digits after the decimal point.
// The third argument changes nothing; it is there so that three-argument spellings
// of the type compile.
template <typename T, uint32_t Precision = 3, uint32_t Unused = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CNumberDisplayDelegate() = default;

    AAX_CNumberDisplayDelegate* Clone() const override;
    bool ValueToString (T value, int32_t maxNumChars, AAX_CString* valueString) const override;
    bool ValueToString (T value, AAX_CString* valueString) const override;
    bool StringToValue (const AAX_CString& valueString, T* value) const override;
};

template <typename T, uint32_t Precision, uint32_t Unused>
AAX_CNumberDisplayDelegate<T, Precision, Unused>* AAX_CNumberDisplayDelegate<T, Precision, Unused>::Clone() const
{
    return new AAX_CNumberDisplayDelegate (*this);
}

template <typename T, uint32_t Precision, uint32_t Unused>
bool AAX_CNumberDisplayDelegate<T, Precision, Unused>::ValueToString (T value, AAX_CString* valueString) const
{
    if (valueString == nullptr)
        return false;

    valueString->Clear();

    if constexpr (Precision == 3)
    {
        valueString->AppendNumber ((double) value);
    }
    else
    {
        std::ostringstream text;
        // The classic locale always writes '.' as the decimal point, which the trailing-point
        // check in the length-limited overload relies on. For example, a Precision of 2 turns 2.5
        // into "2.50".
        text.imbue (std::locale::classic());
        text << std::fixed << std::setprecision ((int) Precision) << (double) value;
        valueString->Append (text.str().c_str());
    }

    return true;
}

template <typename T, uint32_t Precision, uint32_t Unused>
bool AAX_CNumberDisplayDelegate<T, Precision, Unused>::ValueToString (T value, int32_t maxNumChars, AAX_CString* valueString) const
{
    // Fails and writes nothing when valueString is null.
    if (! ValueToString (value, valueString))
        return false;

    // A zero or negative limit becomes 0, which erases the whole text.
    const uint32_t maximum = maxNumChars > 0 ? (uint32_t) maxNumChars : 0;

    // With "12.50" and a limit of 3, this leaves "12.", and the next step trims that to "12".
    if (valueString->Length() > maximum)
        valueString->Erase (maximum, valueString->Length() - maximum);

    // A text cut right after its decimal point loses the point too.
    if (maximum > 0 && valueString->Length() == maximum && (*valueString)[maximum - 1] == '.')
        valueString->Erase (maximum - 1, 1);

    return true;
}

template <typename T, uint32_t Precision, uint32_t Unused>
bool AAX_CNumberDisplayDelegate<T, Precision, Unused>::StringToValue (const AAX_CString& valueString, T* value) const
{
    double number = 0.0;
    const bool ok = valueString.ToDouble (&number);

    // A failed parse still writes 0, and a null value pointer makes the call return false even
    // when parsing succeeded.
    if (value != nullptr)
        *value = ok ? (T) number : T (0);

    return ok && value != nullptr;
}
