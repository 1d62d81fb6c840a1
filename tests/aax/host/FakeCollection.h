/*
 * Answers each description call from a module by adding one text entry to this object's log. It
 * then returns either 0 or a result chosen through failure. The same object is offered under both
 * the collection IID and the plug-in definition IID, so a host that passes it in and later asks
 * for the definition reaches this same instance. Arguments are written into the entry, and
 * pointers are shown only as present or null.
 */
#pragma once

#include "AAX_IACFCollection.h"
#include "FakeHostObject.h"
#include "IACFDefinition.h"

namespace kestrane::aaxtest
{
    // The host's description collection; it is also the plug-in definition the host gets back.
    class FakeCollection final : public AAX_IACFCollection, public IACFPluginDefinition, public FakeHostObject
    {
    public:
        FakeCollection() : FakeHostObject ("Collection")
        {
            // Each IID is stored with the pointer of its own base subobject, so a caller that
            // queries that IID gets a pointer of that interface's type.
            offer (IID_IAAXCollectionV1, static_cast<AAX_IACFCollection*> (this));
            offer (IID_IACFPluginDefinition, static_cast<IACFPluginDefinition*> (this));
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result HostOp3() override   { return logged ("HostOp3()"); }
        AAX_Result HostOp4() override   { return logged ("HostOp4()"); }
        AAX_Result HostOp5() override   { return logged ("HostOp5()"); }
        AAX_Result HostOp6() override   { return logged ("HostOp6()"); }

        AAX_Result AddEffect (const char* effectID, IACFUnknown* descriptor) override
        {
            return logged ("AddEffect(" + std::string (effectID) + "," + (descriptor != nullptr ? "descriptor" : "null") + ")");
        }

        AAX_Result SetManufacturerName (const char* name) override  { return logged ("SetManufacturerName(" + std::string (name) + ")"); }
        AAX_Result AddPackageName (const char* name) override       { return logged ("AddPackageName(" + std::string (name) + ")"); }
        AAX_Result SetPackageVersion (uint32_t version) override    { return logged ("SetPackageVersion(" + std::to_string (version) + ")"); }

        AAX_Result SetProperties (IACFUnknown* properties) override
        {
            return logged (std::string ("SetProperties(") + (properties != nullptr ? "map" : "null") + ")");
        }

        ACFRESULT DefineAttribute (const acfUID&, const acfUID&, const void*, acfUInt32) override    { return logged ("DefineAttribute()"); }
        ACFRESULT GetAttributeInfo (const acfUID&, acfUID*, acfUInt32*) override                     { return logged ("GetAttributeInfo()"); }
        ACFRESULT CopyAttribute (const acfUID&, const acfUID&, void*, acfUInt32) override            { return logged ("CopyAttribute()"); }

    private:
        AAX_Result logged (const std::string& entry)
        {
            record (entry);
            AAX_Result r = 0;
            // The failure key is the entry up to its first '('. For example, "AddPackageName(Foo)"
            // is checked as "AddPackageName", and an entry with no '(' is checked whole. When
            // failure returns true, the result it wrote into r goes back to the plug-in; otherwise
            // the call returns 0.
            return failure (entry.substr (0, entry.find ('(')), r) ? r : AAX_Result (0);
        }
    };
}
