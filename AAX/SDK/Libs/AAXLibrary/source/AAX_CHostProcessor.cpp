/*
 * Connects a host-processor object to the host's controller and keeps the sample range and
 * location it is given. Initialize wraps the controller and a delegate around the host pointer and
 * asks it for an effect-parameters interface. Uninitialize, which the destructor also runs,
 * releases all three. InitOutputBounds records the source range, maps it through
 * TranslateOutputBounds and records the mapped range. The object answers queries for its two
 * host-processor interface IDs itself.
 */
#include "AAX_CHostProcessor.h"

#include "AAX_Errors.h"
#include "AAX_VController.h"
#include "AAX_VHostProcessorDelegate.h"
#include "ACFUtils.h"

AAX_CHostProcessor::AAX_CHostProcessor() = default;

AAX_CHostProcessor::~AAX_CHostProcessor()
{
    // Calling both Uninitialize and the destructor does no harm, because resetting an already
    // empty pointer does nothing.
    Uninitialize();
}

AAX_Result AAX_CHostProcessor::Initialize (IACFUnknown* iController)
{
    // A second Initialize replaces what the first made instead of leaking it.
    mController = std::make_unique<AAX_VController> (iController);

    if (iController == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    mHostProcessorDelegate = std::make_unique<AAX_VHostProcessorDelegate> (iController);
    // The query's result is not checked, so Initialize reports success whether or not the
    // controller offers the effect-parameters interface.
    iController->QueryInterface (IID_IAAXEffectParametersV1, mEffectParameters.receive());
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::Uninitialize()
{
    mEffectParameters.reset();
    mHostProcessorDelegate.reset();
    mController.reset();
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::InitOutputBounds (int64_t iSrcStart, int64_t iSrcEnd, int64_t* oDstStart, int64_t* oDstEnd)
{
    if (oDstStart == nullptr || oDstEnd == nullptr)
        return AAX_ERROR_PLUGIN_NULL_PARAMETER;

    mSrcStart = iSrcStart;
    mSrcEnd = iSrcEnd;
    // The out pointers were already checked above. With the mapping defined in this file the
    // destination equals the source, so a source of 100..200 is stored as destination 100..200.
    TranslateOutputBounds (iSrcStart, iSrcEnd, oDstStart, oDstEnd);
    mDstStart = *oDstStart;
    mDstEnd = *oDstEnd;
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::SetLocation (int64_t iSample)
{
    mLocation = iSample;
    return AAX_SUCCESS;
}

// These hooks touch no state and return fixed results: the Unimplemented ones return
// AAX_ERROR_UNIMPLEMENTED and the Empty ones return success.
AAX_Result AAX_CHostProcessor::UnimplementedHookA()  { return AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_CHostProcessor::EmptyHookA()          { return AAX_SUCCESS; }
AAX_Result AAX_CHostProcessor::EmptyHookB()          { return AAX_SUCCESS; }
AAX_Result AAX_CHostProcessor::UnimplementedHookB()  { return AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_CHostProcessor::EmptyHookC()          { return AAX_SUCCESS; }
AAX_Result AAX_CHostProcessor::EmptyHookD()          { return AAX_SUCCESS; }
AAX_Result AAX_CHostProcessor::UnimplementedHookC()  { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CHostProcessor::TranslateOutputBounds (int64_t iSrcStart, int64_t iSrcEnd, int64_t* oDstStart, int64_t* oDstEnd)
{
    if (oDstStart == nullptr || oDstEnd == nullptr)
        return AAX_ERROR_PLUGIN_NULL_PARAMETER;

    *oDstStart = iSrcStart;
    *oDstEnd = iSrcEnd;
    return AAX_SUCCESS;
}

// Without a delegate (before a successful Initialize) the host side is simply absent.
AAX_Result AAX_CHostProcessor::CallDelegateV1First (void* argument)
{
    return mHostProcessorDelegate != nullptr ? mHostProcessorDelegate->ForwardV1First (argument) : AAX_Result (AAX_ERROR_NULL_OBJECT);
}

AAX_Result AAX_CHostProcessor::CallDelegateV1Second (void* argument)
{
    // Unlike the first forwarder, this one reports success when there is no delegate.
    return mHostProcessorDelegate != nullptr ? mHostProcessorDelegate->ForwardV1Second (argument) : AAX_Result (AAX_SUCCESS);
}

ACFRESULT AAX_CHostProcessor::InternalQueryInterface (const acfIID& iid, void** ppOut)
{
    if (ppOut != nullptr && (ACF::IsEqualUID (iid, IID_IAAXHostProcessorV1) || ACF::IsEqualUID (iid, IID_IAAXHostProcessorV2)))
    {
        // Both interface IDs receive the same pointer, and the reference added here belongs to the
        // caller. Any other ID, or a null ppOut, goes to the base class.
        auto* primary = static_cast<AAX_IHostProcessor*> (this);
        *ppOut = primary;
        primary->AddRef();
        return ACF_OK;
    }

    return CACFUnknown::InternalQueryInterface (iid, ppOut);
}
