/*
 * Wraps the host's private-data-access interface, queried once at construction; each of its two
 * methods passes its untyped argument to the matching host operation and returns
 * AAX_ERROR_NULL_OBJECT when the host did not provide the interface.
 */
#include "AAX_VPrivateDataAccess.h"

#include "AAX_Errors.h"

AAX_VPrivateDataAccess::AAX_VPrivateDataAccess (IACFUnknown* hostUnknown)
{
    if (hostUnknown != nullptr)
        hostUnknown->QueryInterface (IID_IAAXPrivateDataAccessV1, mIPrivateDataAccess.receive());
}

AAX_Result AAX_VPrivateDataAccess::ForwardV1First (void* argument)
{
    return mIPrivateDataAccess ? mIPrivateDataAccess->HostOpV1First (argument) : AAX_Result (AAX_ERROR_NULL_OBJECT);
}

AAX_Result AAX_VPrivateDataAccess::ForwardV1Second (void* argument)
{
    return mIPrivateDataAccess ? mIPrivateDataAccess->HostOpV1Second (argument) : AAX_Result (AAX_ERROR_NULL_OBJECT);
}
