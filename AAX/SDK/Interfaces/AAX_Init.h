#pragma once

#include "AAX.h"
#include "IACFDefinition.h"

class AAX_ICollection;

// The effect-description routine that the plug-in's AAX client defines.
AAX_Result GetEffectDescriptions (AAX_ICollection* collection);

// Module entry points behind the exported component-model functions.
AAX_Result AAXRegisterPlugin (IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition);
AAX_Result AAXRegisterComponent (IACFUnknown* pUnkHost, acfUInt32 index, IACFComponentDefinition** ppComponentDefinition);
AAX_Result AAXGetClassFactory (IACFUnknown* pUnkHost, const acfCLSID& clsid, const acfIID& iid, void** ppOut);
AAX_Result AAXCanUnloadNow (IACFUnknown* pUnkHost);
AAX_Result AAXStartup (IACFUnknown* pUnkHost);
AAX_Result AAXShutdown (IACFUnknown* pUnkHost);
AAX_Result AAXGetSDKVersion (acfUInt64* oSDKVersion);
