/*
 * Wraps the host-processor delegate by querying the newest version first and sharing it into the
 * older slots, so each forwarder calls the newest interface that covers it.
 */
#include "AAX_VHostProcessorDelegate.h"

#include "AAX_Errors.h"

AAX_VHostProcessorDelegate::AAX_VHostProcessorDelegate (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return;

    // The newest version the host offers also serves every older one, with a reference of its own.
    if (hostUnknown->QueryInterface (IID_IAAXHostProcessorDelegateV3, mIHostProcessorDelegateV3.receive()) == ACF_OK
         && mIHostProcessorDelegateV3)
    {
        mIHostProcessorDelegateV2.share (mIHostProcessorDelegateV3.get());
        mIHostProcessorDelegate.share (mIHostProcessorDelegateV3.get());
        return;
    }

    // A refused V3 query is cleared, so nothing the host wrote with it is kept before V2 is tried.
    mIHostProcessorDelegateV3.reset();

    if (hostUnknown->QueryInterface (IID_IAAXHostProcessorDelegateV2, mIHostProcessorDelegateV2.receive()) == ACF_OK
         && mIHostProcessorDelegateV2)
    {
        mIHostProcessorDelegate.share (mIHostProcessorDelegateV2.get());
        return;
    }

    mIHostProcessorDelegateV2.reset();
    // Only V1 remains; V2 and V3 stay empty, and their forwarders return AAX_ERROR_UNIMPLEMENTED.
    hostUnknown->QueryInterface (IID_IAAXHostProcessorDelegateV1, mIHostProcessorDelegate.receive());
}

AAX_VHostProcessorDelegate::~AAX_VHostProcessorDelegate()
{
    // Releases the shared references in the reverse order of the queries.
    mIHostProcessorDelegateV3.reset();
    mIHostProcessorDelegateV2.reset();
    mIHostProcessorDelegate.reset();
}

AAX_Result AAX_VHostProcessorDelegate::ForwardV1First (void* argument)
{
    return mIHostProcessorDelegate ? mIHostProcessorDelegate->HostOpV1First (argument) : AAX_Result (AAX_ERROR_NULL_OBJECT);
}

AAX_Result AAX_VHostProcessorDelegate::ForwardV1Second (void* argument)
{
    // Unlike ForwardV1First, a missing interface here counts as success.
    return mIHostProcessorDelegate ? mIHostProcessorDelegate->HostOpV1Second (argument) : AAX_Result (AAX_SUCCESS);
}

AAX_Result AAX_VHostProcessorDelegate::ForwardV2 (void* argument)
{
    return mIHostProcessorDelegateV2 ? mIHostProcessorDelegateV2->HostOpV2First (argument) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

AAX_Result AAX_VHostProcessorDelegate::ForwardV3 (void* argument)
{
    return mIHostProcessorDelegateV3 ? mIHostProcessorDelegateV3->HostOpV3First (argument) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}
