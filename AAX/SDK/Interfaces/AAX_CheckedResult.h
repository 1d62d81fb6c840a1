#pragma once

#include "AAX.h"

#include <set>

// Holds a result code and throws AAX::Exception::ResultError when it is set to a code
// that is not accepted.
class AAX_CheckedResult
{
public:
    AAX_CheckedResult (AAX_Result result = 0);
    ~AAX_CheckedResult() = default;

    AAX_CheckedResult& operator= (AAX_Result result);

    AAX_Result Current() const noexcept      { return mCurrentResult; }
    AAX_Result LastError() const noexcept    { return mLastError; }

    void Check();

private:
    AAX_Result mCurrentResult;
    AAX_Result mLastError = 0;
    std::set<AAX_Result> mAcceptedResults { 0 };
};
