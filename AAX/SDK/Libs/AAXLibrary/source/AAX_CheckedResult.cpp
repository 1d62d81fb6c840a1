/*
 * Turns AAX_Result values into exceptions. Each construction or assignment checks the result
 * against mAcceptedResults; an unlisted result is saved in mLastError, mCurrentResult is reset to
 * 0, and a ResultError is traced and thrown.
 */
#include "AAX_CheckedResult.h"

#include "AAX_Assert.h"
#include "AAX_Exception.h"

AAX_CheckedResult::AAX_CheckedResult (AAX_Result result)
    : mCurrentResult (result)
{
    Check();
}

AAX_CheckedResult& AAX_CheckedResult::operator= (AAX_Result result)
{
    mCurrentResult = result;
    Check();
    return *this;
}

void AAX_CheckedResult::Check()
{
    if (mAcceptedResults.count (mCurrentResult) != 0)
        return;

    const AAX::Exception::ResultError error (mCurrentResult);

    mLastError = mCurrentResult;
    mCurrentResult = 0;

    AAX::trace::TraceToHost (AAX::trace::kPriorityCheckedResult, "AAX_CheckedResult - throwing %s", error.What().c_str());
    throw AAX::Exception::ResultError (error);
}
