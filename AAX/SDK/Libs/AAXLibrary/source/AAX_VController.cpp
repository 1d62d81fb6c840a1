/*
 * Gives a plug-in access to the host's controller through up to three controller versions and two
 * page-table controller versions, each queried once at construction and forwarded to by method.
 * Calls that need V1 return AAX_ERROR_NULL_OBJECT when the host lacks it, while V2 and V3 calls
 * return AAX_ERROR_UNIMPLEMENTED. The page-table copies create an empty table from the host's
 * component factory, let the page-table controller fill it, and wrap a filled table in a newly
 * allocated AAX_VPageTable.
 */
#include "AAX_VController.h"

#include "AAX_Errors.h"
#include "AAX_IACFPageTable.h"
#include "AAX_VPageTable.h"

AAX_VController::AAX_VController (IACFUnknown* hostUnknown)
{
    // With no host object every interface stays empty, so each call takes its error branch and the
    // copy methods return null.
    if (hostUnknown == nullptr)
        return;

    // Each query stands alone, so a host may offer any subset; whether a later version is present
    // does not depend on an earlier one here.
    hostUnknown->QueryInterface (IID_IAAXControllerV1, mIController.receive());
    hostUnknown->QueryInterface (IID_IAAXControllerV2, mIControllerV2.receive());
    hostUnknown->QueryInterface (IID_IAAXControllerV3, mIControllerV3.receive());
    hostUnknown->QueryInterface (IID_IAAXPageTableControllerV1, mIPageTableController.receive());
    hostUnknown->QueryInterface (IID_IAAXPageTableControllerV2, mIPageTableControllerV2.receive());

    // A refused factory query only costs the copy operations their page-table objects;
    // whatever a failing host handed back with it is dropped.
    if (hostUnknown->QueryInterface (IID_IACFComponentFactory, mComponentFactory.receive()) < 0)
        mComponentFactory.reset();
}

AAX_VController::~AAX_VController()
{
    // Releases the interfaces in the reverse order of the queries.
    mComponentFactory.reset();
    mIPageTableControllerV2.reset();
    mIPageTableController.reset();
    mIControllerV3.reset();
    mIControllerV2.reset();
    mIController.reset();
}

AAX_Result AAX_VController::ForwardV1First (AAX_CTypeID* oEffectID) const
{
    return mIController ? mIController->HostOp1 (oEffectID) : AAX_ERROR_NULL_OBJECT;
}

// V1 getters pass their output pointers through unchanged, and write nothing when V1 is missing.
AAX_Result AAX_VController::GetSampleRate (AAX_CSampleRate* oSampleRate) const
{
    return mIController ? mIController->GetSampleRate (oSampleRate) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetInputStemFormat (AAX_EStemFormat* oStemFormat) const
{
    return mIController ? mIController->GetInputStemFormat (oStemFormat) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetOutputStemFormat (AAX_EStemFormat* oStemFormat) const
{
    return mIController ? mIController->GetOutputStemFormat (oStemFormat) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Fifth (int32_t* oSamples) const
{
    return mIController ? mIController->HostOp5 (oSamples) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Sixth (int32_t* oSamples) const
{
    return mIController ? mIController->HostOp6 (oSamples) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Seventh (int32_t* oSamples) const
{
    return mIController ? mIController->HostOp7 (oSamples) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::SetSignalLatency (int32_t iNumSamples)
{
    return mIController ? mIController->SetSignalLatency (iNumSamples) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Ninth (int32_t iNumSamples)
{
    return mIController ? mIController->HostOp9 (iNumSamples) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::PostPacket (AAX_CFieldIndex iFieldIndex, const void* iPayloadP, uint32_t iPayloadSize)
{
    // The host call takes the field index as an unsigned 32-bit value.
    return mIController ? mIController->PostPacket ((uint32_t) iFieldIndex, iPayloadP, iPayloadSize) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::SendNotification (AAX_CTypeID iNotificationType)
{
    // Sends the notification with no payload: a null pointer and a size of 0.
    return mIControllerV2 ? mIControllerV2->SendNotification (iNotificationType, nullptr, 0) : AAX_ERROR_UNIMPLEMENTED;
}

// The host receives the caller's pointer and size as given; nothing here checks that they agree.
AAX_Result AAX_VController::SendNotification (AAX_CTypeID iNotificationType, const void* iNotificationData, uint32_t iNotificationDataSize)
{
    return mIControllerV2 ? mIControllerV2->SendNotification (iNotificationType, iNotificationData, iNotificationDataSize) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::ForwardV1Eleventh (AAX_CTypeID iMeterID, float* oMeterPeak) const
{
    return mIController ? mIController->HostOp11 (iMeterID, oMeterPeak) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Twelfth (AAX_CTypeID iMeterID, float* oMeterClip) const
{
    return mIController ? mIController->HostOp12 (iMeterID, oMeterClip) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Thirteenth (AAX_CTypeID iMeterID)
{
    return mIController ? mIController->HostOp13 (iMeterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Sixteenth (int32_t* oMeterCount) const
{
    return mIController ? mIController->HostOp16 (oMeterCount) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Fourteenth (int32_t* oNumSamples) const
{
    return mIController ? mIController->HostOp14 (oNumSamples) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Fifteenth (int32_t* oState) const
{
    return mIController ? mIController->HostOp15 (oState) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV1Seventeenth (float* oLevel) const
{
    return mIController ? mIController->HostOp17 (oLevel) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ForwardV2Second (int32_t* oNumSamples) const
{
    return mIControllerV2 ? mIControllerV2->HostV2Op2 (oNumSamples) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::ForwardV2Third (int64_t* oLocation, int32_t iIndex) const
{
    // Without V2 the output location is set to 0 before the error returns, so a caller reading it
    // sees a defined value; a null output pointer is left alone.
    if (! mIControllerV2)
    {
        if (oLocation != nullptr)
            *oLocation = 0;

        return AAX_ERROR_UNIMPLEMENTED;
    }

    return mIControllerV2->HostV2Op3 (oLocation, iIndex);
}

AAX_Result AAX_VController::ForwardV2Fourth (int32_t* oLocation) const
{
    return mIControllerV2 ? mIControllerV2->HostV2Op4 (oLocation) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::ForwardV3First (int32_t* oValue) const
{
    return mIControllerV3 ? mIControllerV3->HostV3Op1 (oValue) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::GetIsAudioSuite (AAX_CBoolean* oIsAudioSuite) const
{
    return mIControllerV3 ? mIControllerV3->GetIsAudioSuite (oIsAudioSuite) : AAX_ERROR_UNIMPLEMENTED;
}

ACFPtr<IACFUnknown> AAX_VController::CreatePageTable() const
{
    // A failed creation clears the pointer, so the result is either a created table or empty; with
    // no factory it is empty from the start.
    ACFPtr<IACFUnknown> pageTable;

    if (mComponentFactory
         && mComponentFactory->CreateComponent (AAXCompID_PageTable, nullptr, IID_IAAXPageTableV2, pageTable.receive()) != AAX_SUCCESS)
        pageTable.reset();

    return pageTable;
}

AAX_IPageTable* AAX_VController::WrapFilledPageTable (AAX_Result hostResult, ACFPtr<IACFUnknown>& pageTable)
{
    // A host failure or an empty table yields null, and the local reference is released when the
    // holder leaves scope.
    if (hostResult != AAX_SUCCESS || ! pageTable)
        return nullptr;

    // The wrapper takes references of its own; the local one goes with the holder.
    return new AAX_VPageTable (pageTable.get());
}

// The table is created before the copy. When it is empty the host receives a null target, and the
// result is null unless the host succeeds and a table exists.
AAX_IPageTable* AAX_VController::CopyPageTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) const
{
    if (! mIPageTableController)
        return nullptr;

    auto pageTable = CreatePageTable();
    const auto result = mIPageTableController->CopyTable1 (a, b, c, d, e, pageTable.get());
    return WrapFilledPageTable (result, pageTable);
}

AAX_IPageTable* AAX_VController::CopyPageTable2 (const void* a, const void* b, int32_t c, int32_t d) const
{
    if (! mIPageTableController)
        return nullptr;

    auto pageTable = CreatePageTable();
    const auto result = mIPageTableController->CopyTable2 (a, b, c, d, pageTable.get());
    return WrapFilledPageTable (result, pageTable);
}

// The third and fourth copies need the V2 page-table controller; a host offering only V1 gets null
// from them.
AAX_IPageTable* AAX_VController::CopyPageTable3 (const void* a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) const
{
    if (! mIPageTableControllerV2)
        return nullptr;

    auto pageTable = CreatePageTable();
    const auto result = mIPageTableControllerV2->CopyTable3 (a, b, c, d, e, f, g, pageTable.get());
    return WrapFilledPageTable (result, pageTable);
}

AAX_IPageTable* AAX_VController::CopyPageTable4 (const void* a, int32_t b, const void* c, int32_t d, int32_t e) const
{
    if (! mIPageTableControllerV2)
        return nullptr;

    auto pageTable = CreatePageTable();
    const auto result = mIPageTableControllerV2->CopyTable4 (a, b, c, d, e, pageTable.get());
    return WrapFilledPageTable (result, pageTable);
}
