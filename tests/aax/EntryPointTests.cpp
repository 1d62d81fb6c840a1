/*
 * Loads the test module once per process through AAXModuleLoader and drives its exported entry
 * points against a FakeHost. The shared TestModule also looks up two hooks with dlsym: setMode,
 * which chooses how the module's plug-in registration behaves, and createObject, which makes a
 * live object that counts against unloading. Each test's SetUp resets the mode to 0. Its TearDown
 * shuts the module down, so host services made from one test's FakeHost do not outlive it, and
 * then checks that this host got every reference back.
 */
#include "AAXModuleLoader.h"
#include "AAX_Errors.h"
#include "FakeHost.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace kestrane::aaxtest;

namespace
{
    // The test module, loaded once, with its seven exports and two test hooks.
    struct TestModule : AAXModuleLoader
    {
        // KESTRANE_AAX_TEST_MODULE is handed to the loader as the module to open. If opening
        // fails, both hook pointers stay null.
        TestModule() : AAXModuleLoader (KESTRANE_AAX_TEST_MODULE)
        {
            // On a failed load, getError keeps the reason, and SetUp reports it through its
            // assertion.
            if (getHandle() == nullptr)
                return;

            setMode = reinterpret_cast<void (*) (int)> (dlsym (getHandle(), "KestraneStandInSetMode"));
            createObject = reinterpret_cast<IACFUnknown* (*)()> (dlsym (getHandle(), "KestraneStandInCreateObject"));
        }

        void (*setMode) (int) = nullptr;
        IACFUnknown* (*createObject)() = nullptr;
    };

    // A function-local static, so the module is opened on first use and shared by every test in
    // the process. Its state carries over from test to test, which is why SetUp and TearDown reset
    // it.
    TestModule& module()
    {
        static TestModule m;
        return m;
    }

    class EntryPoints : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (module().isLoaded()) << module().getError();
            m = &module();
            // Mode 0 is the plain registration of the "success" case in RegistrationResultTable,
            // so each test starts from it.
            m->setMode (0);
        }

        void TearDown() override
        {
            // Shutdown drops any host services the module still holds from this test's host, so
            // the reference check on the next line can pass.
            m->shutdown (nullptr);
            EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
        }

        std::vector<CapturedTrace>& traces()    { return host.hostServices().traces; }

        TestModule* m = nullptr;
        FakeHost host;
    };
}

TEST_F (EntryPoints, SevenUnmangledExports)
{
    for (const char* name : { "ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory", "ACFCanUnloadNow",
                              "ACFStartup", "ACFShutdown", "ACFGetSDKVersion" })
        EXPECT_NE (dlsym (m->getHandle(), name), nullptr) << name;

    // A name missing from the export table also gives null from dlsym, so this passes both when
    // the symbol is absent and when it is not exported.
    EXPECT_EQ (dlsym (m->getHandle(), "AAXRegisterPlugin"), nullptr); // the library itself stays hidden
}

TEST_F (EntryPoints, VersionClassFactoryAndComponentQueries)
{
    acfUInt64 version = 0;
    EXPECT_EQ (m->getSDKVersion (&version), 0);
    // getSDKVersion writes a fixed value, and only when the out pointer is not null; with null it
    // returns -20004 instead.
    EXPECT_EQ (version, 0x0000020801345980ull);
    EXPECT_EQ (m->getSDKVersion (nullptr), -20004);

    // Starting from a non-null value shows that getClassFactory writes null into the out pointer
    // as well as failing with -20009.
    void* factory = reinterpret_cast<void*> (0x1);
    EXPECT_EQ (m->getClassFactory (nullptr, IID_IACFUnknown, IID_IACFUnknown, &factory), -20009);
    EXPECT_EQ (factory, nullptr);
    EXPECT_EQ (m->getClassFactory (nullptr, IID_IACFUnknown, IID_IACFUnknown, nullptr), -20009);

    auto* component = reinterpret_cast<IACFComponentDefinition*> (0x1);
    // registerComponent succeeds with no component and nulls the out pointer. It needs the out
    // pointer, or it gives -20004.
    EXPECT_EQ (m->registerComponent (nullptr, 0, &component), 0);
    EXPECT_EQ (component, nullptr);
    EXPECT_EQ (m->registerComponent (nullptr, 0, nullptr), -20004);
}

TEST_F (EntryPoints, StartUpAndShutDownTable)
{
    // No host services yet: start-up with null keeps it so, and nothing is traced.
    EXPECT_EQ (m->startup (nullptr), 0);
    // In mode 1 the description step fails with -20004. Without host services, the failure cannot
    // be traced, so the trace list stays empty.
    m->setMode (1);
    IACFPluginDefinition* out = nullptr;
    EXPECT_EQ (m->registerPlugin (host.unknown(), &out), -20004);
    EXPECT_TRUE (traces().empty());

    // Two start-ups with a host make one host-services object.
    host.factory().clearLog();
    EXPECT_EQ (m->startup (host.unknown()), 0);
    EXPECT_EQ (m->startup (host.unknown()), 0);
    EXPECT_EQ (host.factory().countInLog ("CreateComponent"), 3u); // versions 1, 2 and 3, once
    // The host's own reference plus the three the module holds. Start-up with null drops the count
    // back to 1.
    EXPECT_EQ (host.hostServices().getRefCount(), 4);

    // Start-up with null deletes it again.
    EXPECT_EQ (m->startup (nullptr), 0);
    EXPECT_EQ (host.hostServices().getRefCount(), 1);
    EXPECT_EQ (m->registerPlugin (host.unknown(), &out), -20004);
    EXPECT_TRUE (traces().empty());

    EXPECT_EQ (m->startup (host.unknown()), 0);
    // Shutting down twice is allowed, and the second call finds nothing left to release.
    EXPECT_EQ (m->shutdown (nullptr), 0);
    EXPECT_EQ (m->shutdown (nullptr), 0);
    EXPECT_EQ (host.hostServices().getRefCount(), 1);
}

TEST_F (EntryPoints, StartUpWithANullFactoryFailsCleanly)
{
    FakeHost brokenHost;
    // The host answers null when asked for its component factory, so start-up cannot build host
    // services. It must fail and give back whatever it took from this host.
    brokenHost.answerNullFor (IID_IACFComponentFactory);
    EXPECT_EQ (m->startup (brokenHost.unknown()), (ACFRESULT) 0x8000FFFF);
    EXPECT_TRUE (brokenHost.allReferencesReturned()) << brokenHost.referenceReport();

    // The module is still without host services: a real start-up works afterwards.
    EXPECT_EQ (m->startup (host.unknown()), 0);
    // The earlier failure left nothing half built: this start-up holds the usual three references
    // on top of the host's own.
    EXPECT_EQ (host.hostServices().getRefCount(), 4);
}

TEST_F (EntryPoints, UnloadCountFollowsLiveObjects)
{
    EXPECT_EQ (m->canUnloadNow (nullptr), 0);

    IACFPluginDefinition* out = nullptr;
    // A registration in mode 0 hands out the collection. Releasing it brings the count back to 0,
    // so it does not stay live.
    EXPECT_EQ (m->registerPlugin (host.unknown(), &out), 0);
    out->Release();
    EXPECT_EQ (m->canUnloadNow (nullptr), 0);

    // Each object made by the hook raises canUnloadNow's result by one, and each release lowers
    // it. For example, two live objects give 2, and 0 after both are released.
    auto* first = m->createObject();
    EXPECT_EQ (m->canUnloadNow (nullptr), 1);
    auto* second = m->createObject();
    EXPECT_EQ (m->canUnloadNow (nullptr), 2);
    first->Release();
    second->Release();
    EXPECT_EQ (m->canUnloadNow (nullptr), 0);
}

TEST_F (EntryPoints, RegistrationResultTable)
{
    const std::string caught = "AAXRegisterPlugin exception caught: ";
    // The sentinel must survive untouched in the cases that fail before the out pointer is
    // written.
    auto* const sentinel = reinterpret_cast<IACFPluginDefinition*> (0x5);

    // One registration scenario: the mode, three host faults (IACFPluginDefinition versioned off,
    // a null component factory, the collection class refused), the expected result, what out must
    // hold afterwards, and the exact traces in order.
    struct Case
    {
        const char* name;
        int mode;
        bool definitionOff, nullFactory;
        ACFRESULT result;
        bool outIsSentinel, outIsNull;
        std::vector<CapturedTrace> traces;
        bool collectionRefused = false;
    };

    const std::vector<Case> cases {
        { "success", 0, false, false, 0, false, false, {} },
        { "description fails", 1, false, false, -20004, true, false,
          { { 0x04000000, "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)" },
            { 0x08000000, caught + "AAX_ERROR_NULL_OBJECT (-20004)" } } },
        { "final query fails", 0, true, false, -20004, false, true,
          { { 0x04000000, "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)" },
            { 0x08000000, caught + "AAX_ERROR_NULL_OBJECT (-20004)" } } },
        { "std::exception", 2, false, false, -20042, true, false, { { 0x08000000, caught + "stand-in failure" } } },
        { "library exception", 4, false, false, -20042, true, false, { { 0x08000000, caught + "stand-in any func:describe line:7" } } },
        { "unknown exception", 3, false, false, -20042, true, false, { { 0x08000000, caught + "unknown" } } },
        { "null factory", 0, false, true, -20042, true, false, { { 0x08000000, caught + "unknown" } } },
        { "collection class refused", 0, false, false, -20004, false, true,
          { { 0x04000000, "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)" },
            { 0x08000000, caught + "AAX_ERROR_NULL_OBJECT (-20004)" } }, true },
    };

    // Each case gets its own host and start-up, so the traces and references of one case never mix
    // with another's.
    for (const auto& c : cases)
    {
        FakeHost caseHost;
        ASSERT_EQ (m->startup (caseHost.unknown()), 0);

        if (c.definitionOff)
            caseHost.versionOff (IID_IACFPluginDefinition);

        if (c.nullFactory)
            caseHost.answerNullFor (IID_IACFComponentFactory);

        if (c.collectionRefused)
            caseHost.refuseClass (AAXCompID_AAXCollection);

        m->setMode (c.mode);
        IACFPluginDefinition* out = sentinel;
        EXPECT_EQ (m->registerPlugin (caseHost.unknown(), &out), c.result) << c.name;

        // Out is checked three ways: left as the sentinel, nulled, or on success pointing at the
        // one FakeCollection the host created, which must have received the effect.
        if (c.outIsSentinel)
            EXPECT_EQ (out, sentinel) << c.name;
        else if (c.outIsNull)
            EXPECT_EQ (out, nullptr) << c.name;
        else
        {
            auto collections = caseHost.objectsOfType<FakeCollection>();
            ASSERT_EQ (collections.size(), 1u) << c.name;
            EXPECT_EQ (out, static_cast<IACFPluginDefinition*> (collections[0])) << c.name;
            EXPECT_TRUE (collections[0]->logContains ("AddEffect(audio.orvale.kestrane,descriptor)")) << c.name;
            EXPECT_EQ (collections[0]->getRefCount(), 2) << c.name; // the host's own and the one it received
            out->Release();
        }

        const auto& got = caseHost.hostServices().traces;
        // The sizes must match before the loop indexes both vectors. ASSERT ends this test rather
        // than reading past the expected list.
        ASSERT_EQ (got.size(), c.traces.size()) << c.name;

        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ (got[i].priority, c.traces[i].priority) << c.name;
            EXPECT_EQ (got[i].text, c.traces[i].text) << c.name;
        }

        // Shutting down inside the loop releases this case's host services before caseHost is
        // destroyed at the end of the iteration.
        EXPECT_EQ (m->shutdown (nullptr), 0);
        EXPECT_TRUE (caseHost.allReferencesReturned()) << c.name << ": " << caseHost.referenceReport();
    }
}
