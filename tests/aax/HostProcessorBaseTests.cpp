/*
 * Checks AAX_CHostProcessor and AAX_CEffectDirectData against fake host objects built on
 * FakeHostObject. These fakes offer interface versions, log each call they receive and count
 * references. The tests cover output bounds, Initialize with and without a host, reference
 * handover on Release, and how AAX_VHostProcessorDelegate answers when the host lacks a version or
 * is absent. They also check that TimerWakeup wraps the host's data access for the typed override
 * and gives its reference back.
 */
#include "AAX_CEffectDirectData.h"
#include "AAX_CHostProcessor.h"
#include "AAX_IACFPrivateDataAccess.h"
#include "AAX_IPrivateDataAccess.h"
#include "AAX_VHostProcessorDelegate.h"
#include "FakeHostObject.h"

#include <gtest/gtest.h>

using namespace kestrane::aaxtest;

namespace
{
    // The host's host-processor delegate, in every version.
    class FakeHostProcessorHost final : public AAX_IACFHostProcessorDelegate_V3, public FakeHostObject
    {
    public:
        // A single object answers all three delegate versions, so the tests can turn one off with
        // enableInterface and see what the wrapper falls back to.
        FakeHostProcessorHost() : FakeHostObject ("HostProcessorDelegate")
        {
            offer (IID_IAAXHostProcessorDelegateV1, this);
            offer (IID_IAAXHostProcessorDelegateV2, this);
            offer (IID_IAAXHostProcessorDelegateV3, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        IACFUnknown* unknown()      { return this; }

        // Each operation is logged under its name, which logContains then finds as, for example,
        // "DelegateV1First()". The operation returns what answer gives, which is 0 unless a
        // failure is injected.
        AAX_Result HostOpV1First (void*) override   { return answer ("DelegateV1First", ""); }
        AAX_Result HostOpV1Second (void*) override  { return answer ("DelegateV1Second", ""); }
        AAX_Result HostOpV2First (void*) override   { return answer ("DelegateV2First", ""); }
        AAX_Result HostOpV3First (void*) override   { return answer ("DelegateV3First", ""); }
    };

    // The host's access to an effect's private data.
    class FakePrivateDataAccess final : public AAX_IACFPrivateDataAccess, public FakeHostObject
    {
    public:
        FakePrivateDataAccess() : FakeHostObject ("PrivateDataAccess")   { offer (IID_IAAXPrivateDataAccessV1, this); }

        KESTRANE_FAKE_HOST_UNKNOWN

        IACFUnknown* unknown()      { return this; }

        AAX_Result HostOpV1First (void*) override   { return answer ("DataV1First", ""); }
        AAX_Result HostOpV1Second (void*) override  { return answer ("DataV1Second", ""); }
    };

    class TestHostProcessor : public AAX_CHostProcessor
    {
    public:
        AAX_IACFHostProcessor* primary()    { return this; }
    };

    class TestDirectData : public AAX_CEffectDirectData
    {
    public:
        // Both forwarded results are recorded. The fixed 5 lets the tests see that TimerWakeup
        // returns the override's result unchanged.
        AAX_Result TimerWakeupTyped (AAX_IPrivateDataAccess* access) override
        {
            results = { access->ForwardV1First (nullptr), access->ForwardV1Second (nullptr) };
            return 5;
        }

        std::vector<AAX_Result> results;
    };
}

TEST (HostProcessorBase, OutputBoundsAndInitialization)
{
    auto* processor = new TestHostProcessor();
    // The object is created with no reference, so the test takes the first one itself, and the
    // final Release must delete it.
    processor->primary()->AddRef();

    int64_t start = 0, end = 0;
    EXPECT_EQ (processor->primary()->InitOutputBounds (100, 200, &start, &end), 0);
    EXPECT_EQ (start, 100);
    EXPECT_EQ (end, 200);
    EXPECT_EQ (processor->GetDstEnd(), 200);
    // With a null start pointer, the call fails with -20030 and keeps the bounds stored by the
    // first call, as GetSrcStart still being 100 shows.
    EXPECT_EQ (processor->primary()->InitOutputBounds (300, 400, nullptr, &end), -20030);
    EXPECT_EQ (processor->GetSrcStart(), 100);

    EXPECT_EQ (processor->primary()->UnimplementedHookA(), -20009);
    EXPECT_EQ (processor->primary()->EmptyHookA(), 0);
    EXPECT_EQ (processor->primary()->SetLocation (42), 0);
    EXPECT_EQ (processor->GetLocation(), 42);

    // Initialize needs a host: null gives -20011.
    EXPECT_EQ (processor->primary()->Initialize (nullptr), -20011);

    FakeHostProcessorHost host;
    EXPECT_EQ (processor->primary()->Initialize (host.unknown()), 0);
    EXPECT_EQ (processor->CallDelegateV1First (nullptr), 0);
    EXPECT_TRUE (host.logContains ("DelegateV1First()"));

    void* answer = nullptr;
    // QueryInterface adds a reference to the answer it returns, so the next line releases that
    // reference to keep the count exact.
    EXPECT_EQ (processor->primary()->QueryInterface (IID_IAAXHostProcessorV2, &answer), 0);
    EXPECT_EQ (answer, static_cast<void*> (processor->primary()));
    processor->primary()->Release();

    // Released without Uninitialize: the host gets its references back.
    EXPECT_EQ (processor->primary()->Release(), 0u);
    EXPECT_EQ (host.getRefCount(), 1);
}

TEST (HostProcessorBase, DelegateUsesTheNewestVersionForTheOlderOnes)
{
    FakeHostProcessorHost host;
    host.enableInterface (IID_IAAXHostProcessorDelegateV3, false);

    {
        AAX_VHostProcessorDelegate delegate (host.unknown());
        // With version 3 off, the wrapper holds version 2 and a second reference through the same
        // interface for version 1. That is two references on top of the host's own.
        EXPECT_EQ (host.getRefCount(), 3); // version 2, and the same interface as version 1
        EXPECT_EQ (delegate.ForwardV1First (nullptr), 0);
        EXPECT_EQ (delegate.ForwardV1Second (nullptr), 0);
        EXPECT_EQ (delegate.ForwardV2 (nullptr), 0);
        // A version the host does not offer gives -20009 without a call. Only the first three
        // forwards reach the host's log.
        EXPECT_EQ (delegate.ForwardV3 (nullptr), -20009);
        EXPECT_EQ (host.countInLog ("Delegate"), 3u);
    }

    EXPECT_EQ (host.getRefCount(), 1);

    // Wrapping null must not crash. Each forward answers with its fixed result for an absent host.
    AAX_VHostProcessorDelegate none (nullptr);
    EXPECT_EQ (none.ForwardV1First (nullptr), -20004);
    EXPECT_EQ (none.ForwardV1Second (nullptr), 0);
    EXPECT_EQ (none.ForwardV2 (nullptr), -20009);
}

TEST (DirectDataBase, TimerWakeupWrapsTheHostsDataAccess)
{
    auto* directData = new TestDirectData();
    static_cast<AAX_IACFEffectDirectData*> (directData)->AddRef();

    // With no access object, the typed override still runs: its wrapper's two forwards each give
    // -20004, and the result of 5 still comes back.
    EXPECT_EQ (directData->TimerWakeup (nullptr), 5);
    EXPECT_EQ (directData->results, (std::vector<AAX_Result> { -20004, -20004 }));

    FakeHostProcessorHost host;
    FakePrivateDataAccess dataAccess;
    EXPECT_EQ (directData->Initialize (nullptr), -20011);
    EXPECT_EQ (directData->Initialize (host.unknown()), 0);
    // Once the processor has its host, the same call forwards both requests to dataAccess and each
    // returns 0.
    EXPECT_EQ (directData->TimerWakeup (dataAccess.unknown()), 5);
    EXPECT_EQ (directData->results, (std::vector<AAX_Result> { 0, 0 }));
    EXPECT_EQ (dataAccess.getRefCount(), 1); // the wrapper on the stack gave its reference back

    EXPECT_EQ (static_cast<AAX_IACFEffectDirectData*> (directData)->Release(), 0u);
}
