/*
 * Implements the test host. The constructor builds the component factory, whose create calls come
 * back to createObject, and the host services, then offers them alongside the description-host and
 * definition interfaces. Objects made by createObject, makeController and AcquireFeatureProperties
 * go through keep, which applies the version-off and failure settings in force and stores each
 * object in madeObjects for the host's lifetime. Attribute calls answer only the client-version
 * attribute. allReferencesReturned and referenceReport let a test check that the module gave back
 * every reference it took.
 */
#include "FakeHost.h"

#include "ACFUtils.h"
#include "AAX_Errors.h"
#include "AAX_UIDs.h"

#include <cstring>
#include <sstream>

namespace kestrane::aaxtest
{
    FakeHost::FakeHost()
        : FakeHostObject ("Host")
    {
        // The callback routes factory requests into createObject, so the refusal list and version
        // settings held by the host reach factory-made objects.
        componentFactory = std::make_unique<FakeComponentFactory> ([this] (const acfCLSID& clsid) { return createObject (clsid); });
        services = std::make_unique<FakeHostServices>();

        offer (IID_IAAXDescriptionHostV1, static_cast<AAX_IACFDescriptionHost*> (this));
        offer (IID_IACFDefinition, static_cast<IACFDefinition*> (this));
        offer (IID_IACFComponentFactory, componentFactory.get());
    }

    FakeHost::~FakeHost() = default;

    template <typename Type>
    Type* FakeHost::keep (std::unique_ptr<Type> object)
    {
        // Settings are applied only at creation, so a later versionOff or failOnNewObjects call
        // leaves objects already made as they were.
        for (const auto& off : versionsOff)
        {
            acfIID iid;
            // versionsOff holds the ID's raw sixteen bytes as a string key; they are copied back
            // into an acfIID to switch that interface off.
            std::memcpy (&iid, off.data(), sizeof (iid));
            object->enableInterface (iid, false);
        }

        for (const auto& [operation, result] : newObjectFailures)
            object->failOperation (operation, result);

        auto* raw = object.get();
        madeObjects.push_back (std::move (object));
        return raw;
    }

    IACFUnknown* FakeHost::makePropertyMap()
    {
        return static_cast<AAX_IACFPropertyMap_V3*> (keep (std::make_unique<FakePropertyMap>()));
    }

    IACFUnknown* FakeHost::createObject (const acfCLSID& clsid)
    {
        if (refusedClasses.count (uidKey (clsid)) != 0)
            return nullptr;

        // Host services is one shared object returned without going through keep, so version-off
        // and new-object failure settings never reach it.
        if (ACF::IsEqualUID (clsid, AAXCompID_HostServices))
            return static_cast<AAX_IACFHostServices_V3*> (services.get());

        if (ACF::IsEqualUID (clsid, AAXCompID_AAXCollection))
            return static_cast<AAX_IACFCollection*> (keep (std::make_unique<FakeCollection>()));

        if (ACF::IsEqualUID (clsid, AAXCompID_AAXEffectDescriptor))
            return static_cast<AAX_IACFEffectDescriptor_V2*> (keep (std::make_unique<FakeEffectDescriptor>()));

        if (ACF::IsEqualUID (clsid, AAXCompID_AAXComponentDescriptor))
            return static_cast<AAX_IACFComponentDescriptor_V3*> (keep (std::make_unique<FakeComponentDescriptor>()));

        if (ACF::IsEqualUID (clsid, AAXCompID_AAXPropertyMap))
            return makePropertyMap();

        if (ACF::IsEqualUID (clsid, AAXCompID_PageTable))
            return static_cast<AAX_IACFPageTable_V2*> (keep (std::make_unique<FakePageTable>()));

        return nullptr;
    }

    FakeController& FakeHost::makeController()
    {
        auto* transport = keep (std::make_unique<FakeTransport>());
        auto* automation = keep (std::make_unique<FakeAutomationDelegate>());
        return *keep (std::make_unique<FakeController> (componentFactory.get(), transport, automation));
    }

    AAX_Result FakeHost::AcquireFeatureProperties (const AAX_Feature_UID&, IACFUnknown** outFeatureInfo)
    {
        record ("AcquireFeatureProperties");
        AAX_Result r = 0;

        if (failure ("AcquireFeatureProperties", r))
            return r;

        auto* info = keep (std::make_unique<FakeFeatureInfo> ([this] { return makePropertyMap(); }));
        info->supportLevel = featureSupportLevel;
        // The info starts at 1 for the host's own reference; this AddRef makes it 2, the second
        // being the caller's.
        info->AddRef();
        *outFeatureInfo = static_cast<AAX_IACFFeatureInfo*> (info);
        return AAX_SUCCESS;
    }

    ACFRESULT FakeHost::DefineAttribute (const acfUID&, const acfUID&, const void*, acfUInt32)
    {
        record ("DefineAttribute");
        return ACF_OK;
    }

    ACFRESULT FakeHost::GetAttributeInfo (const acfUID& attributeID, acfUID* typeID, acfUInt32* size)
    {
        record ("GetAttributeInfo");
        AAX_Result r = 0;

        if (failure ("GetAttributeInfo", r))
            return r;

        // The size reported comes from hostVersionSize, so a test can announce a size other than
        // the 4 bytes CopyAttribute accepts.
        if (! ACF::IsEqualUID (attributeID, AAXATTR_Client_Version))
            return AAX_ERROR_UNKNOWN_ID;

        *typeID = AAXATTR_Client_Version;
        *size = hostVersionSize;
        return ACF_OK;
    }

    ACFRESULT FakeHost::CopyAttribute (const acfUID& attributeID, const acfUID&, void* data, acfUInt32 size)
    {
        record ("CopyAttribute(" + std::to_string (size) + ")");
        AAX_Result r = 0;

        if (failure ("CopyAttribute", r))
            return r;

        // Only exactly sizeof(hostVersion), 4 bytes for a uint32_t, is copied; a request for 8
        // bytes, say, gets AAX_ERROR_INVALID_ARGUMENT and data is left untouched.
        if (! ACF::IsEqualUID (attributeID, AAXATTR_Client_Version) || size != sizeof (hostVersion))
            return AAX_ERROR_INVALID_ARGUMENT;

        std::memcpy (data, &hostVersion, sizeof (hostVersion));
        return ACF_OK;
    }

    bool FakeHost::allReferencesReturned() const
    {
        // Every object starts at 1 for the host's own reference, so a count of 1 means the module
        // holds none, and 2 means it kept one.
        if (getRefCount() != 1 || componentFactory->getRefCount() != 1 || services->getRefCount() != 1)
            return false;

        for (auto& o : madeObjects)
            if (o->getRefCount() != 1)
                return false;

        return true;
    }

    std::string FakeHost::referenceReport() const
    {
        std::ostringstream report;
        // Gives a line like "Host=1 ComponentFactory=1 HostServices=1 PropertyMap=2", naming each
        // made object by its kind.
        report << "Host=" << getRefCount() << " ComponentFactory=" << componentFactory->getRefCount()
               << " HostServices=" << services->getRefCount();

        for (auto& o : madeObjects)
            report << ' ' << o->getKind() << '=' << o->getRefCount();

        return report.str();
    }
}
