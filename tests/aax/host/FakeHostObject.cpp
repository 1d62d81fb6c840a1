/*
 * Implements the bookkeeping shared by fake host objects. uidKey turns IDs into the string keys
 * that every interface and injection table uses. offer and enableInterface fill the tables that
 * query reads, and query checks null answers, thrown results and failing results before giving the
 * normal answer. addRef and release only move the counter.
 */
#include "FakeHostObject.h"

#include <cstring>

namespace kestrane::aaxtest
{
    std::string uidKey (const acfUID& uid)
    {
        // The bytes are copied raw, so a key may contain zero bytes; building the string with an
        // explicit size keeps all sixteen.
        std::string key (sizeof (acfUID), '\0');
        std::memcpy (key.data(), &uid, sizeof (acfUID));
        return key;
    }

    bool FakeHostObject::logContains (const std::string& entry) const
    {
        for (const auto& e : log)
            if (e == entry)
                return true;

        return false;
    }

    size_t FakeHostObject::countInLog (const std::string& prefix) const
    {
        size_t n = 0;

        // rfind from position 0 matches only at the start, so a prefix of "CopyAttribute" counts
        // entries such as "CopyAttribute(4)".
        for (const auto& e : log)
            if (e.rfind (prefix, 0) == 0)
                ++n;

        return n;
    }

    void FakeHostObject::offer (const acfIID& iid, IACFUnknown* pointer)
    {
        offered[uidKey (iid)] = pointer;
        enabled.insert (uidKey (iid));

        // The first interface offered becomes the answer to IACFUnknown queries, so the order of
        // offer calls in a constructor matters.
        if (primary == nullptr)
            primary = pointer;
    }

    void FakeHostObject::enableInterface (const acfIID& iid, bool on)
    {
        if (on)
            enabled.insert (uidKey (iid));
        else
            enabled.erase (uidKey (iid));
    }

    bool FakeHostObject::isEnabled (const acfIID& iid) const
    {
        return enabled.count (uidKey (iid)) != 0;
    }

    ACFRESULT FakeHostObject::query (const acfIID& iid, void** ppOut)
    {
        const auto key = uidKey (iid);
        record ("QueryInterface");

        if (ppOut == nullptr)
            return ACF_RESULT_INVALID_ARGUMENT;

        *ppOut = nullptr;

        if (nullAnswers.count (key) != 0)
            return ACF_OK;

        IACFUnknown* answer = nullptr;

        // The IACFUnknown answer ignores the enabled set, so switching versions off never hides
        // the base unknown.
        if (key == uidKey (IID_IACFUnknown))
            answer = primary;
        else if (enabled.count (key) != 0)
            answer = offered[key];

        if (const auto throwing = throwingQueries.find (key); throwing != throwingQueries.end())
        {
            if (throwing->second.afterAnswering && answer != nullptr)
            {
                answer->AddRef();
                *ppOut = answer;
            }

            // The thrown value is the ACFRESULT itself; with afterAnswering set, the caller
            // already holds a reference that it must release.
            throw throwing->second.result;
        }

        if (const auto failing = failingAnswers.find (key); failing != failingAnswers.end())
        {
            if (answer != nullptr)
            {
                answer->AddRef();
                *ppOut = answer;
            }

            return failing->second;
        }

        if (answer == nullptr)
            return ACF_RESULT_NO_INTERFACE;

        answer->AddRef(); // the answer may be another object (the host's factory, say)
        *ppOut = answer;
        return ACF_OK;
    }

    acfUInt32 FakeHostObject::addRef()
    {
        return (acfUInt32) ++refCount;
    }

    acfUInt32 FakeHostObject::release()
    {
        // The count drops before any throw, so a throwing Release still counts the reference as
        // given back.
        const auto count = (acfUInt32) --refCount;

        if (releaseThrows)
            throw releaseThrown;

        return count;
    }

    bool FakeHostObject::failure (const std::string& operation, AAX_Result& result) const
    {
        const auto found = failures.find (operation);

        if (found == failures.end())
            return false;

        result = found->second;
        return true;
    }
}
