#include "AAX_CDeferredHostReports.h"

#include "AAX_Assert.h"

AAX_CDeferredHostReports::~AAX_CDeferredHostReports()
{
    for (const auto& report : mReports)
    {
        if (report.mIsAssertion)
            AAX::trace::AssertToHost (report.mFile.c_str(), report.mPriorityOrLine, report.mText.c_str());
        else
            AAX::trace::TraceToHost (report.mPriorityOrLine, "%s", report.mText.c_str());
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
