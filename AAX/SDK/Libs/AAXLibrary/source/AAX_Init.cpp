/*
 * Implements the module entry points the host calls: plugin and component registration,
 * class-factory lookup, the unload check, startup and shutdown of the shared host-services object,
 * and the SDK version query. AAXRegisterPlugin fills a collection through GetEffectDescriptions
 * and hands the host's plugin definition out. It turns every exception into a result code, so none
 * propagates back to the host. AAXStartup and AAXShutdown create and delete the single
 * AAX_VHostServices held in gHostServices.
 */
#include "AAX_Init.h"

#include "AAX_Assert.h"
#include "AAX_CheckedResult.h"
#include "AAX_Errors.h"
#include "AAX_Exception.h"
#include "AAX_VCollection.h"
#include "AAX_VHostServices.h"
#include "AAX_Version.h"
#include "CACFUnknown.h"

#include <exception>
#include <memory>

AAX_Result AAXRegisterPlugin (IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition)
{
    AAX_Result result = AAX_SUCCESS;

    try
    {
        AAX_VCollection collection (pUnkHost);
        // If GetEffectDescriptions returns a result that is not accepted, this constructor throws
        // and the definition is never queried.
        AAX_CheckedResult checkedResult (GetEffectDescriptions (&collection));

        // Without an out pointer the host cannot receive the definition: treated like a
        // host that offers no collection (the assignment throws).
        if (ppPluginDefinition == nullptr)
            checkedResult = AAX_ERROR_NULL_OBJECT;

        *ppPluginDefinition = nullptr;
        auto* hostCollection = collection.HostInterface();

        if (hostCollection == nullptr
             || hostCollection->QueryInterface (IID_IACFPluginDefinition, reinterpret_cast<void**> (ppPluginDefinition)) != ACF_OK)
            checkedResult = AAX_ERROR_NULL_OBJECT;
    }
    catch (const AAX::Exception::ResultError& error)
    {
        // A ResultError keeps its own code, so the host sees the specific failure; every other
        // exception maps to AAX_ERROR_UNKNOWN_EXCEPTION.
        result = error.Result();
        AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, "AAXRegisterPlugin exception caught: %s", error.What().c_str());
    }
    catch (const AAX::Exception::Any& error)
    {
        result = AAX_ERROR_UNKNOWN_EXCEPTION;
        AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, "AAXRegisterPlugin exception caught: %s", error.What().c_str());
    }
    catch (const std::exception& error)
    {
        result = AAX_ERROR_UNKNOWN_EXCEPTION;
        AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, "AAXRegisterPlugin exception caught: %s", error.what());
    }
    catch (...)
    {
        result = AAX_ERROR_UNKNOWN_EXCEPTION;
        AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, "AAXRegisterPlugin exception caught: unknown");
    }

    return result;
}

AAX_Result AAXRegisterComponent (IACFUnknown*, acfUInt32, IACFComponentDefinition** ppComponentDefinition)
{
    // No components are offered: a valid out pointer is set to null and the call still succeeds.
    if (ppComponentDefinition == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *ppComponentDefinition = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAXGetClassFactory (IACFUnknown*, const acfCLSID&, const acfIID&, void** ppOut)
{
    if (ppOut != nullptr)
        *ppOut = nullptr;

    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAXCanUnloadNow (IACFUnknown*)
{
    // The live-object count is returned as the result, so 0 appears only when no counted objects
    // remain.
    return gActiveObjectCount.load();
}

AAX_Result AAXStartup (IACFUnknown* pUnkHost)
{
    auto* current = gHostServices.load();

    // Only two cases act: a host pointer with no services yet creates them, and a null host with
    // existing services deletes them. A repeated startup keeps the first object.
    if (current == nullptr && pUnkHost != nullptr)
    {
        auto created = std::make_unique<AAX_VHostServices> (pUnkHost);
        gHostServices.store (created.release());
    }
    else if (current != nullptr && pUnkHost == nullptr)
    {
        gHostServices.store (nullptr);
        delete current;
    }

    return AAX_SUCCESS;
}

AAX_Result AAXShutdown (IACFUnknown*)
{
    // exchange reads and clears the pointer in one atomic step, so two shutdown calls cannot both
    // delete the same object.
    if (auto* current = gHostServices.exchange (nullptr))
        delete current;

    return AAX_SUCCESS;
}

AAX_Result AAXGetSDKVersion (acfUInt64* oSDKVersion)
{
    if (oSDKVersion == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oSDKVersion = AAX_ACF_SDK_VERSION;
    return AAX_SUCCESS;
}
