#include "AAX_CDeferredHostReports.h"

#include "AAX_Assert.h"

AAX_CDeferredHostReports::~AAX_CDeferredHostReports()
{
    // A destructor must not let the host's exception out (that would end the host's
    // process): a report the host throws on is dropped, and the others are still sent.
    for (const auto& report : mReports)
    {
        try
        {
            if (report.mIsAssertion)
                AAX::trace::AssertToHost (report.mFile.c_str(), report.mPriorityOrLine, report.mText.c_str());
            else
                AAX::trace::TraceToHost (report.mPriorityOrLine, "%s", report.mText.c_str());
        }
        catch (...)
        {
        }
    }
}

void AAX_CDeferredHostReports::Trace (int32_t iPriority, const char* iText)
{
    mReports.push_back ({ false, iPriority, {}, iText });
}

void AAX_CDeferredHostReports::Assert (const char* iFile, int32_t iLine, const char* iExpression)
{
    mReports.push_back ({ true, iLine, iFile, iExpression });
}
