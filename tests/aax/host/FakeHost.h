#pragma once

#include "AAX_IACFDescriptionHost.h"
#include "FakeCollection.h"
#include "FakeComponentDescriptor.h"
#include "FakeController.h"
#include "FakeComponentFactory.h"
#include "FakeEffectDescriptor.h"
#include "FakeFeatureInfo.h"
#include "FakeHostObject.h"
#include "FakeHostServices.h"
#include "FakePageTable.h"
#include "FakePropertyMap.h"
#include "IACFDefinition.h"

#include <memory>

namespace kestrane::aaxtest
{
    /*  The host's own unknown, as the module's entry points receive it. It offers the
        component factory, the description host and the host definition, owns every host
        object made through the factory, and lets a test switch interface versions off
        for objects made later (versionsOff), inject failures and read the call logs.
    */
    class FakeHost final : public AAX_IACFDescriptionHost, public IACFDefinition, public FakeHostObject
    {
    public:
        FakeHost();
        ~FakeHost() override;

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result AcquireFeatureProperties (const AAX_Feature_UID& featureID, IACFUnknown** outFeatureInfo) override;

        ACFRESULT DefineAttribute (const acfUID&, const acfUID&, const void*, acfUInt32) override;
        ACFRESULT GetAttributeInfo (const acfUID& attributeID, acfUID* typeID, acfUInt32* size) override;
        ACFRESULT CopyAttribute (const acfUID& attributeID, const acfUID& typeID, void* data, acfUInt32 size) override;

        IACFUnknown* unknown()                                    { return static_cast<AAX_IACFDescriptionHost*> (this); }
        FakeComponentFactory& factory()                           { return *componentFactory; }
        FakeHostServices& hostServices()                          { return *services; }

        // Results that the named operation of every object made from now on returns.
        void failOnNewObjects (const std::string& operation, AAX_Result result)   { newObjectFailures[operation] = result; }
        void clearFailuresOnNewObjects()                                           { newObjectFailures.clear(); }

        // Interface versions that objects made from now on do not offer.
        void versionOff (const acfIID& iid)                       { versionsOff.insert (uidKey (iid)); }

        // Classes that the component factory refuses to make from now on.
        void refuseClass (const acfCLSID& clsid)                  { refusedClasses.insert (uidKey (clsid)); }

        // Objects made through the factory or handed out, in order of creation.
        const std::vector<std::unique_ptr<FakeHostObject>>& objects() const    { return madeObjects; }

        template <typename Type>
        std::vector<Type*> objectsOfType() const
        {
            std::vector<Type*> found;

            for (auto& o : madeObjects)
                if (auto* t = dynamic_cast<Type*> (o.get()))
                    found.push_back (t);

            return found;
        }

        // A new controller with its own transport and automation delegate, whose unknown
        // offers all of them and the host's component factory, as an effect's Initialize
        // receives it. The three are host objects like the others.
        FakeController& makeController();

        // True when every host object, the host and its factory included, holds only the host's own reference.
        bool allReferencesReturned() const;
        std::string referenceReport() const;

        uint32_t hostVersion = 0x0C000000;
        acfUInt32 hostVersionSize = 4;
        AAX_ESupportLevel featureSupportLevel = AAX_eSupportLevel_ByProperty;

    private:
        IACFUnknown* createObject (const acfCLSID& clsid);
        IACFUnknown* makePropertyMap();

        template <typename Type>
        Type* keep (std::unique_ptr<Type> object);

        std::set<std::string> versionsOff;
        std::set<std::string> refusedClasses;
        std::map<std::string, AAX_Result> newObjectFailures;
        std::unique_ptr<FakeComponentFactory> componentFactory;
        std::unique_ptr<FakeHostServices> services;
        std::vector<std::unique_ptr<FakeHostObject>> madeObjects;
    };
}
