#pragma once

#include "AAX.h"

// The host's access to an effect's private data, as a direct-data component sees it.
class AAX_IPrivateDataAccess
{
public:
    virtual ~AAX_IPrivateDataAccess() = default;

    virtual AAX_Result ForwardV1First (void* argument) = 0;
    virtual AAX_Result ForwardV1Second (void* argument) = 0;
};
