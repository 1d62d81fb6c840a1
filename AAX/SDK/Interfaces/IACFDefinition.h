#pragma once

#include "IACFUnknown.h"

// {E51741F1-7FCF-11D6-AAC3-00306542A024}
inline constexpr acfIID IID_IACFDefinition { 0xE51741F1, 0x7FCF, 0x11D6, { 0xAA, 0xC3, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24 } };

// {00EEF015-7FD0-11D6-8485-00306542A024}
inline constexpr acfIID IID_IACFPluginDefinition { 0x00EEF015, 0x7FD0, 0x11D6, { 0x84, 0x85, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24 } };

// A host object that carries typed attributes (the host's own definition, for example).
class IACFDefinition : public IACFUnknown
{
public:
    virtual ACFRESULT DefineAttribute (const acfUID& attributeID, const acfUID& typeID, const void* data, acfUInt32 size) = 0;
    virtual ACFRESULT GetAttributeInfo (const acfUID& attributeID, acfUID* typeID, acfUInt32* size) = 0;
    virtual ACFRESULT CopyAttribute (const acfUID& attributeID, const acfUID& typeID, void* data, acfUInt32 size) = 0;

protected:
    ~IACFDefinition() = default;
};

// What registration hands back to the host: the definition of the plug-in.
class IACFPluginDefinition : public IACFDefinition
{
protected:
    ~IACFPluginDefinition() = default;
};

class IACFComponentDefinition : public IACFDefinition
{
protected:
    ~IACFComponentDefinition() = default;
};
