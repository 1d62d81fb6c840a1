/*
 * Checks the plug-in-side wrappers of host services: AAX_VController, AAX_VTransport,
 * AAX_VAutomationDelegate and AAX_VPageTable. They run against FakeHost objects whose interface
 * versions can be switched off and whose operations can be made to fail. A table of Op entries
 * drives checkForwarding. It builds a fresh host for each operation and each set of missing
 * versions, and checks three things. First, a present version receives exactly one call and its
 * result, including an injected failure, comes back unchanged. Second, an absent one gets a fixed
 * answer and no call. Third, the host has every reference back once the wrapper is gone. Further
 * tests cover payload bytes, out-values cleared when the host is absent, page-table copies and the
 * length rule for parameter identifiers.
 */
#include "AAX_Errors.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "AAX_VTransport.h"
#include "FakeHost.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kestrane::aaxtest;

namespace
{
    // One wrapper operation: how to call it, what the host's log shows when it arrives,
    // which host operation a failure is injected into, the interface it needs and its
    // answer when that interface is absent.
    template <typename Wrapper>
    struct Op
    {
        // This label follows the operation into each failure message.
        const char* name;
        std::function<AAX_Result (Wrapper&)> call;
        // The text the fake records when the call arrives. It is counted across every fake host
        // object, since the call may land on any of them.
        const char* logEntry;
        // The operation name that failOperation targets when the test checks that a host error
        // comes back unchanged.
        const char* hostOperation;
        // The interface version the operation needs. If the host configuration has it switched
        // off, the wrapper must answer with absent.
        acfIID needs;
        // The answer for a missing version. In these tables it is -20004 for first-version
        // operations and -20009 for later ones.
        AAX_Result absent;
    };

    // IIDs are compared through uidKey rather than directly. This is a linear search, which is
    // enough for lists of at most five entries.
    bool contains (const std::vector<acfIID>& ids, const acfIID& iid)
    {
        for (const auto& i : ids)
            if (uidKey (i) == uidKey (iid))
                return true;

        return false;
    }

    // Runs every operation against hosts that lack the given interface versions: a present
    // interface gets the call and its result comes back unchanged, an absent one gives the
    // fixed answer and the host sees nothing; every reference is back after destruction.
    template <typename Wrapper>
    void checkForwarding (const std::vector<Op<Wrapper>>& ops, const std::vector<std::vector<acfIID>>& hostsWithout)
    {
        for (const auto& off : hostsWithout)
        {
            for (const auto& op : ops)
            {
                FakeHost host;

                for (const auto& iid : off)
                    host.versionOff (iid);

                // The controller is made after the versions are turned off, so the wrapper
                // constructed from it sees the host as configured.
                auto& controller = host.makeController();
                // A snapshot of the host's objects, taken before the wrapper exists, so that logs
                // can be cleared and counted across all of them.
                std::vector<FakeHostObject*> fakes;

                for (auto& o : host.objects())
                    fakes.push_back (o.get());

                {
                    Wrapper wrapper (controller.unknown());

                    // Clearing after construction keeps the wrapper's own interface queries out of
                    // the count.
                    for (auto* f : fakes)
                        f->clearLog();

                    const bool present = ! contains (off, op.needs);
                    EXPECT_EQ (op.call (wrapper), present ? 0 : op.absent) << op.name;

                    size_t arrived = 0;

                    for (auto* f : fakes)
                        arrived += f->countInLog (op.logEntry);

                    // A present version must receive the call exactly once: a forward that retried
                    // or went to two objects would show 2.
                    EXPECT_EQ (arrived, present ? 1u : 0u) << op.name;

                    if (present)
                    {
                        // The failure is injected on every fake, because the operation's name
                        // alone does not say which object serves it.
                        for (auto* f : fakes)
                            f->failOperation (op.hostOperation, -20777);

                        EXPECT_EQ (op.call (wrapper), -20777) << op.name << ": host results come back unchanged";
                    }
                }

                // Checked after the wrapper's scope has closed, so the wrapper's destructor must
                // have given back every interface it queried.
                EXPECT_TRUE (host.allReferencesReturned()) << op.name << ": " << host.referenceReport();
            }
        }

        // A wrapper built from null must give the absent answer for every operation, with no host
        // at all.
        for (const auto& op : ops)
        {
            Wrapper wrapper (nullptr);
            EXPECT_EQ (op.call (wrapper), op.absent) << op.name << " on a wrapper of nothing";
        }
    }
}

TEST (HostServiceWrappers, ControllerForwardsOrAnswersAbsent)
{
    using C = AAX_VController;
    const auto v1 = IID_IAAXControllerV1, v2 = IID_IAAXControllerV2, v3 = IID_IAAXControllerV3;
    int32_t i = 0;
    int64_t l = 0;
    float f = 0;
    AAX_CTypeID t = 0;
    AAX_CBoolean b = 0;
    AAX_EStemFormat stem {};
    // The same four bytes serve both PostPacket and SendNotification, with length 4 in each call.
    const uint8_t payload[4] { 1, 2, 3, 4 };

    const std::vector<Op<C>> ops {
        { "ForwardV1First",       [&] (C& c) { return c.ForwardV1First (&t); },             "HostOp1()", "HostOp1", v1, -20004 },
        { "GetSampleRate",        [&] (C& c) { return c.GetSampleRate (&f); },              "GetSampleRate()", "GetSampleRate", v1, -20004 },
        { "GetInputStemFormat",   [&] (C& c) { return c.GetInputStemFormat (&stem); },      "GetInputStemFormat()", "GetInputStemFormat", v1, -20004 },
        { "GetOutputStemFormat",  [&] (C& c) { return c.GetOutputStemFormat (&stem); },     "GetOutputStemFormat()", "GetOutputStemFormat", v1, -20004 },
        { "ForwardV1Fifth",       [&] (C& c) { return c.ForwardV1Fifth (&i); },             "HostOp5()", "HostOp5", v1, -20004 },
        { "ForwardV1Sixth",       [&] (C& c) { return c.ForwardV1Sixth (&i); },             "HostOp6()", "HostOp6", v1, -20004 },
        { "ForwardV1Seventh",     [&] (C& c) { return c.ForwardV1Seventh (&i); },           "HostOp7()", "HostOp7", v1, -20004 },
        { "SetSignalLatency",     [&] (C& c) { return c.SetSignalLatency (64); },           "SetSignalLatency(64)", "SetSignalLatency", v1, -20004 },
        { "ForwardV1Ninth",       [&] (C& c) { return c.ForwardV1Ninth (9); },              "HostOp9(9)", "HostOp9", v1, -20004 },
        { "PostPacket",           [&] (C& c) { return c.PostPacket (3, payload, 4); },      "PostPacket(3,4)", "PostPacket", v1, -20004 },
        { "SendNotification",     [&] (C& c) { return c.SendNotification (0x41424344); },   "SendNotification(1094861636,null,0)", "SendNotification", v2, -20009 },
        { "SendNotificationData", [&] (C& c) { return c.SendNotification (7, payload, 4); }, "SendNotification(7,ptr,4)", "SendNotification", v2, -20009 },
        { "ForwardV1Eleventh",    [&] (C& c) { return c.ForwardV1Eleventh (5, &f); },       "HostOp11(5)", "HostOp11", v1, -20004 },
        { "ForwardV1Twelfth",     [&] (C& c) { return c.ForwardV1Twelfth (5, &f); },        "HostOp12(5)", "HostOp12", v1, -20004 },
        { "ForwardV1Thirteenth",  [&] (C& c) { return c.ForwardV1Thirteenth (5); },         "HostOp13(5)", "HostOp13", v1, -20004 },
        { "ForwardV1Sixteenth",   [&] (C& c) { return c.ForwardV1Sixteenth (&i); },         "HostOp16()", "HostOp16", v1, -20004 },
        { "ForwardV1Fourteenth",  [&] (C& c) { return c.ForwardV1Fourteenth (&i); },        "HostOp14()", "HostOp14", v1, -20004 },
        { "ForwardV1Fifteenth",   [&] (C& c) { return c.ForwardV1Fifteenth (&i); },         "HostOp15()", "HostOp15", v1, -20004 },
        { "ForwardV1Seventeenth", [&] (C& c) { return c.ForwardV1Seventeenth (&f); },       "HostOp17()", "HostOp17", v1, -20004 },
        { "ForwardV2Second",      [&] (C& c) { return c.ForwardV2Second (&i); },            "HostV2Op2()", "HostV2Op2", v2, -20009 },
        { "ForwardV2Third",       [&] (C& c) { return c.ForwardV2Third (&l, 2); },          "HostV2Op3(2)", "HostV2Op3", v2, -20009 },
        { "ForwardV2Fourth",      [&] (C& c) { return c.ForwardV2Fourth (&i); },            "HostV2Op4()", "HostV2Op4", v2, -20009 },
        { "ForwardV3First",       [&] (C& c) { return c.ForwardV3First (&i); },             "HostV3Op1()", "HostV3Op1", v3, -20009 },
        { "GetIsAudioSuite",      [&] (C& c) { return c.GetIsAudioSuite (&b); },            "GetIsAudioSuite()", "GetIsAudioSuite", v3, -20009 },
    };

    // Four hosts: all versions, no version 3, only version 1, and none. For example,
    // ForwardV2Third needs version 2, so it gives 0 on the first two hosts and -20009 on the last
    // two.
    checkForwarding<C> (ops, { {}, { v3 }, { v2, v3 }, { v1, v2, v3 } });
}

TEST (HostServiceWrappers, ControllerPassesPayloadsAndClearsTheAbsentLocation)
{
    FakeHost host;
    auto& controller = host.makeController();

    {
        AAX_VController wrapper (controller.unknown());
        const float value = 0.25f;
        // The field index and the bytes of value, with their size, must reach the fake
        // controller's packet record unaltered.
        EXPECT_EQ (wrapper.PostPacket (3, &value, sizeof (value)), 0);
        ASSERT_EQ (controller.packets.size(), 1u);
        EXPECT_EQ (controller.packets[0].fieldIndex, 3u);
        EXPECT_EQ (controller.packets[0].payload, std::vector<uint8_t> ({ 0x00, 0x00, 0x80, 0x3E }));

        AAX_CSampleRate rate = 0;
        EXPECT_EQ (wrapper.GetSampleRate (&rate), 0);
        // The fake controller answers 48000, and the wrapper passes that rate through as it is.
        EXPECT_EQ (rate, 48000.0f);
    }

    AAX_VController absent (nullptr);
    int64_t location = 1234;
    // Besides answering -20009, the absent wrapper sets the out location to 0, so the caller never
    // keeps the 1234 that was there before.
    EXPECT_EQ (absent.ForwardV2Third (&location, 0), -20009);
    EXPECT_EQ (location, 0);
    // With no host, the page-table copies return null rather than a wrapper around nothing.
    EXPECT_EQ (absent.CopyPageTable1 (1, 2, 3, 4, 5), nullptr);
    EXPECT_EQ (absent.CopyPageTable4 (nullptr, 1, nullptr, 2, 3), nullptr);
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (HostServiceWrappers, ControllerCopiesPageTables)
{
    // The address of a serves only as a non-null pointer argument. The log shows it as "ptr".
    const int a = 0;

    // One page-table copy: how to call it, the host operation it maps to, the log entry with its
    // arguments, and the page-table controller version it needs.
    struct Copy
    {
        const char* name;
        std::function<AAX_IPageTable* (AAX_VController&)> call;
        const char* hostOperation;
        const char* logEntry;
        acfIID needs;
    };

    const std::vector<Copy> copies {
        { "CopyPageTable1", [] (AAX_VController& c) { return c.CopyPageTable1 (1, 2, 3, 4, 5); },        "CopyTable1", "CopyTable1(1,2,3,4,5,ptr)", IID_IAAXPageTableControllerV1 },
        { "CopyPageTable2", [&] (AAX_VController& c) { return c.CopyPageTable2 (&a, nullptr, 3, 4); },   "CopyTable2", "CopyTable2(ptr,null,3,4,ptr)", IID_IAAXPageTableControllerV1 },
        { "CopyPageTable3", [&] (AAX_VController& c) { return c.CopyPageTable3 (&a, 2, 3, 4, 5, 6, 7); }, "CopyTable3", "CopyTable3(ptr,2,3,4,5,6,7,ptr)", IID_IAAXPageTableControllerV2 },
        { "CopyPageTable4", [&] (AAX_VController& c) { return c.CopyPageTable4 (&a, 2, &a, 4, 5); },      "CopyTable4", "CopyTable4(ptr,2,ptr,4,5,ptr)", IID_IAAXPageTableControllerV2 },
    };

    for (const auto& copy : copies)
    {
        // Filled by the host: a page-table wrapper that reaches the new host object.
        {
            FakeHost host;
            auto& controller = host.makeController();

            {
                AAX_VController wrapper (controller.unknown());
                // The unique_ptr owns the returned page-table wrapper, so its destruction at the
                // end of this block releases the host's page table before the reference check.
                std::unique_ptr<AAX_IPageTable> table (copy.call (wrapper));
                ASSERT_NE (table, nullptr) << copy.name;
                EXPECT_TRUE (controller.logContains (copy.logEntry)) << copy.name;

                auto pages = host.objectsOfType<FakePageTable>();
                ASSERT_EQ (pages.size(), 1u);
                // A forward through the new wrapper must reach the single FakePageTable the host
                // created for this copy.
                EXPECT_EQ (table->ForwardV2Eighth (8), 0);
                EXPECT_TRUE (pages[0]->logContains ("HostV2Op8(8)"));
            }

            EXPECT_TRUE (host.allReferencesReturned()) << copy.name << ": " << host.referenceReport();
        }

        // The host refuses: no wrapper, and the new object is released.
        {
            FakeHost host;
            auto& controller = host.makeController();
            // The host creates the page table but refuses the copy. The wrapper must return null
            // and release that object, which is still listed below but holds no extra reference.
            controller.failOperation (copy.hostOperation, -20012);

            {
                AAX_VController wrapper (controller.unknown());
                EXPECT_EQ (copy.call (wrapper), nullptr) << copy.name;
            }

            EXPECT_EQ (host.objectsOfType<FakePageTable>().size(), 1u);
            EXPECT_TRUE (host.allReferencesReturned()) << copy.name << ": " << host.referenceReport();
        }

        // No component factory: the host is still asked, with no object, and nothing comes back.
        {
            FakeHost host;
            auto& controller = host.makeController();
            controller.enableInterface (IID_IACFComponentFactory, false);

            {
                AAX_VController wrapper (controller.unknown());
                EXPECT_EQ (copy.call (wrapper), nullptr) << copy.name;
                std::string expected (copy.logEntry);
                // The last "ptr" in the entry is the object handed to the host. Without a
                // component factory, no object is made, and the host sees null there.
                expected.replace (expected.rfind ("ptr"), 3, "null");
                EXPECT_TRUE (controller.logContains (expected)) << copy.name;
            }

            EXPECT_TRUE (host.objectsOfType<FakePageTable>().empty());
            EXPECT_TRUE (host.allReferencesReturned()) << copy.name << ": " << host.referenceReport();
        }

        // Without the page-table controller version the copy needs, the host is not asked.
        {
            FakeHost host;
            // The version is turned off before the controller is made. The copy then returns null
            // without asking the host, and no page table is created.
            host.versionOff (copy.needs);
            auto& controller = host.makeController();

            {
                AAX_VController wrapper (controller.unknown());
                EXPECT_EQ (copy.call (wrapper), nullptr) << copy.name;
                EXPECT_EQ (controller.countInLog (copy.hostOperation), 0u) << copy.name;
            }

            EXPECT_TRUE (host.objectsOfType<FakePageTable>().empty());
            EXPECT_TRUE (host.allReferencesReturned()) << copy.name << ": " << host.referenceReport();
        }
    }

    // A factory query that fails but still hands back a factory: the wrapper drops it.
    FakeHost host;
    auto& controller = host.makeController();
    // The query reports failure but still hands out a factory. The wrapper must not use it, so the
    // host is asked with null, and the returned reference must still be released.
    controller.failQueryButAnswer (IID_IACFComponentFactory, ACF_RESULT_NO_INTERFACE);

    {
        AAX_VController wrapper (controller.unknown());
        EXPECT_EQ (wrapper.CopyPageTable1 (1, 2, 3, 4, 5), nullptr);
        EXPECT_TRUE (controller.logContains ("CopyTable1(1,2,3,4,5,null)"));
    }

    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (HostServiceWrappers, TransportForwardsOrAnswersAbsent)
{
    using T = AAX_VTransport;
    double d = 0;
    int32_t i = 0, j = 0;
    int64_t l = 0, m = 0;
    bool b = false;
    AAX_EFrameRate rate {};

    const std::vector<Op<T>> ops {
        { "GetCurrentTempo",            [&] (T& t) { return t.GetCurrentTempo (&d); },                        "GetCurrentTempo()", "GetCurrentTempo", IID_IAAXTransportV1, -20004 },
        { "GetCurrentMeter",            [&] (T& t) { return t.GetCurrentMeter (&i, &j); },                    "GetCurrentMeter()", "GetCurrentMeter", IID_IAAXTransportV1, -20004 },
        { "IsTransportPlaying",         [&] (T& t) { return t.IsTransportPlaying (&b); },                     "IsTransportPlaying()", "IsTransportPlaying", IID_IAAXTransportV1, -20004 },
        { "GetCurrentTickPosition",     [&] (T& t) { return t.GetCurrentTickPosition (&l); },                 "GetCurrentTickPosition()", "GetCurrentTickPosition", IID_IAAXTransportV1, -20004 },
        { "GetCurrentLoopPosition",     [&] (T& t) { return t.GetCurrentLoopPosition (&b, &l, &m); },         "GetCurrentLoopPosition()", "GetCurrentLoopPosition", IID_IAAXTransportV1, -20004 },
        { "GetCurrentNativeSampleLocation", [&] (T& t) { return t.GetCurrentNativeSampleLocation (&l); },     "GetCurrentNativeSampleLocation()", "GetCurrentNativeSampleLocation", IID_IAAXTransportV1, -20004 },
        { "GetCustomTickPosition",      [&] (T& t) { return t.GetCustomTickPosition (&l, 480); },             "GetCustomTickPosition(480)", "GetCustomTickPosition", IID_IAAXTransportV1, -20004 },
        { "GetBarBeatPosition",         [&] (T& t) { return t.GetBarBeatPosition (&i, &j, &l, 512); },        "GetBarBeatPosition(512)", "GetBarBeatPosition", IID_IAAXTransportV1, -20004 },
        { "ForwardV1Ninth",             [&] (T& t) { return t.ForwardV1Ninth (&i); },                         "HostOp9()", "HostOp9", IID_IAAXTransportV1, -20004 },
        { "ForwardV1Tenth",             [&] (T& t) { return t.ForwardV1Tenth (&i); },                         "HostOp10()", "HostOp10", IID_IAAXTransportV1, -20004 },
        { "GetTimelineSelectionStart",  [&] (T& t) { return t.GetTimelineSelectionStartPosition (&l); },      "GetTimelineSelectionStartPosition()", "GetTimelineSelectionStartPosition", IID_IAAXTransportV2, -20009 },
        { "GetTimeCodeInfo",            [&] (T& t) { return t.GetTimeCodeInfo (&rate, &i); },                 "GetTimeCodeInfo()", "GetTimeCodeInfo", IID_IAAXTransportV2, -20009 },
        { "ForwardV2Third",             [&] (T& t) { return t.ForwardV2Third (&l); },                         "HostV2Op3()", "HostV2Op3", IID_IAAXTransportV2, -20009 },
        { "ForwardV2Fourth",            [&] (T& t) { return t.ForwardV2Fourth (&l); },                        "HostV2Op4()", "HostV2Op4", IID_IAAXTransportV2, -20009 },
        { "QueryHighResolutionTimeCode", [&] (T& t) { return t.QueryHighResolutionTimeCode (&rate, &l); },   "GetHDTimeCodeInfo()", "GetHDTimeCodeInfo", IID_IAAXTransportV3, -20009 },
        { "ForwardAuxFirst",            [&] (T& t) { return t.ForwardAuxFirst (&l); },                        "HostAuxOp1()", "HostAuxOp1", IID_IAAXTransportAux, -20009 },
        { "ForwardAuxSecond",           [&] (T& t) { return t.ForwardAuxSecond (&l); },                       "HostAuxOp2()", "HostAuxOp2", IID_IAAXTransportAux, -20009 },
        { "ForwardV4First",             [&] (T& t) { return t.ForwardV4First (&b); },                         "HostV4Op1()", "HostV4Op1", IID_IAAXTransportV4, -20009 },
        { "ForwardV5First",             [&] (T& t) { return t.ForwardV5First (&b); },                         "HostV5Op1()", "HostV5Op1", IID_IAAXTransportV5, -20009 },
    };

    // Three hosts: all versions; version 1 only; and versions 2 and 4 with the auxiliary
    // interface. The last shows that later versions answer even when version 1 is missing.
    checkForwarding<T> (ops, {
        {},
        { IID_IAAXTransportV2, IID_IAAXTransportV3, IID_IAAXTransportV4, IID_IAAXTransportV5, IID_IAAXTransportAux },
        { IID_IAAXTransportV1, IID_IAAXTransportV3, IID_IAAXTransportV5 },
    });
}

TEST (HostServiceWrappers, TransportHandsBackTheHostsValues)
{
    FakeHost host;
    auto& controller = host.makeController();
    auto* transport = host.objectsOfType<FakeTransport>().front();
    transport->bpm = 133.5;

    {
        // A const wrapper used through a const AAX_ITransport reference shows that these queries
        // can be called on const objects.
        const AAX_VTransport wrapper (controller.unknown());
        const AAX_ITransport& queries = wrapper;
        double bpm = 0;
        int32_t num = 4, den = 4;
        bool playing = false;
        EXPECT_EQ (queries.GetCurrentTempo (&bpm), 0);
        EXPECT_EQ (queries.GetCurrentMeter (&num, &den), 0);
        EXPECT_EQ (queries.IsTransportPlaying (&playing), 0);
        EXPECT_EQ (bpm, 133.5);
        // The fake reports a 3/8 meter, which must replace the 4/4 the test set beforehand, so the
        // out-values are really written.
        EXPECT_EQ (num, 3);
        EXPECT_EQ (den, 8);
        EXPECT_TRUE (playing);
    }

    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (HostServiceWrappers, AutomationDelegateForwardsOrAnswersAbsent)
{
    using A = AAX_VAutomationDelegate;
    AAX_CBoolean touched = 0;
    const auto d = IID_IAAXAutomationDelegateV1;

    const std::vector<Op<A>> ops {
        { "RegisterParameter",   [] (A& a) { return a.RegisterParameter ("gain"); },            "RegisterParameter(gain)", "RegisterParameter", d, -20004 },
        { "UnregisterParameter", [] (A& a) { return a.UnregisterParameter ("gain"); },          "UnregisterParameter(gain)", "UnregisterParameter", d, -20004 },
        { "PostSetValueRequest", [] (A& a) { return a.PostSetValueRequest ("gain", 0.5); },     "PostSetValueRequest(gain)", "PostSetValueRequest", d, -20004 },
        { "PostCurrentValue",    [] (A& a) { return a.PostCurrentValue ("gain", 0.5); },        "PostCurrentValue(gain)", "PostCurrentValue", d, -20004 },
        { "PostTouchRequest",    [] (A& a) { return a.PostTouchRequest ("gain"); },             "PostTouchRequest(gain)", "PostTouchRequest", d, -20004 },
        { "PostReleaseRequest",  [] (A& a) { return a.PostReleaseRequest ("gain"); },           "PostReleaseRequest(gain)", "PostReleaseRequest", d, -20004 },
        { "ForwardV1Seventh",    [&] (A& a) { return a.ForwardV1Seventh ("gain", &touched); },  "HostOp7(gain)", "HostOp7", d, -20004 },
        { "ParameterNameChanged", [] (A& a) { return a.ParameterNameChanged ("gain"); },        "SendNotification(1096314990,ptr,5)", "SendNotification", IID_IAAXControllerV2, -20009 },
    };

    // ParameterNameChanged goes through the controller's version 2 as a notification, not through
    // the automation delegate. That is why the hosts switch the two off separately and together.
    checkForwarding<A> (ops, { {}, { d }, { IID_IAAXControllerV2 }, { d, IID_IAAXControllerV2 } });
}

TEST (HostServiceWrappers, ParameterNameChangedSendsTheTerminatedIdentifier)
{
    FakeHost host;
    auto& controller = host.makeController();

    {
        AAX_VAutomationDelegate wrapper (controller.unknown());
        // A 31-character identifier is the longest accepted. With its terminating zero it arrives
        // as a 32-byte payload.
        const std::string longest (31, 'p');

        EXPECT_EQ (wrapper.ParameterNameChanged (longest.c_str()), 0);
        ASSERT_EQ (controller.notificationPayload.size(), 32u);
        EXPECT_EQ (controller.notificationPayload.back(), 0);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (controller.notificationPayload.data())), longest);

        // Refused before the host is asked.
        controller.clearLog();
        // At 32 characters the identifier no longer fits in 32 bytes with its zero. It is refused
        // with -20001, as are an empty identifier and null, and none of them reach the host.
        const char tooLong[33] = "pppppppppppppppppppppppppppppppp"; // 32 characters, the zero is byte 33
        EXPECT_EQ (wrapper.ParameterNameChanged (tooLong), -20001);
        EXPECT_EQ (wrapper.ParameterNameChanged (""), -20001);
        EXPECT_EQ (wrapper.ParameterNameChanged (nullptr), -20001);
        EXPECT_EQ (controller.countInLog ("SendNotification"), 0u);
    }

    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (HostServiceWrappers, PageTableForwardsOrAnswersUnimplemented)
{
    using P = AAX_VPageTable;
    // Seventeen forwards: the first nine use version 1 and the other eight use version 2. The
    // order is what the loop below relies on to work out each name and argument.
    std::vector<std::function<AAX_Result (P&)>> calls {
        [] (P& p) { return p.ForwardV1First (1); },   [] (P& p) { return p.ForwardV1Second (2); }, [] (P& p) { return p.ForwardV1Third (3); },
        [] (P& p) { return p.ForwardV1Fourth (4); },  [] (P& p) { return p.ForwardV1Fifth (5); },  [] (P& p) { return p.ForwardV1Sixth (6); },
        [] (P& p) { return p.ForwardV1Seventh (7); }, [] (P& p) { return p.ForwardV1Eighth (8); }, [] (P& p) { return p.ForwardV1Ninth (9); },
        [] (P& p) { return p.ForwardV2First (1); },   [] (P& p) { return p.ForwardV2Second (2); }, [] (P& p) { return p.ForwardV2Third (3); },
        [] (P& p) { return p.ForwardV2Fourth (4); },  [] (P& p) { return p.ForwardV2Fifth (5); },  [] (P& p) { return p.ForwardV2Sixth (6); },
        [] (P& p) { return p.ForwardV2Seventh (7); }, [] (P& p) { return p.ForwardV2Eighth (8); },
    };

    struct Versions { bool v1, v2; };

    // Three page tables: both versions, version 1 only, and neither.
    for (const Versions versions : { Versions { true, true }, Versions { true, false }, Versions { false, false } })
    {
        FakePageTable page;
        page.enableInterface (IID_IAAXPageTableV1, versions.v1);
        page.enableInterface (IID_IAAXPageTableV2, versions.v2);

        {
            P wrapper (&page);

            for (size_t n = 0; n < calls.size(); ++n)
            {
                const bool isV1 = n < 9;
                // Index n maps to the argument and operation number. For n from 0 to 8, the
                // argument is n + 1. For n from 9 to 16, it is n - 8. For example, n = 9 gives
                // HostV2Op1 with argument 1.
                const int argument = (int) (isV1 ? n + 1 : n - 8);
                const std::string hostOperation = (isV1 ? "HostOp" : "HostV2Op") + std::to_string (argument);
                const bool present = isV1 ? versions.v1 : versions.v2;

                page.clearLog();
                // A page table without the version answers -20009, and in neither case the -20004
                // that other wrappers give for first-version operations.
                EXPECT_EQ (calls[n] (wrapper), present ? 0 : -20009) << hostOperation;
                EXPECT_EQ (page.logContains (hostOperation + "(" + std::to_string (argument) + ")"), present) << hostOperation;

                if (present)
                {
                    // The injected failure targets only this operation's name, so later operations
                    // in the loop are unaffected.
                    page.failOperation (hostOperation, -20777);
                    EXPECT_EQ (calls[n] (wrapper), -20777) << hostOperation;
                }
            }
        }

        // After the wrapper is destroyed, only the page table's own reference remains.
        EXPECT_EQ (page.getRefCount(), 1);
    }

    P empty (nullptr);

    // A wrapper built from null answers -20009 for every forward.
    for (auto& call : calls)
        EXPECT_EQ (call (empty), -20009);
}
