/*
 * Declares a reference-counted host-processor component that keeps a source range, a destination
 * range and a sample location in five 64-bit fields, which the public getters read back.
 * InitOutputBounds and TranslateOutputBounds take a source start and end and return a destination
 * start and end through pointers, while SetLocation takes a single sample position. The component
 * owns its controller and host-processor delegate outright and holds the effect's parameter object
 * through a reference-counting pointer.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFEffectParameters.h"
#include "AAX_IHostProcessor.h"
#include "CACFUnknown.h"

#include <memory>


class AAX_VController;
class AAX_VHostProcessorDelegate;

// Base of a host-processor component: defaults for a derived class to extend.
class AAX_CHostProcessor : public AAX_IHostProcessor, public CACFUnknown
{
public:
    AAX_CHostProcessor();
    ~AAX_CHostProcessor() override;

    AAX_CHostProcessor (const AAX_CHostProcessor&) = delete;
    AAX_CHostProcessor& operator= (const AAX_CHostProcessor&) = delete;

    ACF_DECLARE_STANDARD_UNKNOWN()

    AAX_Result Initialize (IACFUnknown* iController) override;
    AAX_Result Uninitialize() override;
    AAX_Result InitOutputBounds (int64_t iSrcStart, int64_t iSrcEnd, int64_t* oDstStart, int64_t* oDstEnd) override;
    AAX_Result SetLocation (int64_t iSample) override;
    AAX_Result UnimplementedHookA() override;
    AAX_Result EmptyHookA() override;
    AAX_Result EmptyHookB() override;
    AAX_Result UnimplementedHookB() override;
    AAX_Result EmptyHookC() override;
    AAX_Result EmptyHookD() override;
    AAX_Result UnimplementedHookC() override;
    AAX_Result TranslateOutputBounds (int64_t iSrcStart, int64_t iSrcEnd, int64_t* oDstStart, int64_t* oDstEnd) override;
    AAX_Result CallDelegateV1First (void* argument) override;
    AAX_Result CallDelegateV1Second (void* argument) override;

    // These getters only read the stored fields, and each field starts at 0 from its default
    // initializer unless the constructor sets it.
    int64_t GetSrcStart() const noexcept     { return mSrcStart; }
    int64_t GetSrcEnd() const noexcept       { return mSrcEnd; }
    int64_t GetDstStart() const noexcept     { return mDstStart; }
    int64_t GetDstEnd() const noexcept       { return mDstEnd; }
    int64_t GetLocation() const noexcept     { return mLocation; }

protected:
    ACFRESULT InternalQueryInterface (const acfIID& iid, void** ppOut) override;

    // These return raw pointers into objects that this instance owns or holds, and the pointers
    // are valid only while the instance lives.
    AAX_VController* Controller() const noexcept                   { return mController.get(); }
    AAX_VHostProcessorDelegate* HostProcessorDelegate() const noexcept   { return mHostProcessorDelegate.get(); }
    AAX_IACFEffectParameters* EffectParameters() const noexcept    { return mEffectParameters.get(); }

private:
    std::unique_ptr<AAX_VController> mController;
    std::unique_ptr<AAX_VHostProcessorDelegate> mHostProcessorDelegate;
    ACFPtr<AAX_IACFEffectParameters> mEffectParameters;
    int64_t mSrcStart = 0;
    int64_t mSrcEnd = 0;
    int64_t mDstStart = 0;
    int64_t mDstEnd = 0;
    int64_t mLocation = 0;
};
