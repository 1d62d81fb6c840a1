/*
 * Declares the module-side wrapper for the host's host-processor delegate, holding one ACFPtr for
 * each interface version from V1 to V3 and implementing the four forwarding calls on them.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFHostProcessorDelegate.h"
#include "AAX_IHostProcessorDelegate.h"

// The host's host-processor delegate; a newer version also serves the older ones.
class AAX_VHostProcessorDelegate : public AAX_IHostProcessorDelegate
{
public:
    // Explicit, so a raw IACFUnknown pointer never converts to a delegate implicitly.
    explicit AAX_VHostProcessorDelegate (IACFUnknown* hostUnknown);
    ~AAX_VHostProcessorDelegate() override;

    // Copying is disallowed, so only one wrapper holds these host pointers.
    AAX_VHostProcessorDelegate (const AAX_VHostProcessorDelegate&) = delete;
    AAX_VHostProcessorDelegate& operator= (const AAX_VHostProcessorDelegate&) = delete;

    AAX_Result ForwardV1First (void* argument) override;
    AAX_Result ForwardV1Second (void* argument) override;
    AAX_Result ForwardV2 (void* argument) override;
    AAX_Result ForwardV3 (void* argument) override;

private:
    ACFPtr<AAX_IACFHostProcessorDelegate> mIHostProcessorDelegate;
    ACFPtr<AAX_IACFHostProcessorDelegate_V2> mIHostProcessorDelegateV2;
    ACFPtr<AAX_IACFHostProcessorDelegate_V3> mIHostProcessorDelegateV3;
};
