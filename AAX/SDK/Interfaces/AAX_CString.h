/*
 * Keeps its text in a std::string behind the AAX_IString interface; AAX_CParameter keeps its name
 * and shortened names in it.
 */
#pragma once

#include "AAX_IString.h"

#include <string>

// An owning, growable string of bytes; the library's own AAX_IString.
class AAX_CString : public AAX_IString
{
public:
    AAX_CString() = default;
    AAX_CString (const char* text);
    // The copy takes only the text; the base part is built fresh.
    AAX_CString (const AAX_CString& other) : AAX_IString(), mString (other.mString) {}
    // Explicit, so an AAX_IString never turns into a copy unasked; AAX_CParameter instead copies
    // host text through Get().
    explicit AAX_CString (const AAX_IString& other);
    ~AAX_CString() override = default;

    uint32_t Length() const override;
    uint32_t MaxLength() const override;
    const char* Get() const override;
    void Set (const char* text) override;
    AAX_CString& operator= (const char* text) override;
    AAX_CString& operator= (const AAX_IString& other) override;
    AAX_CString& operator= (const AAX_CString& other);

    bool operator== (const AAX_CString& other) const;
    bool operator!= (const AAX_CString& other) const;
    bool operator!= (const char* text) const;

    char& operator[] (uint32_t index);
    const char& operator[] (uint32_t index) const;

    const char* CString() const;
    void Clear();
    AAX_CString& Append (const char* text);
    AAX_CString& AppendNumber (double value);
    AAX_CString& Erase (uint32_t position, uint32_t count);
    bool ToDouble (double* outValue) const;
    void SubStringInto (uint32_t count, AAX_IString* outString) const;

private:
    std::string mString;
};
