/*
 * Extends the V2 host-processor interface with output-bounds translation and two delegate calls;
 * the protected destructor forbids deleting through this type.
 */
#pragma once

#include "AAX_IACFHostProcessor.h"

class AAX_IHostProcessor : public AAX_IACFHostProcessor_V2
{
public:
    virtual AAX_Result TranslateOutputBounds (int64_t iSrcStart, int64_t iSrcEnd, int64_t* oDstStart, int64_t* oDstEnd) = 0;
    virtual AAX_Result CallDelegateV1First (void* argument) = 0;
    virtual AAX_Result CallDelegateV1Second (void* argument) = 0;

protected:
    ~AAX_IHostProcessor() = default;
};
