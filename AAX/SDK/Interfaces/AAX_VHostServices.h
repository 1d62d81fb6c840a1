#pragma once

#include "ACFPtr.h"
#include "AAX_IACFHostServices.h"
#include "AAX_IHostServices.h"

#include <atomic>

// The host's trace and assertion services, created through the host's component factory.
class AAX_VHostServices : public AAX_IHostServices
{
public:
    explicit AAX_VHostServices (IACFUnknown* hostUnknown);
    ~AAX_VHostServices() override;

    AAX_VHostServices (const AAX_VHostServices&) = delete;
    AAX_VHostServices& operator= (const AAX_VHostServices&) = delete;

    AAX_Result HandleAssertFailure (const char* file, int32_t line, const char* expression, int32_t flags) const override;
    AAX_Result Trace (int32_t priority, const char* message) const override;
    AAX_Result ForwardV2 (int32_t traceLevel, int32_t stackTraceLevel, const char* message) const override;

private:
    ACFPtr<AAX_IACFHostServices> mIACFHostServices;
    ACFPtr<AAX_IACFHostServices_V2> mIACFHostServicesV2;
    ACFPtr<AAX_IACFHostServices_V3> mIACFHostServicesV3;
};

// The module's one host-services object; set and cleared only by start-up and shut-down.
extern std::atomic<AAX_VHostServices*> gHostServices;
