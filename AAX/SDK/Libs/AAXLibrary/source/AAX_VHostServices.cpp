/*
 * Wraps the host's services object. The constructor asks the host's component factory for up to
 * three versions of that object's interface, and each method forwards to the one version it needs,
 * returning an error code when that version was not obtained. gHostServices starts null and is not
 * set in this file.
 */
#include "AAX_VHostServices.h"

#include "AAX_Errors.h"
#include "ACFUtils.h"

std::atomic<AAX_VHostServices*> gHostServices { nullptr };

AAX_VHostServices::AAX_VHostServices (IACFUnknown* hostUnknown)
{
    // A null host or a failed factory query leaves all three members empty, so every method
    // returns an error instead of calling through; a query that succeeds but yields no factory
    // throws an int32_t result from the helper instead.
    const auto factory = ACF::QueryComponentFactory (hostUnknown);

    if (! factory)
        return;

    factory->CreateComponent (AAXCompID_HostServices, nullptr, IID_IAAXHostServicesV1, mIACFHostServices.receive());
    factory->CreateComponent (AAXCompID_HostServices, nullptr, IID_IAAXHostServicesV2, mIACFHostServicesV2.receive());
    factory->CreateComponent (AAXCompID_HostServices, nullptr, IID_IAAXHostServicesV3, mIACFHostServicesV3.receive());
}

AAX_VHostServices::~AAX_VHostServices()
{
    mIACFHostServicesV3.reset();
    mIACFHostServicesV2.reset();
    mIACFHostServices.reset();
}

AAX_Result AAX_VHostServices::HandleAssertFailure (const char* file, int32_t line, const char* expression, int32_t flags) const
{
    if (! mIACFHostServicesV3)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFHostServicesV3->HandleAssertFailure (file, line, expression, flags);
}

AAX_Result AAX_VHostServices::Trace (int32_t priority, const char* message) const
{
    if (! mIACFHostServices)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFHostServices->Trace (priority, message);
}

AAX_Result AAX_VHostServices::ForwardV2 (int32_t traceLevel, int32_t stackTraceLevel, const char* message) const
{
    // Unlike the other two methods, which return AAX_ERROR_NULL_OBJECT, a missing V2 gives
    // AAX_ERROR_UNIMPLEMENTED.
    if (! mIACFHostServicesV2)
        return AAX_ERROR_UNIMPLEMENTED;

    return mIACFHostServicesV2->StackTrace (traceLevel, stackTraceLevel, message);
}
