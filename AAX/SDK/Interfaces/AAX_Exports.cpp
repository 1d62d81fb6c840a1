// The module's exported component-model entry points. Compiled into the module once,
// as part of the plug-in's AAX client translation unit.

#include "AAX_Init.h"

#if defined (_WIN32)
 // On Windows, dllexport places each entry point in the DLL's export table under its unmangled C
 // name.
 #define AAX_EXPORT extern "C" __declspec (dllexport)
#else
 // On other platforms, default visibility keeps the entry points exported even when the build
 // hides symbols by default.
 #define AAX_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

// Registration, startup and shutdown catch every exception and return E_UNEXPECTED. This way no
// C++ exception unwinds into the host through a C entry point.
AAX_EXPORT ACFRESULT ACFRegisterPlugin (IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition)
{
    try
    {
        return AAXRegisterPlugin (pUnkHost, ppPluginDefinition);
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
}

AAX_EXPORT ACFRESULT ACFRegisterComponent (IACFUnknown* pUnkHost, acfUInt32 index, IACFComponentDefinition** ppComponentDefinition)
{
    return AAXRegisterComponent (pUnkHost, index, ppComponentDefinition);
}

AAX_EXPORT ACFRESULT ACFGetClassFactory (IACFUnknown* pUnkHost, const acfCLSID& clsid, const acfIID& iid, void** ppOut)
{
    return AAXGetClassFactory (pUnkHost, clsid, iid, ppOut);
}

AAX_EXPORT ACFRESULT ACFCanUnloadNow (IACFUnknown* pUnkHost)
{
    return AAXCanUnloadNow (pUnkHost);
}

AAX_EXPORT ACFRESULT ACFStartup (IACFUnknown* pUnkHost)
{
    try
    {
        return AAXStartup (pUnkHost);
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
}

AAX_EXPORT ACFRESULT ACFShutdown (IACFUnknown* pUnkHost)
{
    try
    {
        return AAXShutdown (pUnkHost);
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
}

// The version is written through oSDKVersion by AAXGetSDKVersion, and the return value carries the
// status.
AAX_EXPORT ACFRESULT ACFGetSDKVersion (acfUInt64* oSDKVersion)
{
    return AAXGetSDKVersion (oSDKVersion);
}

#undef AAX_EXPORT
