/*
 * Checks how result codes are named and turned into exception texts, and how traces and assertions
 * travel from the module to a fake host. Most tests start the module with AAXStartup against a
 * FakeHost and read what the host captured. After shutdown they require every reference the host
 * handed out to have come back. Other tests build host-service wrappers directly over hosts with
 * interface versions switched off or a broken component factory, and check the fixed result each
 * call then answers.
 */
#include "AAX_Assert.h"
#include "AAX_CheckedResult.h"
#include "AAX_Errors.h"
#include "AAX_Exception.h"
#include "AAX_Init.h"
#include "AAX_VHostServices.h"
#include "FakeHost.h"

#include <gtest/gtest.h>

using namespace kestrane::aaxtest;

namespace
{
    // A module started against a fake host, so that traces and assertions are captured.
    class StartedModule : public ::testing::Test
    {
    protected:
        // ASSERT inside SetUp aborts the test when startup fails, so no test body runs against a
        // module that never reached the host.
        void SetUp() override       { ASSERT_EQ (AAXStartup (host.unknown()), 0); }
        // Shutdown must come before the reference check, since the module holds its host
        // references until then; the report names whatever is still held.
        void TearDown() override    { AAXShutdown (nullptr); EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport(); }

        std::vector<CapturedTrace>& traces()    { return host.hostServices().traces; }

        FakeHost host;
    };
}

TEST (ResultName, NamesCodesAndRanges)
{
    // The table covers named codes, the gaps between them, both edges of the plug-in range
    // -20600..-21000 and codes outside every range. For example, -20029 sits between two named
    // codes yet has no name, and -21001 lies just past the plug-in range.
    const std::vector<std::pair<AAX_Result, std::string>> table {
        { 0, "AAX_SUCCESS" },
        { -20001, "AAX_ERROR_INVALID_PARAMETER_ID" },
        { -20022, "AAX_RESULT_PACKET_STREAM_NOT_EMPTY" },
        { -20028, "AAX_RESULT_NEW_PACKET_POSTED" },
        { -20029, "<unknown error code>" },
        { -20030, "AAX_ERROR_PLUGIN_NULL_PARAMETER" },
        { -20046, "AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW" },
        { -20047, "<unknown error code>" },
        { -20599, "<unknown error code>" },
        { -20600, "plug-in defined error" },
        { -20700, "plug-in defined error" },
        { -21000, "plug-in defined error" },
        { -21001, "<unknown error code>" },
        { 1, "<unknown error code>" },
        { -333, "<unknown error code>" },
        { -20051, "<unknown error code>" },
        { (AAX_Result) 0x8000FFFF, "<unknown error code>" },
        { (AAX_Result) 0x7FFFFFFF, "<unknown error code>" },
        { (AAX_Result) 0x80000000, "<unknown error code>" },
    };

    for (const auto& [code, name] : table)
        EXPECT_EQ (AAX::ResultName (code), name) << code;
}

TEST (Exceptions, WhatTexts)
{
    // What() joins the result's name with its number in parentheses.
    EXPECT_EQ (AAX::Exception::ResultError (-20004).What(), "AAX_ERROR_NULL_OBJECT (-20004)");
    EXPECT_EQ (AAX::Exception::ResultError (-20700).What(), "plug-in defined error (-20700)");
    EXPECT_EQ (AAX::Exception::ResultError (5).What(), "<unknown error code> (5)");
    // With an empty function text, the "func:" part is left out altogether.
    EXPECT_EQ (AAX::Exception::Any ("d", "", "7").What(), "d line:7");
    EXPECT_EQ (AAX::Exception::Any ("X", "f", "12").What(), "X func:f line:12");

    // A copy must keep both the text and the result code.
    const AAX::Exception::ResultError original (-20009);
    const AAX::Exception::ResultError copy (original);
    EXPECT_EQ (copy.What(), original.What());
    EXPECT_EQ (copy.Result(), -20009);
}

TEST_F (StartedModule, CheckedResultThrowsTracesOnceAndResets)
{
    // A zero result neither throws nor traces.
    EXPECT_NO_THROW (AAX_CheckedResult (0));
    EXPECT_TRUE (traces().empty());

    AAX_CheckedResult checked;

    try
    {
        // Assigning an error result throws at once; FAIL is reached only if it does not.
        checked = -20004;
        FAIL() << "no exception";
    }
    catch (const AAX::Exception::ResultError& e)
    {
        EXPECT_EQ (e.Result(), -20004);
        EXPECT_EQ (e.What(), "AAX_ERROR_NULL_OBJECT (-20004)");
    }

    // After the throw the checked value is back at 0 while the error is kept as LastError, and
    // exactly one trace went to the host.
    EXPECT_EQ (checked.Current(), 0);
    EXPECT_EQ (checked.LastError(), -20004);
    ASSERT_EQ (traces().size(), 1u);
    EXPECT_EQ (traces()[0].priority, 0x04000000);
    EXPECT_EQ (traces()[0].text, "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)");

    // A ResultError is caught as the base Exception::Any, and each throw adds its own trace.
    EXPECT_THROW (AAX_CheckedResult (-20009), AAX::Exception::Any);
    EXPECT_EQ (traces().size(), 2u);
}

TEST_F (StartedModule, TraceIsCutTo511Characters)
{
    // 600 characters go in, and the host sees only the first 511.
    const std::string text (600, 'x');
    EXPECT_EQ (AAX::trace::TraceToHost (0x08000000, "%s", text.c_str()), 0);
    ASSERT_EQ (traces().size(), 1u);
    EXPECT_EQ (traces()[0].text, std::string (511, 'x'));
    EXPECT_EQ (traces()[0].priority, 0x08000000);

    // TraceToHost hands back whatever result the host's trace call gives, here the fake's set
    // value.
    host.hostServices().traceResult = -20031;
    EXPECT_EQ (AAX::trace::TraceToHost (1, "r"), -20031);
}

TEST_F (StartedModule, AssertionGoesToTheHostWithFlagsOne)
{
    // The host receives file, line and expression unchanged, with the flags set to 1.
    EXPECT_EQ (AAX::trace::AssertToHost ("file", 12, "a == b"), 0);
    ASSERT_EQ (host.hostServices().assertions.size(), 1u);
    const auto& a = host.hostServices().assertions[0];
    EXPECT_EQ (a.file, "file");
    EXPECT_EQ (a.line, 12);
    EXPECT_EQ (a.expression, "a == b");
    EXPECT_EQ (a.flags, 1);
}

// Without a started module, traces and assertions answer 0 and reach no host; after shutdown the
// same holds again.
TEST (Trace, NothingReachesAHostBeforeStartUpOrAfterShutDown)
{
    FakeHost host;
    EXPECT_EQ (AAX::trace::TraceToHost (1, "early"), 0);
    EXPECT_EQ (AAX::trace::AssertToHost ("f", 1, "e"), 0);

    AAXStartup (host.unknown());
    AAXShutdown (nullptr);

    EXPECT_EQ (AAX::trace::TraceToHost (1, "late"), 0);
    EXPECT_TRUE (host.hostServices().traces.empty());
    EXPECT_TRUE (host.hostServices().assertions.empty());
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (HostServices, AbsentVersionsGiveTheirFixedResults)
{
    // Each case lists the host-service versions switched off and the result expected from each of
    // the three calls.
    struct Case { std::vector<acfIID> off; AAX_Result assertResult, traceResult, v2Result; };

    // With all versions present every call answers 0. Switching off versions 2 and 3 makes
    // HandleAssertFailure answer -20004 and ForwardV2 -20009 while Trace still succeeds. Switching
    // off version 1 fails only Trace.
    const std::vector<Case> cases {
        { {}, 0, 0, 0 },
        { { IID_IAAXHostServicesV2, IID_IAAXHostServicesV3 }, -20004, 0, -20009 },
        { { IID_IAAXHostServicesV1 }, 0, -20004, 0 },
        { { IID_IAAXHostServicesV1, IID_IAAXHostServicesV2, IID_IAAXHostServicesV3 }, -20004, -20004, -20009 },
    };

    for (const auto& c : cases)
    {
        FakeHost host;

        for (const auto& iid : c.off)
            host.hostServices().enableInterface (iid, false);

        {
            // The wrapper lives in its own scope, so its destructor has released the host's
            // interfaces before the reference check.
            AAX_VHostServices services (host.unknown());
            EXPECT_EQ (services.HandleAssertFailure ("f", 1, "e", 1), c.assertResult);
            EXPECT_EQ (services.Trace (1, "t"), c.traceResult);
            EXPECT_EQ (services.ForwardV2 (1, 2, "s"), c.v2Result);
        }

        EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
    }
}

TEST (HostServices, FactoryProblemsLeaveNoReferenceBehind)
{
    {
        FakeHost host;
        // With the factory interface missing, the wrapper still builds, and its calls answer
        // -20004.
        host.enableInterface (IID_IACFComponentFactory, false);
        AAX_VHostServices services (host.unknown());
        EXPECT_EQ (services.Trace (1, "t"), -20004);
    }
    {
        FakeHost host;
        // The query reports no interface even though it hands an object out; the wrapper must
        // still release that object.
        host.failQueryButAnswer (IID_IACFComponentFactory, ACF_RESULT_NO_INTERFACE);
        { AAX_VHostServices services (host.unknown()); }
        EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
    }
    {
        FakeHost host;
        host.answerNullFor (IID_IACFComponentFactory);
        // A null factory reported as success makes the constructor throw an int32_t, and the
        // references it took before throwing are still given back.
        EXPECT_THROW ({ AAX_VHostServices services (host.unknown()); }, int32_t);
        EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
    }
}
