/*
 * Tests the component model: reference counting and the live-object counter of CACFClassFactory,
 * its QueryInterface answers for its own, base and unknown IDs, the UID comparison and interface
 * reset helpers, and what CreateInstance returns for each mix of arguments. Factories come from
 * newFactory, which hands back a class-factory interface holding the one reference its query
 * added. Each test releases every reference it took, so counts end where they began.
 */
#include "ACFUtils.h"
#include "CACFClassFactory.h"
#include "FakeHost.h"

#include <gtest/gtest.h>

using namespace kestrane::aaxtest;

namespace
{
    // {11111111-2222-3333-4444-555555555555}
    constexpr acfIID unknownIID { 0x11111111, 0x2222, 0x3333, { 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55 } };

    // Reset before each table case, so the table can tell whether CreateInstance reached the proc.
    int createCalls = 0;

    // Ignores its arguments, writes a marker pointer and returns a distinctive result, so a 7 from
    // CreateInstance shows that the proc's own result was passed through.
    ACFRESULT createProc (IACFUnknown*, IACFUnknown*, const acfIID&, void** ppOut)
    {
        ++createCalls;
        *ppOut = reinterpret_cast<void*> (0x1234);
        return 7;
    }

    // A new object starts at zero references, so after this query the caller holds exactly one,
    // and a single Release of the returned interface ends the object.
    IACFClassFactory* newFactory (ACFCreateObjectProc proc)
    {
        auto* factory = new CACFClassFactory (proc);
        IACFClassFactory* iface = nullptr;
        factory->QueryInterface (IID_IACFClassFactory, reinterpret_cast<void**> (&iface));
        return iface;
    }
}

TEST (ComponentModel, ReferenceCountingDeletesAndCountsLiveObjects)
{
    // The live count is checked relative to this snapshot, not against zero.
    const auto before = gActiveObjectCount.load();
    // The object already counts as live while its reference count is still zero, as the first
    // AddRef returning 1 shows.
    auto* object = new CACFClassFactory (nullptr);
    EXPECT_EQ (gActiveObjectCount.load(), before + 1);

    EXPECT_EQ (object->AddRef(), 1u);
    EXPECT_EQ (object->AddRef(), 2u);
    EXPECT_EQ (object->Release(), 1u);
    EXPECT_EQ (gActiveObjectCount.load(), before + 1);
    // Reaching zero deletes the object, and the live count drops back to the snapshot.
    EXPECT_EQ (object->Release(), 0u);
    EXPECT_EQ (gActiveObjectCount.load(), before);
}

TEST (ComponentModel, QueriesForOwnBaseAndUnknownIDs)
{
    auto* factory = newFactory (nullptr);
    ASSERT_NE (factory, nullptr);

    IACFUnknown* privateUnknown = nullptr;
    ASSERT_EQ (factory->QueryInterface (IID_IACFUnknown, reinterpret_cast<void**> (&privateUnknown)), ACF_OK);
    EXPECT_NE (static_cast<void*> (privateUnknown), static_cast<void*> (factory)); // the non-delegating unknown

    IACFClassFactory* again = nullptr;
    // The private unknown forwards a query for the factory interface to the same object and
    // returns the same pointer.
    ASSERT_EQ (privateUnknown->QueryInterface (IID_IACFClassFactory, reinterpret_cast<void**> (&again)), ACF_OK);
    EXPECT_EQ (again, factory);

    // Seeded non-null so the test can see that a failed query clears the out pointer.
    void* none = reinterpret_cast<void*> (0x1);
    EXPECT_EQ (factory->QueryInterface (unknownIID, &none), ACF_RESULT_NO_INTERFACE);
    EXPECT_EQ (none, nullptr);
    // A null out pointer gives an invalid-argument result rather than no-interface.
    EXPECT_EQ (factory->QueryInterface (unknownIID, nullptr), ACF_RESULT_INVALID_ARGUMENT);

    // references: the first query, the private unknown, the second query
    EXPECT_EQ (again->Release(), 2u);
    EXPECT_EQ (privateUnknown->Release(), 1u);
    EXPECT_EQ (factory->Release(), 0u);
}

TEST (ComponentModel, EqualUIDAndResetInterface)
{
    auto other = unknownIID;
    EXPECT_TRUE (ACF::IsEqualUID (unknownIID, other));
    // Flipping one bit in the last byte is enough to make the IDs unequal.
    other.Data4[7] ^= 1;
    EXPECT_FALSE (ACF::IsEqualUID (unknownIID, other));

    IACFUnknown* none = nullptr;
    // Resetting a null interface leaves it null and releases nothing.
    ACF::ResetInterface (&none);
    EXPECT_EQ (none, nullptr);

    FakeHost host;
    IACFUnknown* held = host.unknown();
    held->AddRef();
    ACF::ResetInterface (&held);
    EXPECT_EQ (held, nullptr);
    // The host's count is back to 1 after the AddRef, so the reset released exactly once and
    // nulled the pointer.
    EXPECT_EQ (host.getRefCount(), 1);
}

TEST (ComponentModel, CreateInstanceResultTable)
{
    FakeHost host;
    IACFUnknown* outer = host.unknown();

    // One row per argument mix: what is passed, the result expected, whether the proc ran, and
    // whether the out pointer must be nulled.
    struct Case { ACFCreateObjectProc proc; IACFUnknown* hostUnknown; IACFUnknown* outer; acfIID iid; bool outPointer; ACFRESULT result; bool called; bool outNulled; };

    // The rows, in order: a null proc gives E_UNEXPECTED; a null host unknown or a null out
    // pointer is rejected before the proc; an outer unknown with any IID but IACFUnknown refuses
    // aggregation and clears the out pointer; aggregation asking for IACFUnknown, and no
    // aggregation at all, reach the proc and return its 7.
    const std::vector<Case> cases {
        { nullptr,    nullptr,        nullptr, unknownIID,      false, E_UNEXPECTED,                false, false },
        { createProc, nullptr,        nullptr, unknownIID,      true,  ACF_RESULT_INVALID_ARGUMENT, false, false },
        { createProc, host.unknown(), nullptr, unknownIID,      false, ACF_RESULT_INVALID_ARGUMENT, false, false },
        { createProc, host.unknown(), outer,   unknownIID,      true,  CLASS_E_NOAGGREGATION,       false, true },
        { createProc, host.unknown(), outer,   IID_IACFUnknown, true,  7,                           true,  false },
        { createProc, host.unknown(), nullptr, unknownIID,      true,  7,                           true,  false },
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        auto* factory = newFactory (c.proc);
        // The sentinel shows that the out pointer was left untouched in the cases where the proc
        // never ran.
        void* out = reinterpret_cast<void*> (0x99);
        createCalls = 0;

        EXPECT_EQ (factory->CreateInstance (c.hostUnknown, c.outer, c.iid, c.outPointer ? &out : nullptr), c.result) << i;
        EXPECT_EQ (createCalls, c.called ? 1 : 0) << i;

        // When the proc ran, out holds its marker, so it is not checked here.
        if (c.outNulled)
            EXPECT_EQ (out, nullptr) << i;
        else if (! c.called)
            EXPECT_EQ (out, reinterpret_cast<void*> (0x99)) << i;

        factory->Release();
    }

    // The outer unknown passed in each row must not keep any host reference once its factory is
    // released.
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}
