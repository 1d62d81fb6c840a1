#pragma once

#include "AAX.h"

// The host's side of a host-processor component, as the component sees it.
class AAX_IHostProcessorDelegate
{
public:
    virtual ~AAX_IHostProcessorDelegate() = default;

    virtual AAX_Result ForwardV1First (void* argument) = 0;
    virtual AAX_Result ForwardV1Second (void* argument) = 0;
    virtual AAX_Result ForwardV2 (void* argument) = 0;
    virtual AAX_Result ForwardV3 (void* argument) = 0;
};
