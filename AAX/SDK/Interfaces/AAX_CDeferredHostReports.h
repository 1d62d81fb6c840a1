#pragma once

#include "AAX.h"

#include <string>
#include <vector>

// Traces and assertion reports kept while a lock is held, and sent to the host when the
// lock has been released: a report is a call into the host, which may call back into the
// effect or wait for a thread that needs the same lock. The reports are sent, in the order
// they were made, on destruction: an instance declared before a lock guard sends after the
// guard unlocks.
class AAX_CDeferredHostReports
{
public:
    AAX_CDeferredHostReports() = default;
    ~AAX_CDeferredHostReports();

    AAX_CDeferredHostReports (const AAX_CDeferredHostReports&) = delete;
    AAX_CDeferredHostReports& operator= (const AAX_CDeferredHostReports&) = delete;

    void Trace (int32_t iPriority, const char* iText);
    void Assert (const char* iFile, int32_t iLine, const char* iExpression);

private:
    struct Report
    {
        bool mIsAssertion;
        int32_t mPriorityOrLine;
        std::string mFile;
        std::string mText;
    };

    std::vector<Report> mReports;
};
