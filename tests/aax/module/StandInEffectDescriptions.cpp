// Stands in for the plug-in client's effect description in the entry-point test module, and
// makes effects inside the module for the tests that close it under them.

#include "AAX_CEffectParameters.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_ICollection.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_Errors.h"
#include "AAX_Exception.h"
#include "CACFClassFactory.h"

#include <stdexcept>

#define KESTRANE_TEST_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace
{
    int descriptionMode = 0;

    // An effect with one parameter, whose controls chunk holds its value.
    class StandInEffect : public AAX_CEffectParameters
    {
    public:
        StandInEffect()
        {
            mParameterManager.AddParameter (new AAX_CParameter<float> ("gain", AAX_CString ("gain"), 0.5f, AAX_CLinearTaperDelegate<float>(),
                                                                       AAX_CNumberDisplayDelegate<float>(), true));
        }
    };
}

// 0: describe one effect; 1: report no descriptor; 2: throw a std::exception;
// 3: throw something else; 4: throw a library exception other than a result error.
KESTRANE_TEST_EXPORT void KestraneStandInSetMode (int mode)
{
    descriptionMode = mode;
}

// Makes one counted component object inside the module (its caller releases it).
KESTRANE_TEST_EXPORT IACFUnknown* KestraneStandInCreateObject()
{
    auto* object = new CACFClassFactory (nullptr);
    IACFUnknown* unknown = nullptr;
    object->QueryInterface (IID_IACFUnknown, reinterpret_cast<void**> (&unknown));
    return unknown;
}

// Makes an effect inside the module, held by one reference that its caller releases.
KESTRANE_TEST_EXPORT AAX_IACFEffectParameters_V4* KestraneStandInCreateEffect()
{
    AAX_IACFEffectParameters_V4* effect = static_cast<AAX_IEffectParameters*> (new StandInEffect());
    effect->AddRef();
    return effect;
}

AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    switch (descriptionMode)
    {
        case 1:  return AAX_ERROR_NULL_OBJECT;
        case 2:  throw std::runtime_error ("stand-in failure");
        case 3:  throw 42;
        case 4:  throw AAX::Exception::Any ("stand-in any", "describe", "7");
        default: break;
    }

    if (auto* descriptor = collection->NewDescriptor())
    {
        descriptor->AddName ("Kestrane");
        descriptor->AddCategory (0x2000);
        collection->AddEffect ("audio.orvale.kestrane", descriptor);
        collection->SetManufacturerName ("Orvale");
        collection->SetPackageVersion (0x00010600);
        return AAX_SUCCESS;
    }

    return AAX_ERROR_NULL_OBJECT;
}
