#pragma once

#include "ACFPtr.h"
#include "AAX_IACFPrivateDataAccess.h"
#include "AAX_IPrivateDataAccess.h"

// The host's private-data access; the reference it took is given back on destruction.
class AAX_VPrivateDataAccess : public AAX_IPrivateDataAccess
{
public:
    explicit AAX_VPrivateDataAccess (IACFUnknown* hostUnknown);
    ~AAX_VPrivateDataAccess() override = default;

    AAX_VPrivateDataAccess (const AAX_VPrivateDataAccess&) = delete;
    AAX_VPrivateDataAccess& operator= (const AAX_VPrivateDataAccess&) = delete;

    AAX_Result ForwardV1First (void* argument) override;
    AAX_Result ForwardV1Second (void* argument) override;

private:
    ACFPtr<AAX_IACFPrivateDataAccess> mIPrivateDataAccess;
};
