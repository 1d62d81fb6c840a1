#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <public.sdk/source/common/memorystream.h>

#include "BuiltKestraneVst3.h"
#include "ChildProcess.h"
#include "ShortReadStream.h"
#include "Vst3ComponentState.h"
#include "Vst3HostState.h"
#include "Vst3StateStream.h"

#include <array>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

// The module's own class table, read the way any VST3 host reads it: through the
// exported factory, without JUCE's hosting code in between.
namespace
{
    using namespace Steinberg;
    using ClassId = std::array<uint8, 16>;

    // Linux builds of the VST3 SDK are not COM-compatible: all four class ID words
    // are stored most significant byte first (Windows swaps the bytes of words 1 and 2).
    ClassId classIdFromWords (uint32 w1, uint32 w2, uint32 w3, uint32 w4)
    {
        ClassId id {};
        const uint32 words[] { w1, w2, w3, w4 };

        for (size_t i = 0; i < 16; ++i)
            id[i] = (uint8) (words[i / 4] >> (8 * (3 - i % 4)));

        return id;
    }

    constexpr uint32 makerCode = 0x4f727661;    // 'Orva'
    constexpr uint32 pluginCode = 0x4b737472;   // 'Kstr'

    ClassId toClassId (const TUID cid)
    {
        ClassId id {};
        std::memcpy (id.data(), cid, id.size());
        return id;
    }

    std::string hex (const ClassId& id)
    {
        std::ostringstream text;

        for (auto byte : id)
            text << std::hex << std::setw (2) << std::setfill ('0') << (int) byte << ' ';

        return text.str();
    }

    std::string describe (const PClassInfo2& info)
    {
        return std::string ("category \"") + info.category + "\", name \"" + info.name + "\", cid " + hex (toClassId (info.cid))
             + ", cardinality " + std::to_string (info.cardinality) + ", flags " + std::to_string (info.classFlags)
             + ", subcategories \"" + info.subCategories + "\", vendor \"" + info.vendor + "\", version \""
             + info.version + "\", sdk \"" + info.sdkVersion + "\"";
    }

    class Vst3Factory : public ::testing::Test
    {
    public:
        static void SetUpTestSuite()
        {
            module = dlopen (KESTRANE_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE (module, nullptr) << dlerror();

            // Linux VST3 hosts call ModuleEntry before anything else and ModuleExit last.
            using Entry = bool (*) (void*);
            auto entry = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
            ASSERT_NE (entry, nullptr);
            ASSERT_TRUE (entry (module));

            using GetFactory = IPluginFactory* (PLUGIN_API*) ();
            auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
            ASSERT_NE (getFactory, nullptr);
            factory = getFactory();
            ASSERT_NE (factory, nullptr);

            void* second = nullptr;
            if (factory->queryInterface (IPluginFactory2_iid, &second) == kResultOk)
                factory2 = static_cast<IPluginFactory2*> (second);
        }

        static void TearDownTestSuite()
        {
            if (factory2 != nullptr)
                factory2->release();

            if (factory != nullptr)
                factory->release();

            if (module != nullptr)
            {
                if (auto exit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                    exit();

                dlclose (module);
            }

            factory2 = nullptr;
            factory = nullptr;
            module = nullptr;
        }

    protected:
        void SetUp() override
        {
            ASSERT_NE (factory, nullptr);
            ASSERT_NE (factory2, nullptr);
        }

        static inline void* module = nullptr;
        static inline IPluginFactory* factory = nullptr;
        static inline IPluginFactory2* factory2 = nullptr;
    };
}

TEST_F (Vst3Factory, FactoryInfoNamesOrvaleWithUnicodeFlag)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, "Orvale");
    EXPECT_GT (std::strlen (info.url), 0u);
    EXPECT_GT (std::strlen (info.email), 0u);
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ (info.flags, 16);
}

// JUCE 7.0.5 registers two classes (no compatibility class), and its VST3 SDK is 3.7.2.
TEST_F (Vst3Factory, ListsAudioModuleAndControllerClassesAsJuce705Does)
{
    const struct { const char* category; uint32 word2; } expectedClasses[] {
        { "Audio Module Class",         0x9182FAEB },
        { "Component Controller Class", 0x1234ABCD },
    };

    std::string listing;

    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo2 info;
        if (factory2->getClassInfo2 (i, &info) == kResultOk)
            listing += "\n  " + std::to_string (i) + ": " + describe (info);
    }

    SCOPED_TRACE ("classes:" + listing);
    ASSERT_EQ (factory->countClasses(), 2);

    for (int32 i = 0; i < 2; ++i)
    {
        const auto& expected = expectedClasses[i];
        const auto expectedId = classIdFromWords (0xABCDEF01, expected.word2, makerCode, pluginCode);

        PClassInfo info;
        ASSERT_EQ (factory->getClassInfo (i, &info), kResultOk);
        EXPECT_STREQ (info.category, expected.category);
        EXPECT_STREQ (info.name, "Kestrane");
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
        EXPECT_EQ (hex (toClassId (info.cid)), hex (expectedId));

        PClassInfo2 info2;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info2), kResultOk);
        EXPECT_EQ (hex (toClassId (info2.cid)), hex (expectedId));
        EXPECT_STREQ (info2.category, expected.category);
        EXPECT_STREQ (info2.name, "Kestrane");
        EXPECT_EQ (info2.classFlags, 0u);
        EXPECT_STREQ (info2.subCategories, "Fx");
        EXPECT_STREQ (info2.vendor, "Orvale");
        EXPECT_STREQ (info2.version, "1.6.0");
        EXPECT_STREQ (info2.sdkVersion, "VST 3.7.2");
    }

    // The audio module class ID as raw bytes: AB CD EF 01 91 82 FA EB "Orva" "Kstr".
    PClassInfo first;
    ASSERT_EQ (factory->getClassInfo (0, &first), kResultOk);
    EXPECT_EQ (std::memcmp (first.cid, "\xAB\xCD\xEF\x01\x91\x82\xFA\xEB" "OrvaKstr", 16), 0);
}

TEST_F (Vst3Factory, AudioModuleAnswersJucesPrivateProcessorInterface)
{
    PClassInfo info;
    ASSERT_EQ (factory->getClassInfo (0, &info), kResultOk);

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (info.cid, FUnknown_iid, &object), kResultOk);
    ASSERT_NE (object, nullptr);
    auto* component = static_cast<FUnknown*> (object);

    const auto privateId = classIdFromWords (0x0101ABAB, 0xABCDEF01, makerCode, pluginCode);
    TUID privateTuid;
    std::memcpy (privateTuid, privateId.data(), sizeof (privateTuid));

    void* processor = nullptr;
    EXPECT_EQ (component->queryInterface (privateTuid, &processor), kResultOk);

    if (processor != nullptr)
        static_cast<FUnknown*> (processor)->release();

    component->release();
}

// A host talking to the module's component and controller directly, the way a VST3 host
// wires them: what the controller answers after the host hands it a value that is not
// finite, and what the plug-in itself then holds.
TEST_F (Vst3Factory, ControllerAnswersWhatTheHostGaveWhileThePluginKeepsItsValue)
{
    PClassInfo info;
    ASSERT_EQ (factory->getClassInfo (0, &info), kResultOk);

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (info.cid, Vst::IComponent::iid, &object), kResultOk);
    auto* component = static_cast<Vst::IComponent*> (object);
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    TUID controllerCid {};
    ASSERT_EQ (component->getControllerClassId (controllerCid), kResultOk);
    object = nullptr;
    ASSERT_EQ (factory->createInstance (controllerCid, Vst::IEditController::iid, &object), kResultOk);
    auto* controller = static_cast<Vst::IEditController*> (object);
    ASSERT_EQ (controller->initialize (nullptr), kResultOk);

    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    ASSERT_EQ (component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint), kResultOk);
    ASSERT_EQ (controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint), kResultOk);
    componentPoint->connect (controllerPoint);
    controllerPoint->connect (componentPoint);

    // The plug-in's own value, from the component state a host saves.
    const auto savedMix = [component]
    {
        auto* stream = new MemoryStream();
        double value = std::numeric_limits<double>::quiet_NaN();

        if (component->getState (stream) == kResultOk)
            if (const auto xml = juce::AudioProcessor::getXmlFromBinary (stream->getData(), (int) stream->getSize()))
                if (auto* param = xml->getChildByAttribute ("id", "mix"))
                    value = param->getDoubleAttribute ("value", value);

        stream->release();
        return value;
    };

    const auto mixId = (Vst::ParamID) (static_cast<uint32> (juce::String ("mix").hashCode()) & 0x7fffffffu);
    const auto nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();

    EXPECT_EQ (controller->setParamNormalized (mixId, 0.25), kResultOk);
    EXPECT_DOUBLE_EQ (controller->getParamNormalized (mixId), 0.25);
    EXPECT_DOUBLE_EQ (savedMix(), 25.0);

    // JUCE 7.0.5's controller keeps the NaN in its own parameter object and answers it back
    // until the next change; the plug-in's parameter and its saved state keep 25.
    EXPECT_EQ (controller->setParamNormalized (mixId, nan), kResultOk);
    EXPECT_TRUE (std::isnan (controller->getParamNormalized (mixId)));
    EXPECT_DOUBLE_EQ (savedMix(), 25.0);

    EXPECT_EQ (controller->setParamNormalized (mixId, 0.5), kResultOk);
    EXPECT_DOUBLE_EQ (controller->getParamNormalized (mixId), 0.5);
    EXPECT_DOUBLE_EQ (savedMix(), 50.0);

    // An infinity is limited to the end of the normalised range by the controller itself.
    EXPECT_EQ (controller->setParamNormalized (mixId, -inf), kResultOk);
    EXPECT_DOUBLE_EQ (controller->getParamNormalized (mixId), 0.0);
    EXPECT_DOUBLE_EQ (savedMix(), 0.0);

    controllerPoint->disconnect (componentPoint);
    componentPoint->disconnect (controllerPoint);
    controllerPoint->release();
    componentPoint->release();
    controller->terminate();
    component->terminate();
    controller->release();
    component->release();
}

namespace
{
    // A component state written by JUCE's client: every parameter away from its default,
    // the bypass on.
    juce::MemoryBlock writtenWithEveryParameterChanged()
    {
        juce::String error;
        const auto instance = BuiltKestraneVst3::createInstance (48000.0, 512, error);
        juce::MemoryBlock hostState;

        if (instance == nullptr)
            return hostState;

        for (auto* parameter : instance->getParameters())
            parameter->setValueNotifyingHost (parameter == instance->getBypassParameter() ? 1.0f : 0.3f);

        instance->getStateInformation (hostState);
        return Vst3HostState::componentState (hostState);
    }
}

// A host stream may return fewer bytes per read than asked. A component state written by
// JUCE's client (every parameter away from its default, the bypass on) set through a stream
// that returns 512 bytes or 1 byte per read restores exactly what one whole read does: the
// component then saves the same state again.
TEST_F (Vst3Factory, ComponentStateReadInShortPiecesRestoresAsOneWholeRead)
{
    const auto written = writtenWithEveryParameterChanged();

    ASSERT_GT (written.getSize(), 512u);

    PClassInfo info;
    ASSERT_EQ (factory->getClassInfo (0, &info), kResultOk);

    for (const auto bytesPerRead : { (int) written.getSize(), 512, 1 })
    {
        void* object = nullptr;
        ASSERT_EQ (factory->createInstance (info.cid, Vst::IComponent::iid, &object), kResultOk);
        auto* component = static_cast<Vst::IComponent*> (object);
        ASSERT_EQ (component->initialize (nullptr), kResultOk);

        auto* source = new ShortReadStream (written, bytesPerRead);
        EXPECT_EQ (component->setState (source), kResultTrue) << bytesPerRead << " bytes per read";
        source->release();

        auto* saved = new MemoryStream();
        EXPECT_EQ (component->getState (saved), kResultOk);
        const juce::MemoryBlock savedState (saved->getData(), (size_t) saved->getSize());
        EXPECT_TRUE (savedState == written) << bytesPerRead << " bytes per read: saved " << savedState.getSize()
                                            << " bytes instead of the " << written.getSize() << " restored";
        saved->release();

        component->terminate();
        component->release();
    }
}

namespace
{
    using EndAnswer = ShortReadStream::EndAnswer;

    const char* describe (EndAnswer answer)
    {
        switch (answer)
        {
            case EndAnswer::ok:                 return "kResultOk";
            case EndAnswer::resultFalse:        return "kResultFalse";
            case EndAnswer::negativeCount:      return "a count of -1";
            case EndAnswer::countAboveAsked:    return "a count above what was asked";
        }

        return "";
    }

    std::string describe (const ShortReadStream::Behaviour& behaviour)
    {
        return std::string (behaviour.tellsSize ? "a stream telling its size" : "a stream without a size") + ", "
             + std::to_string (behaviour.maxBytesPerRead) + " bytes a read, " + describe (behaviour.endAnswer) + " at the end";
    }

    juce::MemoryBlock savedState (Vst::IComponent& component)
    {
        auto* saved = new MemoryStream();
        juce::MemoryBlock state;

        if (component.getState (saved) == kResultOk)
            state.replaceAll (saved->getData(), (size_t) saved->getSize());

        saved->release();
        return state;
    }

    // A state set on a new audio module through a host's stream: what setState answered,
    // what the module saved before and after, and how the stream was read.
    struct StateSetThroughStream
    {
        tresult result = kInternalError;
        juce::MemoryBlock before, after;
        int readsAfterUntrustworthyCount = 0;
        int32 largestRead = 0;
        int64 bytesDelivered = 0;
    };

    std::optional<StateSetThroughStream> setThroughStream (IPluginFactory& factory, const juce::MemoryBlock& content,
                                                           ShortReadStream::Behaviour behaviour)
    {
        PClassInfo info;
        void* object = nullptr;

        if (factory.getClassInfo (0, &info) != kResultOk
             || factory.createInstance (info.cid, Vst::IComponent::iid, &object) != kResultOk)
            return {};

        auto* component = static_cast<Vst::IComponent*> (object);
        std::optional<StateSetThroughStream> set;

        if (component->initialize (nullptr) == kResultOk)
        {
            set.emplace();
            set->before = savedState (*component);

            auto* source = new ShortReadStream (content, behaviour);
            set->result = component->setState (source);
            set->readsAfterUntrustworthyCount = source->readsAfterUntrustworthyCount();
            set->largestRead = source->largestRead();
            set->bytesDelivered = source->bytesDelivered();
            source->release();

            set->after = savedState (*component);
            component->terminate();
        }

        component->release();
        return set;
    }

    // The state restored whole (parameters and bypass) with kResultTrue, or nothing changed
    // with kResultFalse and the stream not read after the count it could not have delivered.
    ::testing::AssertionResult restoresWholeOrChangesNothing (IPluginFactory& factory, const juce::MemoryBlock& written,
                                                             ShortReadStream::Behaviour behaviour, bool whole)
    {
        const auto set = setThroughStream (factory, written, behaviour);

        if (! set)
            return ::testing::AssertionFailure() << "no audio module";

        if (set->result != (whole ? kResultTrue : kResultFalse))
            return ::testing::AssertionFailure() << "setState answered " << set->result;

        if (whole && set->after != written)
            return ::testing::AssertionFailure() << "saved a state of " << set->after.getSize() << " bytes other than the "
                                                 << written.getSize() << " bytes restored";

        if (! whole && set->after != set->before)
            return ::testing::AssertionFailure() << "the state changed";

        if (set->readsAfterUntrustworthyCount != 0)
            return ::testing::AssertionFailure() << "the stream was read " << set->readsAfterUntrustworthyCount
                                                 << " more times after its untrustworthy count";

        return ::testing::AssertionSuccess();
    }
}

// A host's stream, telling its size or not, read in pieces of several sizes, answering the
// read that reaches the end as some hosts do. Every byte a read counts is kept whatever its
// result code, so the whole state restores. A count below zero or above what the read asked
// for leaves the module as it was, is answered with kResultFalse, and the stream is not read
// again. Each row runs in a child process: such counts crashed the host.
TEST_F (Vst3Factory, ComponentStateRestoresWholeOrChangesNothingWhateverTheStreamAnswers)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");   // see ChildProcess.h
    const auto written = writtenWithEveryParameterChanged();
    ASSERT_GT (written.getSize(), 512u);

    for (const auto tellsSize : { true, false })
    {
        for (const auto bytesPerRead : { 7, 64, 512, (int) written.getSize() })
        {
            for (const auto endAnswer : { EndAnswer::ok, EndAnswer::resultFalse, EndAnswer::negativeCount, EndAnswer::countAboveAsked })
            {
                const ShortReadStream::Behaviour behaviour { bytesPerRead, tellsSize, endAnswer };
                const auto whole = endAnswer == EndAnswer::ok || endAnswer == EndAnswer::resultFalse;

                EXPECT_EXIT ({
                    ChildProcess::timeOutAfter (60);
                    ChildProcess::exitWith (restoresWholeOrChangesNothing (*factory, written, behaviour, whole));
                }, ::testing::ExitedWithCode (0), "") << describe (behaviour);
            }
        }
    }
}

namespace
{
    // The state with zero bytes after the processor's blob, which the processor does not
    // read, to one byte more than the longest state: a state that restores but for its length.
    juce::MemoryBlock paddedPastTheLongestState (const juce::MemoryBlock& state)
    {
        const auto parts = Vst3ComponentState::split (state.getData(), (int) state.getSize());
        const auto* bytes = static_cast<const char*> (state.getData());
        juce::MemoryBlock padded (bytes, parts.processorSize);
        padded.setSize (parts.processorSize + Vst3StateStream::maxStateBytes + 1 - state.getSize(), true);
        padded.append (bytes + parts.processorSize, state.getSize() - parts.processorSize);
        return padded;
    }
}

// Whatever size a stream tells, the module asks for and holds no more than the longest state
// and one byte to tell a longer one. Kestrane's own state restores from a stream that tells a
// size just under 100 MB; a longer state is refused whole, as the processor refuses a state,
// without reading the rest of it.
TEST_F (Vst3Factory, ComponentStateIsReadNoFurtherThanTheLongestState)
{
    const auto written = writtenWithEveryParameterChanged();
    ASSERT_GT (written.getSize(), 0u);
    const auto overLong = paddedPastTheLongestState (written);
    ASSERT_EQ (overLong.getSize(), Vst3StateStream::maxStateBytes + 1);

    constexpr int64 justUnder100MB = 100 * 1024 * 1024 - 1;
    constexpr auto anyLength = std::numeric_limits<int>::max();

    const struct
    {
        const char* what;
        const juce::MemoryBlock& content;
        ShortReadStream::Behaviour behaviour;
        bool whole;
    } rows[] {
        { "Kestrane's state, a stream telling a size just under 100 MB", written, { anyLength, true, EndAnswer::ok, justUnder100MB }, true },
        { "a longer state, a stream telling its size", overLong, { anyLength, true, EndAnswer::ok }, false },
        { "a longer state, a stream telling a size just under 100 MB", overLong, { anyLength, true, EndAnswer::ok, justUnder100MB }, false },
        { "a longer state, a stream without a size", overLong, { anyLength, false, EndAnswer::ok }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto set = setThroughStream (*factory, row.content, row.behaviour);
        ASSERT_TRUE (set.has_value());

        EXPECT_EQ (set->result, kResultTrue);
        EXPECT_TRUE (set->after == (row.whole ? written : set->before));
        EXPECT_LE (set->largestRead, (int32) Vst3StateStream::maxStateBytes + 1);
        EXPECT_LE (set->bytesDelivered, (int64) Vst3StateStream::maxStateBytes + 1);
    }
}
