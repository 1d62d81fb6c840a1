#pragma once

#include "AAX_IACFViewContainer.h"
#include "AAX_IViewContainer.h"
#include "ACFPtr.h"

/*  The host's view container for the GUI's window. Each interface version is taken
    by query into an owning pointer, so that a query that throws gives back the versions
    already taken. The references are given back when the wrapper is deleted, each release
    guarded on its own so that a host that throws a result code from Release is traced
    and the remaining versions are still given back.
*/
class AAX_VViewContainer : public AAX_IViewContainer
{
public:
    explicit AAX_VViewContainer (IACFUnknown* hostUnknown);
    ~AAX_VViewContainer() override;

    AAX_VViewContainer (const AAX_VViewContainer&) = delete;
    AAX_VViewContainer& operator= (const AAX_VViewContainer&) = delete;

    int32_t ContainerType() override;
    void* ContainerPointer() override;
    AAX_Result GetModifiers (uint32_t* outModifiers) override;
    AAX_Result SetViewSize (AAX_Point& inSize) override;
    AAX_Result HandleParameterMouseDown (AAX_CParamID inParamID, uint32_t inModifiers) override;
    AAX_Result HandleParameterMouseDrag (AAX_CParamID inParamID, uint32_t inModifiers) override;
    AAX_Result HandleParameterMouseUp (AAX_CParamID inParamID, uint32_t inModifiers) override;
    AAX_Result ForwardV3First (void* argument) override;
    AAX_Result ForwardV3Second (void* argument) override;
    AAX_Result ForwardV2First (void* argument) override;
    AAX_Result ForwardV2Second (void* argument) override;
    AAX_Result ForwardV2Third (void* argument) override;

private:
    ACFPtr<AAX_IACFViewContainer> mIViewContainer;
    ACFPtr<AAX_IACFViewContainer_V2> mIViewContainerV2;
    ACFPtr<AAX_IACFViewContainer_V3> mIViewContainerV3;
};
