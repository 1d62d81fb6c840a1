#include "AAX_CString.h"

#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
    // Compares two texts byte by byte as unsigned values up to the first zero byte.
    bool textsEqual (const char* a, const char* b)
    {
        return std::strcmp (a, b) == 0;
    }

    // A null text is read as the empty text, wherever a text comes in.
    const char* textOrEmpty (const char* text)
    {
        return text != nullptr ? text : "";
    }
}

AAX_CString::AAX_CString (const char* text)
    : mString (textOrEmpty (text))
{
}

AAX_CString::AAX_CString (const AAX_IString& other)
    : mString (textOrEmpty (other.Get()))
{
}

uint32_t AAX_CString::Length() const        { return (uint32_t) mString.size(); }
uint32_t AAX_CString::MaxLength() const     { return 0xFFFFFFFEu; }
const char* AAX_CString::Get() const        { return mString.c_str(); }
const char* AAX_CString::CString() const    { return mString.c_str(); }

void AAX_CString::Set (const char* text)
{
    mString.assign (textOrEmpty (text));
}

AAX_CString& AAX_CString::operator= (const char* text)
{
    Set (text);
    return *this;
}

AAX_CString& AAX_CString::operator= (const AAX_IString& other)
{
    if (&other != this)
        mString.assign (textOrEmpty (other.Get()));

    return *this;
}

AAX_CString& AAX_CString::operator= (const AAX_CString& other)
{
    if (&other != this)
        mString = other.mString;

    return *this;
}

bool AAX_CString::operator== (const AAX_CString& other) const   { return textsEqual (Get(), other.Get()); }
bool AAX_CString::operator!= (const AAX_CString& other) const   { return ! textsEqual (Get(), other.Get()); }
bool AAX_CString::operator!= (const char* text) const           { return ! textsEqual (Get(), textOrEmpty (text)); }

// The index is not checked and must not exceed Length().
char& AAX_CString::operator[] (uint32_t index)                  { return mString[index]; }
const char& AAX_CString::operator[] (uint32_t index) const      { return mString[index]; }

void AAX_CString::Clear()
{
    mString.clear();
}

AAX_CString& AAX_CString::Append (const char* text)
{
    mString.append (textOrEmpty (text));
    return *this;
}

AAX_CString& AAX_CString::AppendNumber (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    // Three decimals in fixed notation: 2.5 appends "2.500" and 1.0/3 appends "0.333".
    stream << std::fixed << std::setprecision (3) << value;
    mString.append (stream.str());
    return *this;
}

AAX_CString& AAX_CString::Erase (uint32_t position, uint32_t count)
{
    // The count is cut to what remains, so "abcdef" with Erase(2, 10) becomes "ab". A position
    // past Length() makes std::string::erase throw out_of_range.
    mString.erase (position, count);
    return *this;
}

bool AAX_CString::ToDouble (double* outValue) const
{
    std::istringstream stream (Get());
    stream.imbue (std::locale::classic());

    double value = 0.0;
    stream >> value;

    // Only a failed read counts as failure, and leading whitespace is skipped: "12.5abc" succeeds
    // with 12.5, while "abc" or "" fails and writes 0.0.
    const bool ok = ! stream.fail();

    if (outValue != nullptr)
        *outValue = ok ? value : 0.0;

    return ok;
}

void AAX_CString::SubStringInto (uint32_t count, AAX_IString* outString) const
{
    if (outString == nullptr)
        return;

    // The count is clamped to the length up to the first zero byte, so "hello" with count 3 gives
    // "hel" and with count 10 gives "hello".
    const std::string head (Get(), std::min<size_t> (count, std::strlen (Get())));
    outString->Set (head.c_str());
}
