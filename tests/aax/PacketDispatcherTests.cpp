/*
 * Drives AAX_CPacketDispatcher against a fake host controller. Each fixture builds a FakeHost,
 * takes a controller from it, wraps that controller and hands the wrapper and a
 * FakeEffectParameters to the dispatcher. Tests register packets by parameter ID and field index,
 * mark them dirty, call Dispatch and read the packets the controller recorded. They check which
 * fill path ran, which result Dispatch returns and how the dispatcher's lock behaves across
 * threads. The last test exercises OwnerTrackingMutex on its own: owner-only relock, ignored
 * foreign unlocks and nested guards.
 */
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CMutex.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameter.h"
#include "AAX_VController.h"
#include "FakeEffectParameters.h"
#include "FakeHost.h"

#include <chrono>
#include <cstring>
#include <future>
#include <gtest/gtest.h>

using namespace kestrane::aaxtest;
using namespace std::chrono_literals;

namespace
{
    using Parameter = AAX_CParameter<float>;

    // Returns a raw parameter whose ID doubles as its name; add hands it to the effect's parameter
    // manager. The <float, 0> taper keeps values unrounded, so payloads compare bit for bit with
    // bytesOf.
    Parameter* makeParameter (const char* id, float value)
    {
        return new Parameter (id, AAX_CString (id), value, AAX_CLinearTaperDelegate<float, 0>(), AAX_CNumberDisplayDelegate<float, 3>());
    }

    // Parameters that answer as other kinds than float.
    struct BoolAndFloatParameter : Parameter
    {
        // Answers as bool as well as float. Since the stock filler asks for bool first, this
        // parameter's packet carries the int32 1, not its float 1.0.
        BoolAndFloatParameter() : Parameter ("both", AAX_CString ("b"), 1.0f, AAX_CLinearTaperDelegate<float, 0>(), AAX_CNumberDisplayDelegate<float, 3>()) {}
        bool GetValueAsBool (bool* v) const override    { *v = true; return true; }
    };

    // Refuses float and answers double, so its packet is eight bytes long and holds 0.125.
    struct DoubleParameter : Parameter
    {
        DoubleParameter() : Parameter ("double", AAX_CString ("d"), 0.0f, AAX_CLinearTaperDelegate<float, 0>(), AAX_CNumberDisplayDelegate<float, 3>()) {}
        bool GetValueAsFloat (float*) const override    { return false; }
        bool GetValueAsDouble (double* v) const override { *v = 0.125; return true; }
    };

    // Refuses float and inherits the refusals of the other kinds, so no kind answers and its
    // packet is not posted.
    struct NoKindParameter : Parameter
    {
        NoKindParameter() : Parameter ("none", AAX_CString ("n"), 0.0f, AAX_CLinearTaperDelegate<float, 0>(), AAX_CNumberDisplayDelegate<float, 3>()) {}
        bool GetValueAsFloat (float*) const override    { return false; }
    };

    // Copies a value's bytes in the machine's own order, so they can be compared with the payloads
    // the controller records.
    std::vector<uint8_t> bytesOf (float v)        { std::vector<uint8_t> b (4); std::memcpy (b.data(), &v, 4); return b; }
    std::vector<uint8_t> bytesOf (int32_t v)      { std::vector<uint8_t> b (4); std::memcpy (b.data(), &v, 4); return b; }
    std::vector<uint8_t> bytesOf (double v)       { std::vector<uint8_t> b (8); std::memcpy (b.data(), &v, 8); return b; }

    // A dispatcher of an effect with a controller over the fake host.
    class Dispatcher : public ::testing::Test
    {
    protected:
        // Members are built in declaration order, so controller and wrapper exist before the body
        // hands the wrapper and the effect to the dispatcher.
        Dispatcher()
            : host(), controller (host.makeController()), wrapper (controller.unknown())
        {
            dispatcher.Initialize (&wrapper, &effect);
        }

        // The effect's parameter manager takes the pointer; the returned copy lets a test change
        // the value later.
        AAX_IParameter* add (AAX_IParameter* p)     { effect.parameters.AddParameter (p); return p; }

        FakeHost host;
        FakeController& controller;
        AAX_VController wrapper;
        FakeEffectParameters effect;
        AAX_CPacketDispatcher dispatcher;
    };

    // A worker whose handler fails or succeeds as told, counting its calls.
    struct Worker
    {
        // Counts the call, claims four bytes of data and returns whatever result the test set.
        AAX_Result handle (AAX_CParamID, Packet& packet)
        {
            ++calls;
            packet.mDataSize = 4;
            return result;
        }

        AAX_Result handleWithoutID (Packet&)       { ++calls; return result; }

        AAX_Result result = AAX_SUCCESS;
        int calls = 0;
    };
}

// Registering a packet makes it dirty, so the first Dispatch posts field 3 holding the parameter's
// float 0. SetDirty on an unknown ID or on nullptr still returns 0 and queues nothing.
TEST_F (Dispatcher, PostsANewOrDirtyPacketOnceWithTheCurrentValue)
{
    auto* bypass = add (makeParameter ("MasterBypassID", 0.0f));

    EXPECT_EQ (dispatcher.RegisterPacket ("MasterBypassID", 3), 0);
    EXPECT_EQ (dispatcher.Dispatch(), 0);
    ASSERT_EQ (controller.packets.size(), 1u);
    EXPECT_EQ (controller.packets[0].fieldIndex, 3u);
    EXPECT_EQ (controller.packets[0].payload, bytesOf (0.0f));

    EXPECT_EQ (dispatcher.Dispatch(), 0);
    EXPECT_EQ (controller.packets.size(), 1u) << "a clean packet is not posted again";

    EXPECT_EQ (dispatcher.SetDirty ("NeverRegistered"), 0);
    EXPECT_EQ (dispatcher.SetDirty (nullptr), 0);
    EXPECT_EQ (dispatcher.Dispatch(), 0);
    EXPECT_EQ (controller.packets.size(), 1u);

    // A changed value goes out only after SetDirty, and the fill reads the value at posting time,
    // so the second packet holds 1.0.
    bypass->SetNormalizedValue (1.0);
    EXPECT_EQ (dispatcher.SetDirty ("MasterBypassID"), 0);
    EXPECT_EQ (dispatcher.Dispatch(), 0);
    ASSERT_EQ (controller.packets.size(), 2u);
    EXPECT_EQ (controller.packets[1].fieldIndex, 3u);
    EXPECT_EQ (controller.packets[1].payload, bytesOf (1.0f));

    // The host's posting result comes back.
    controller.failOperation ("PostPacket", -20021);
    // failOperation makes the controller's PostPacket return -20021, and Dispatch passes that code
    // back.
    dispatcher.SetDirty ("MasterBypassID");
    EXPECT_EQ (dispatcher.Dispatch(), -20021);
}

// Both IDs feed field 5. After the registration packets are flushed, dirtying b still posts one
// packet filled from a, because "a" sorts before "b" byte by byte.
TEST_F (Dispatcher, ASharedPacketIsFilledByTheFirstIDInByteOrder)
{
    add (makeParameter ("b", 0.75f));
    add (makeParameter ("a", 0.25f));
    dispatcher.RegisterPacket ("b", 5);
    dispatcher.RegisterPacket ("a", 5);
    dispatcher.Dispatch();
    controller.packets.clear();

    dispatcher.SetDirty ("b");
    EXPECT_EQ (dispatcher.Dispatch(), 0);
    ASSERT_EQ (controller.packets.size(), 1u);
    EXPECT_EQ (controller.packets[0].payload, bytesOf (0.25f));
}

// The filler asks for bool, then float, then int32, then double, and writes the first that
// answers: "both" gives bool true, written as the int32 1, and "double" gives eight bytes of
// 0.125.
TEST_F (Dispatcher, TheStockFillerAsksBoolFloatInt32DoubleInThisOrder)
{
    add (new BoolAndFloatParameter());
    add (new DoubleParameter());
    add (new NoKindParameter());

    dispatcher.RegisterPacket ("both", 1);
    dispatcher.RegisterPacket ("double", 2);
    dispatcher.RegisterPacket ("none", 4);
    dispatcher.RegisterPacket ("missing", 6);
    EXPECT_EQ (dispatcher.Dispatch(), 0);

    ASSERT_EQ (controller.packets.size(), 2u) << "a parameter of no known kind and a missing one post nothing";
    EXPECT_EQ (controller.packets[0].fieldIndex, 1u);
    EXPECT_EQ (controller.packets[0].payload, bytesOf ((int32_t) 1));
    EXPECT_EQ (controller.packets[1].fieldIndex, 2u);
    EXPECT_EQ (controller.packets[1].payload, bytesOf (0.125));

    // FillSingleValuePacket returns -20004 for a parameter of no kind or a missing one. It also
    // returns -20004, not the effect's -20001, when the effect's parameter lookup fails.
    Packet packet (9);
    EXPECT_EQ (dispatcher.FillSingleValuePacket ("none", packet), -20004);
    EXPECT_EQ (dispatcher.FillSingleValuePacket ("missing", packet), -20004);
    effect.getParameterResult = -20001;
    EXPECT_EQ (dispatcher.FillSingleValuePacket ("double", packet), -20004);
    EXPECT_EQ (packet.mDataSize, 0);
    EXPECT_EQ (packet.mData, std::vector<uint8_t> (8, 0)) << "a failed fill leaves the packet as it was";
}

// A handler's error never reaches Dispatch's result, and its packet is marked clean anyway, so it
// is not handled again until SetDirty. The aggregate initialization gives failing the result
// -20777, and good keeps AAX_SUCCESS.
TEST_F (Dispatcher, FailingHandlersAreSwallowedAndTheirPacketsCleaned)
{
    Worker failing { -20777 }, good;
    // The unique_ptr frees this handler when the statement ends, so the later calls counted on
    // failing must go through a copy the dispatcher holds.
    dispatcher.RegisterPacket ("x", 1, std::make_unique<AAX_CPacketHandler<Worker>> (&failing, &Worker::handle).get());

    EXPECT_EQ (dispatcher.Dispatch(), 0) << "nothing posted: 0";
    EXPECT_EQ (failing.calls, 1);
    EXPECT_TRUE (controller.packets.empty());
    EXPECT_EQ (dispatcher.Dispatch(), 0);
    EXPECT_EQ (failing.calls, 1) << "the failed packet is clean until marked dirty again";

    // y is new and so dirty. Its failed post sets Dispatch's result, while x's handler error is
    // dropped again.
    dispatcher.RegisterPacket ("y", 2, std::make_unique<AAX_CPacketHandler<Worker>> (&good, &Worker::handleWithoutID).get());
    controller.failOperation ("PostPacket", -20021);
    dispatcher.SetDirty ("x");
    EXPECT_EQ (dispatcher.Dispatch(), -20021) << "the last post's result, the failed handler not counted";
    EXPECT_EQ (failing.calls, 2);
    EXPECT_EQ (good.calls, 1);

    // A handler built with a null member pointer answers -20004 when called, and so does its
    // clone.
    const AAX_CPacketHandler<Worker> empty (&good, (AAX_CPacketHandler<Worker>::HandlerWithID) nullptr);
    Packet packet (0);
    EXPECT_EQ (empty.Call ("x", packet), -20004);
    std::unique_ptr<AAX_IPacketHandler> clone (empty.Clone());
    EXPECT_EQ (clone->Call ("x", packet), -20004);

    // A null handler or a null ID is refused with -20004, and nothing is registered.
    EXPECT_EQ (dispatcher.RegisterPacket ("z", 3, nullptr), -20004);
    EXPECT_EQ (dispatcher.RegisterPacket (nullptr, 3), -20004);
}

// The dispatcher holds its lock while the controller's PostPacket runs, and onPostPacket runs
// inside that call.
TEST_F (Dispatcher, PostsUnderItsLockWhichItsOwnThreadPassesThrough)
{
    add (makeParameter ("MasterBypassID", 0.5f));
    dispatcher.RegisterPacket ("MasterBypassID", 3);

    bool otherThreadWaited = false;
    std::future<AAX_Result> other;

    controller.onPostPacket = [&]
    {
        // Cleared first, so the post made by the second Dispatch does not run this again.
        controller.onPostPacket = nullptr;

        // The posting thread itself passes through without waiting, and its nested guard
        // does not release the lock: another thread still waits.
        EXPECT_EQ (dispatcher.SetDirty ("MasterBypassID"), 0);

        // SetDirty from another thread must still be blocked 100 ms later, because the lock stays
        // held until the post returns.
        other = std::async (std::launch::async, [&] { return dispatcher.SetDirty ("MasterBypassID"); });
        otherThreadWaited = other.wait_for (100ms) == std::future_status::timeout;
    };

    EXPECT_EQ (dispatcher.Dispatch(), 0);
    EXPECT_TRUE (otherThreadWaited) << "another thread waits while a packet is posted";
    EXPECT_EQ (other.get(), 0);

    // The other thread's SetDirty came through after the dispatch: the packet goes out again.
    EXPECT_EQ (dispatcher.Dispatch(), 0);
    EXPECT_EQ (controller.packets.size(), 2u);
}

// Lock returns true when it takes the mutex, and false at once when the calling thread already
// owns it. Unlock from a thread that does not own it changes nothing.
TEST (OwnerTrackingMutex, TracksItsOwnerThread)
{
    OwnerTrackingMutex mutex;
    // Tries the lock from a new thread, gives it back if taken, and returns whether it was taken.
    const auto lockElsewhere = [&] { return std::async (std::launch::async, [&] { const bool got = mutex.Lock(); if (got) mutex.Unlock(); return got; }); };

    EXPECT_TRUE (mutex.Lock());
    EXPECT_FALSE (mutex.Lock()) << "the owner gets false at once";

    // Another thread's Unlock leaves the mutex with its owner.
    std::async (std::launch::async, [&] { mutex.Unlock(); }).wait();
    auto waiting = lockElsewhere();
    EXPECT_EQ (waiting.wait_for (100ms), std::future_status::timeout);

    // The second Lock took nothing, which is why a single Unlock frees the mutex for the waiting
    // thread.
    mutex.Unlock(); // one Unlock releases it
    EXPECT_TRUE (waiting.get());

    EXPECT_TRUE (lockElsewhere().get());

    std::future<bool> blocked;

    {
        // The inner guard's Lock returns false because this thread already owns the mutex, so only
        // the outer guard unlocks when its scope ends.
        OwnerTrackingMutex::LockGuard outer (mutex);
        {
            OwnerTrackingMutex::LockGuard inner (mutex);
        }

        blocked = lockElsewhere();
        EXPECT_EQ (blocked.wait_for (100ms), std::future_status::timeout) << "the inner guard did not release";
    }

    EXPECT_TRUE (blocked.get()) << "the outer guard released";
    mutex.Unlock(); // by a thread that does not own it: nothing
}
