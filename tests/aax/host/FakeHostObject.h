#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

namespace kestrane::aaxtest
{
    // Sixteen bytes of an ID, usable as a map key.
    std::string uidKey (const acfUID& uid);

    // Arguments as a call log shows them: "a,b,c", null pointers as "null".
    template <typename... Args>
    std::string joinArguments (const Args&... args)
    {
        std::ostringstream text;
        bool first = true;

        const auto add = [&] (const auto& a)
        {
            if (! first)
                text << ',';

            first = false;

            if constexpr (std::is_pointer_v<std::decay_t<decltype (a)>>)
            {
                if (a == nullptr)
                    text << "null";
                else if constexpr (std::is_same_v<std::decay_t<decltype (a)>, const char*>)
                    text << a;
                else
                    text << "ptr";
            }
            else
            {
                text << a;
            }
        };

        (add (args), ...);
        return text.str();
    }

    /*  Host-side bookkeeping shared by every fake host object: a reference count that
        starts at 1 (the host's own reference; the host frees its objects itself), the
        interfaces the object offers and which of them are switched on, a log of calls,
        and results to return instead of doing an operation.
    */
    class FakeHostObject
    {
    public:
        explicit FakeHostObject (std::string kindName) : kind (std::move (kindName)) {}
        virtual ~FakeHostObject() = default;

        FakeHostObject (const FakeHostObject&) = delete;
        FakeHostObject& operator= (const FakeHostObject&) = delete;

        const std::string& getKind() const noexcept              { return kind; }
        int getRefCount() const noexcept                         { return refCount; }
        const std::vector<std::string>& getLog() const noexcept  { return log; }
        void clearLog()                                          { log.clear(); }
        bool logContains (const std::string& entry) const;
        size_t countInLog (const std::string& prefix) const;

        // Switches one offered interface on or off.
        void enableInterface (const acfIID& iid, bool enabled);
        bool isEnabled (const acfIID& iid) const;

        // Makes the named operation return this result without doing anything.
        void failOperation (const std::string& operation, AAX_Result result)   { failures[operation] = result; }

        // Makes queries for this ID report success with a null interface.
        void answerNullFor (const acfIID& iid)                   { nullAnswers.insert (uidKey (iid)); }

        // Makes queries for this ID report this failure and still hand back the interface
        // (with a reference), as a careless host might.
        void failQueryButAnswer (const acfIID& iid, ACFRESULT r) { failingAnswers[uidKey (iid)] = r; }

        // Makes queries for this ID throw this result code, as a broken host might: before
        // answering, or after handing out the interface with a reference.
        void throwOnQuery (const acfIID& iid, ACFRESULT r, bool afterAnswering)   { throwingQueries[uidKey (iid)] = { r, afterAnswering }; }

        // Makes the named operation throw a std::runtime_error once it has logged the call.
        void throwOnOperation (const std::string& operation)     { throwingOperations.insert (operation); }

        // Makes Release throw this result code once it has counted the reference as given back.
        void throwOnRelease (ACFRESULT r)                        { releaseThrows = true; releaseThrown = r; }

    protected:
        // Registers an interface the object can answer, switched on.
        void offer (const acfIID& iid, IACFUnknown* pointer);

        ACFRESULT query (const acfIID& iid, void** ppOut);
        acfUInt32 addRef();
        acfUInt32 release();

        // Calls may come from several threads at once, as a host's do.
        void record (const std::string& entry)
        {
            const std::lock_guard<std::mutex> lock (logLock);
            log.push_back (entry);
        }

        // Logs "operation(arguments)" and gives the injected result of the operation, else 0.
        AAX_Result answer (const std::string& operation, const std::string& arguments)
        {
            record (operation + "(" + arguments + ")");

            if (throwingOperations.count (operation) != 0)
                throw std::runtime_error ("the host failed in " + operation);

            AAX_Result r = 0;
            return failure (operation, r) ? r : AAX_Result (0);
        }

        // The injected result of an operation, if any.
        bool failure (const std::string& operation, AAX_Result& result) const;

    private:
        struct ThrowingQuery { ACFRESULT result; bool afterAnswering; };

        std::string kind;
        std::atomic<int> refCount { 1 };
        std::mutex logLock;
        std::vector<std::string> log;
        std::map<std::string, AAX_Result> failures;
        std::map<std::string, IACFUnknown*> offered;
        std::set<std::string> enabled;
        std::set<std::string> nullAnswers;
        std::map<std::string, ACFRESULT> failingAnswers;
        std::map<std::string, ThrowingQuery> throwingQueries;
        std::set<std::string> throwingOperations;
        bool releaseThrows = false;
        ACFRESULT releaseThrown = 0;
        IACFUnknown* primary = nullptr;
    };
}

// The three IACFUnknown operations of a fake host object.
#define KESTRANE_FAKE_HOST_UNKNOWN \
    ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override { return query (iid, ppOut); } \
    acfUInt32 AddRef() override                                         { return addRef(); } \
    acfUInt32 Release() override                                        { return release(); }
