/*
 * Wraps three versions of the host's view-container interface, queried at construction. Calls
 * forward to V1, V2 or V3. When the interface is missing, a call returns AAX_ERROR_UNIMPLEMENTED,
 * zero or null, except SetViewSize, which reports success. The destructor releases each reference
 * through a helper that cannot throw, so a host failure during teardown is at most traced.
 */
#include "AAX_VViewContainer.h"

#include "AAX_Assert.h"
#include "AAX_Errors.h"
#include "ACFUtils.h"

namespace
{
    // Gives one held reference back; a result code thrown by the host is traced, not passed
    // on, and a trace the host throws on is dropped (this runs in the destructor).
    template <typename Interface>
    void detach (ACFPtr<Interface>& member, const char* failureText) noexcept
    {
        // The outer catch also swallows anything TraceToHost throws, which keeps the noexcept
        // promise; an exception escaping a noexcept function calls std::terminate.
        try
        {
            try
            {
                // Only a non-null held pointer is released; an empty member does nothing.
                if (auto* held = member.detach())
                    held->Release();
            }
            catch (ACFRESULT result)
            {
                // Only ACFRESULT exceptions are traced, with the result filling the %d in the
                // given text; other exception types reach the outer catch without a trace.
                AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, failureText, (int) result);
            }
        }
        catch (...)
        {
        }
    }
}

AAX_VViewContainer::AAX_VViewContainer (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return;

    hostUnknown->QueryInterface (IID_IAAXViewContainerV1, mIViewContainer.receive());
    hostUnknown->QueryInterface (IID_IAAXViewContainerV2, mIViewContainerV2.receive());
    hostUnknown->QueryInterface (IID_IAAXViewContainerV3, mIViewContainerV3.receive());
}

AAX_VViewContainer::~AAX_VViewContainer()
{
    // Each member is detached in its own call, so a failure on one does not stop the others from
    // being released.
    detach (mIViewContainer, "AAX_VViewContainer error when detaching mIViewContainer: %d");
    detach (mIViewContainerV2, "AAX_VViewContainer error when detaching mIViewContainerV2: %d");
    detach (mIViewContainerV3, "AAX_VViewContainer error when detaching mIViewContainerV3: %d");
}

// Zero and null are the answers when V1 is missing.
int32_t AAX_VViewContainer::ContainerType()
{
    return mIViewContainer ? mIViewContainer->GetType() : 0;
}

void* AAX_VViewContainer::ContainerPointer()
{
    return mIViewContainer ? mIViewContainer->GetPtr() : nullptr;
}

AAX_Result AAX_VViewContainer::GetModifiers (uint32_t* outModifiers)
{
    return mIViewContainer ? mIViewContainer->GetModifiers (outModifiers) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

AAX_Result AAX_VViewContainer::SetViewSize (AAX_Point& inSize)
{
    // Without a container there is nobody to refuse the size: report success.
    return mIViewContainer ? mIViewContainer->SetViewSize (inSize) : AAX_Result (AAX_SUCCESS);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDown (AAX_CParamID inParamID, uint32_t inModifiers)
{
    return mIViewContainer ? mIViewContainer->HandleParameterMouseDown (inParamID, inModifiers) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDrag (AAX_CParamID inParamID, uint32_t inModifiers)
{
    return mIViewContainer ? mIViewContainer->HandleParameterMouseDrag (inParamID, inModifiers) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseUp (AAX_CParamID inParamID, uint32_t inModifiers)
{
    return mIViewContainer ? mIViewContainer->HandleParameterMouseUp (inParamID, inModifiers) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

// The V3 and V2 forwards check only their own version, so they work on a host that provides that
// version without the others.
AAX_Result AAX_VViewContainer::ForwardV3First (void* argument)
{
    return mIViewContainerV3 ? mIViewContainerV3->HostOpV3First (argument) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

AAX_Result AAX_VViewContainer::ForwardV3Second (void* argument)
{
    return mIViewContainerV3 ? mIViewContainerV3->HostOpV3Second (argument) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

AAX_Result AAX_VViewContainer::ForwardV2First (void* argument)
{
    return mIViewContainerV2 ? mIViewContainerV2->HostOpV2First (argument) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

AAX_Result AAX_VViewContainer::ForwardV2Second (void* argument)
{
    return mIViewContainerV2 ? mIViewContainerV2->HostOpV2Second (argument) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}

AAX_Result AAX_VViewContainer::ForwardV2Third (void* argument)
{
    return mIViewContainerV2 ? mIViewContainerV2->HostOpV2Third (argument) : AAX_Result (AAX_ERROR_UNIMPLEMENTED);
}
