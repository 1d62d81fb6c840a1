/*
 * Tests three functions of Vst3ComponentState. isBoundedPrivateData must accept the ValueTree byte
 * forms JUCE's writer produces within a size cap and a nesting depth, and refuse everything else.
 * split finds the processor's part and the private-data trailer in a stored state, or refuses the
 * whole state. restoreProcessorPart reports whether the processor took its part. Accepted inputs
 * come from JUCE's own writer, while refused ones are built byte by byte with Bytes or come from
 * HostilePrivateData, so each malformed field can be aimed at precisely.
 */
#include <gtest/gtest.h>

#include "HostilePrivateData.h"
#include "OVKestraneAudioProcessor.h"
#include "Vst3ComponentState.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
    using Vst3ComponentState::isBoundedPrivateData;
    using Vst3ComponentState::maxPrivateDataBytes;

    // These are the bytes JUCE's ValueTree writer produces for the tree, the reference form the
    // check must accept.
    juce::MemoryBlock writtenByJuce (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // Bytes written one by one: a string is written with its zero byte, a number as a
    // compressed int, a block as it is.
    struct Bytes
    {
        std::string bytes;

        Bytes& name (const char* text)     { bytes.append (text); bytes.push_back ('\0'); return *this; }
        Bytes& byte (int value)            { bytes.push_back ((char) value); return *this; }
        Bytes& raw (const std::string& s)  { bytes += s; return *this; }

        // Uses JUCE's own compressed-int writer so prefixes match the real format; negative values
        // are allowed in order to build negative counts.
        Bytes& count (int value)
        {
            juce::MemoryOutputStream out;
            out.writeCompressedInt (value);
            bytes.append (static_cast<const char*> (out.getData()), out.getDataSize());
            return *this;
        }

        juce::MemoryBlock get() const      { return { bytes.data(), bytes.size() }; }
    };

    // A root "JUCEPrivateData" with one property "Bypass" whose value follows.
    Bytes rootWithBypass()  { Bytes b; b.name ("JUCEPrivateData").count (1).name ("Bypass"); return b; }

    // Appends levels nested children of type "t" below a root that holds a bypass property.
    juce::ValueTree treeNestedBelowRoot (int levels)
    {
        juce::ValueTree root ("JUCEPrivateData");
        root.setProperty ("Bypass", true, nullptr);
        auto parent = root;

        for (int level = 0; level < levels; ++level)
        {
            juce::ValueTree child ("t");
            parent.appendChild (child, nullptr);
            parent = child;
        }

        return root;
    }

    // Wraps false in levels one-element arrays.
    juce::var arrayNested (int levels)
    {
        juce::var value (false);

        for (int level = 0; level < levels; ++level)
            value = juce::Array<juce::var> { value };

        return value;
    }

    juce::ValueTree rootWithBypassOf (const juce::var& value)
    {
        juce::ValueTree root ("JUCEPrivateData");
        root.setProperty ("Bypass", value, nullptr);
        return root;
    }

    // A root whose bypass is a binary value, written by JUCE at exactly the given size.
    juce::MemoryBlock writtenWithBinaryBypassOfSize (size_t size)
    {
        // Binary sizes start at the target and step down one byte at a time, and the first written
        // tree that fits is returned. Because the size prefixes grow with the binary, the result
        // can fall short of the target; the tests assert the exact size they rely on.
        for (size_t binarySize = size;; --binarySize)
            if (auto bytes = writtenByJuce (rootWithBypassOf (juce::MemoryBlock (binarySize, true))); bytes.getSize() <= size)
                return bytes;
    }
}

// Every form within the bounds that JUCE's writer produces is accepted, and JUCE's reader
// reads it to exactly its end: the check walks the bytes as the reader does.
TEST (Vst3PrivateData, FormsJucesWriterProducesWithinTheBoundsAreAccepted)
{
    juce::MemoryBlock binary (40);
    binary.fillWith (0xab);

    juce::ValueTree everyType ("JUCEPrivateData");
    everyType.setProperty ("Bypass", true, nullptr);
    everyType.setProperty ("int", 7, nullptr);
    everyType.setProperty ("int64", (juce::int64) 1 << 40, nullptr);
    everyType.setProperty ("double", 0.25, nullptr);
    everyType.setProperty ("text", juce::String (juce::CharPointer_UTF8 ("b\xc3\xa4r \xe2\x82\xac \xf0\x9f\x8e\xb5")), nullptr);
    everyType.setProperty ("empty", juce::String(), nullptr);
    // void and undefined are distinct var kinds that carry no payload.
    everyType.setProperty ("void", juce::var(), nullptr);
    everyType.setProperty ("undefined", juce::var::undefined(), nullptr);
    everyType.setProperty ("binary", binary, nullptr);

    const struct { const char* what; juce::MemoryBlock bytes; } accepted[] {
        { "the bypass off, as JUCE's client writes it", HostilePrivateData::written (false) },
        { "the bypass on, as JUCE's client writes it",  HostilePrivateData::written (true) },
        { "a value of every type",                      writtenByJuce (everyType) },
        { "a tree as deep as allowed",                  writtenByJuce (treeNestedBelowRoot (Vst3ComponentState::maxPrivateDataDepth - 1)) },
        { "an array as deep as allowed",                writtenByJuce (rootWithBypassOf (arrayNested (Vst3ComponentState::maxPrivateDataDepth - 1))) },
        { "an empty array",                             writtenByJuce (rootWithBypassOf (juce::Array<juce::var>())) },
        { "no properties",                              writtenByJuce (juce::ValueTree ("JUCEPrivateData")) },
        { "the longest allowed",                        writtenWithBinaryBypassOfSize (maxPrivateDataBytes) },
    };

    // The helper's bypass-on bytes equal JUCE writer's output for the same tree.
    EXPECT_EQ (HostilePrivateData::written (true), writtenByJuce (rootWithBypassOf (true)));

    for (const auto& [what, bytes] : accepted)
    {
        ASSERT_LE (bytes.getSize(), maxPrivateDataBytes) << what;
        // Only the "longest" case may reach the cap exactly; every other case stays below it.
        ASSERT_EQ (bytes.getSize() == maxPrivateDataBytes, juce::String (what).contains ("longest")) << what;
        EXPECT_TRUE (isBoundedPrivateData (bytes.getData(), bytes.getSize())) << what;

        // Reads the bytes in place. JUCE's reader must succeed and stop at exactly the last byte,
        // so the check and the reader agree on where the tree ends.
        juce::MemoryInputStream in (bytes, false);
        EXPECT_TRUE (juce::ValueTree::readFromStream (in).isValid()) << what;
        EXPECT_EQ (in.getPosition(), (juce::int64) bytes.getSize()) << what;
    }
}

TEST (Vst3PrivateData, FormsBeyondTheBoundsOrNotJucesAreRefused)
{
    const auto written = HostilePrivateData::written (false);
    const auto withoutLastByte = juce::MemoryBlock (written.getData(), written.getSize() - 1);
    auto withTrailingByte = written;
    // A single zero byte is appended after a complete tree.
    withTrailingByte.append ("\0", 1);

    // Most cases start from rootWithBypass, change one field, and end with a zero child count, so
    // only the labelled fault differs from a valid tree. For example, "more children than bytes
    // left" gives a false bypass, claims two children, and ends inside the first.
    const struct { const char* what; juce::MemoryBlock bytes; } refused[] {
        { "nothing",                                    {} },
        { "one byte over the size cap",                 writtenWithBinaryBypassOfSize (maxPrivateDataBytes + 1) },
        { "a tree one level too deep",                  writtenByJuce (treeNestedBelowRoot (Vst3ComponentState::maxPrivateDataDepth)) },
        { "an array one level too deep",                writtenByJuce (rootWithBypassOf (arrayNested (Vst3ComponentState::maxPrivateDataDepth))) },
        { "cut short by a byte",                        withoutLastByte },
        { "a byte after the tree",                      withTrailingByte },
        { "more children than bytes left",              rootWithBypass().count (1).byte (3).count (2).name ("a").count (0).get() },
        { "more properties than bytes left",            Bytes().name ("JUCEPrivateData").count (9).name ("Bypass").count (1).byte (3).count (0).get() },
        { "more array elements than bytes left",        rootWithBypass().count (2).byte (7).count (3).count (0).get() },
        { "a negative property count",                  Bytes().name ("JUCEPrivateData").count (-1).count (0).get() },
        { "a negative child count",                     rootWithBypass().count (1).byte (3).count (-1).get() },
        { "a negative value size",                      rootWithBypass().count (-1).byte (3).count (0).get() },
        { "a count of five bytes",                      Bytes().name ("JUCEPrivateData").byte (5).raw (std::string (5, '\0')).count (0).get() },
        { "a count above 2^31-1",                       Bytes().name ("JUCEPrivateData").byte (4).raw ("\xff\xff\xff\xff").count (0).get() },
        { "an empty type",                              Bytes().byte (0).count (0).count (0).get() },
        { "a type without its zero byte",               Bytes().raw ("JUCEPrivateData").get() },
        { "a type cut inside a UTF-8 sequence",         Bytes().raw ("JUCE\xc3").byte (0).count (0).count (0).get() },
        { "an empty property name",                     Bytes().name ("JUCEPrivateData").count (1).byte (0).count (1).byte (3).count (0).get() },
        { "a bool with a size of 2",                    rootWithBypass().count (2).byte (3).byte (0).count (0).get() },
        { "an int with a size of 4",                    rootWithBypass().count (4).byte (1).raw ("\1\0\0").count (0).get() },
        { "a double with a size of 10",                 rootWithBypass().count (10).byte (4).raw (std::string (9, '\0')).count (0).get() },
        { "a text without its zero byte",               rootWithBypass().count (3).byte (5).raw ("ab").count (0).get() },
        { "a text with a zero byte inside",             rootWithBypass().count (4).byte (5).raw (std::string ("a\0b", 3)).count (0).get() },
        { "a text cut inside a UTF-8 sequence",         rootWithBypass().count (3).byte (5).raw ("\xe2\x82").count (0).get() },
        { "an array whose size is not its content's",   rootWithBypass().count (2).byte (7).count (1).count (1).byte (3).count (0).get() },
        { "an unknown type",                            rootWithBypass().count (1).byte (10).count (0).get() },
    };

    // Confirms the over-cap case is exactly one byte over, so the cap alone refuses it.
    ASSERT_EQ (refused[1].bytes.getSize(), maxPrivateDataBytes + 1);

    for (const auto& [what, bytes] : refused)
        EXPECT_FALSE (isBoundedPrivateData (bytes.getData(), bytes.getSize())) << what;

    for (const auto& shape : HostilePrivateData::exhaustingShapes())
        EXPECT_FALSE (isBoundedPrivateData (shape.bytes.getData(), shape.bytes.getSize())) << shape.what;

    // The same shapes made small enough for the size cap.
    const struct { const char* what; juce::MemoryBlock bytes; } smallShapes[] {
        { "tree nested 10 levels",            HostilePrivateData::treeNested (10) },
        { "array nested 10 levels",           HostilePrivateData::arrayNested (10) },
        { "array claiming 2^31-1 elements",   HostilePrivateData::arrayClaiming (0x7fffffff) },
        { "binary claiming 2^31-1 bytes",     HostilePrivateData::binaryClaiming (0x7fffffff) },
        { "tree claiming 2^31-1 children",    HostilePrivateData::childrenClaiming (0x7fffffff) },
        { "tree claiming 2^31-1 properties",  HostilePrivateData::propertiesClaiming (0x7fffffff) },
    };

    // These shapes stay within the cap, so their refusal must come from the depth or count checks,
    // not the size.
    for (const auto& [what, bytes] : smallShapes)
    {
        ASSERT_LE (bytes.getSize(), maxPrivateDataBytes) << what;
        EXPECT_FALSE (isBoundedPrivateData (bytes.getData(), bytes.getSize())) << what;
    }
}

namespace
{
    juce::MemoryBlock processorBlob()
    {
        OVKestraneAudioProcessor processor;
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }

    // Lays out the processor part, an 8-byte field, the private data, an 8-byte size field and the
    // 15-character marker without a zero byte. The 8-byte field and the size are set independently
    // of the actual private data, so a case can damage the layout.
    juce::MemoryBlock withEightBytesAndTrailer (const juce::MemoryBlock& processorPart, juce::int64 eightBytes,
                                                const juce::MemoryBlock& privateData, juce::uint64 sizeField)
    {
        juce::MemoryOutputStream out;
        out << processorPart;
        out.writeInt64 (eightBytes);
        out << privateData;
        out.writeInt64 ((juce::int64) sizeField);
        out << "JUCEPrivateData";
        return out.getMemoryBlock();
    }
}

// Where the processor's part and the private data lie, as JUCE's writer lays them out;
// and every damaged layout refused whole.
TEST (Vst3ComponentStateSplit, FindsThePartsOrRefusesTheWholeState)
{
    const auto blob = processorBlob();
    const auto bypass = HostilePrivateData::written (true);
    const auto blobSize = blob.getSize(), bypassSize = bypass.getSize();
    const auto whole = withEightBytesAndTrailer (blob, 0, bypass, bypassSize);
    // The 8-byte field, the private data, the 8-byte size field and the 15-byte marker.
    const auto trailerSize = 8 + bypassSize + 8 + 15;

    constexpr size_t refused = (size_t) -1;

    // A state without a complete trailer counts wholly as processor part. "The marker alone" (15
    // bytes) and "too short" (22 bytes) end with the marker but are shorter than size field plus
    // marker, 23 bytes, so no size is read. From 23 bytes on, a size is read. An oversized or
    // misplaced size, a non-zero byte before the private data, or private data that
    // isBoundedPrivateData refuses each refuse the whole state rather than falling back.
    const struct
    {
        const char* what;
        juce::MemoryBlock state;
        size_t processorSize, privateDataSize;   // refused: the whole state is refused
    } states[] {
        { "as JUCE's client writes it",            whole,                                                             blobSize, bypassSize },
        { "the processor's part alone",            blob,                                                              blobSize, 0 },
        { "the trailer alone",                     withEightBytesAndTrailer ({}, 0, bypass, bypassSize),              0, bypassSize },
        { "empty private data",                    withEightBytesAndTrailer (blob, 0, {}, 0),                         blobSize, 0 },
        { "the marker alone",                      juce::MemoryBlock ("JUCEPrivateData", 15),                         15, 0 },
        { "nothing",                               {},                                                                0, 0 },
        { "too short for a trailer",               juce::MemoryBlock ("1234567JUCEPrivateData", 22),                  22, 0 },
        { "the marker after the size alone",       juce::MemoryBlock (whole.begin() + whole.getSize() - 23, 23),      refused, 0 },
        { "a size one more than fits",             withEightBytesAndTrailer (blob, 0, bypass, blobSize + bypassSize + 1), refused, 0 },
        { "a size of 2^64-1",                      withEightBytesAndTrailer (blob, 0, bypass, ~(juce::uint64) 0),     refused, 0 },
        { "a size of 2^63",                        withEightBytesAndTrailer (blob, 0, bypass, (juce::uint64) 1 << 63), refused, 0 },
        { "the largest size that fits",            withEightBytesAndTrailer (blob, 0, bypass, blobSize + bypassSize), refused, 0 },
        { "a size one less",                       withEightBytesAndTrailer (blob, 0, bypass, bypassSize - 1),        refused, 0 },
        { "a byte before the private data not 0",  withEightBytesAndTrailer (blob, 1, bypass, bypassSize),            refused, 0 },
        { "private data not of the bounded form",  withEightBytesAndTrailer (blob, 0, HostilePrivateData::treeNested (10), HostilePrivateData::treeNested (10).getSize()), refused, 0 },
    };

    for (const auto& [what, state, processorSize, privateDataSize] : states)
    {
        // split takes the size as an int.
        const auto parts = Vst3ComponentState::split (state.getData(), (int) state.getSize());
        EXPECT_EQ (parts.accepted, processorSize != refused) << what;

        // Refused states have no sizes to check.
        if (! parts.accepted || processorSize == refused)
            continue;

        EXPECT_EQ (parts.processorSize, processorSize) << what;
        EXPECT_EQ (parts.privateDataSize, privateDataSize) << what;

        // The returned pointer must point at exactly the bypass bytes inside the state.
        if (privateDataSize > 0)
            EXPECT_EQ (juce::MemoryBlock (parts.privateData, parts.privateDataSize), bypass) << what;
    }

    EXPECT_EQ (whole.getSize(), blobSize + trailerSize);
    // Both a negative size and null data are refused.
    EXPECT_FALSE (Vst3ComponentState::split (whole.getData(), -1).accepted);
    EXPECT_FALSE (Vst3ComponentState::split (nullptr, 10).accepted);
}

// The copy learns from the processor whether it took its part.
TEST (Vst3ComponentStateSplit, ProcessorPartAnswersWhetherItWasTaken)
{
    OVKestraneAudioProcessor source;
    // The value is normalised 0.75, which the raw parameter value reads back as 75.
    source.parameters.getParameter ("mix")->setValueNotifyingHost (0.75f);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    OVKestraneAudioProcessor target;
    const auto* mix = target.parameters.getRawParameterValue ("mix");
    const auto before = mix->load();

    // The first half of a valid blob.
    const juce::MemoryBlock cutShort (blob.getData(), blob.getSize() / 2);
    // A refused part returns false and leaves the target's parameter at its earlier value.
    EXPECT_FALSE (Vst3ComponentState::restoreProcessorPart (target, cutShort.getData(), (int) cutShort.getSize()));
    EXPECT_EQ (mix->load(), before);

    EXPECT_TRUE (Vst3ComponentState::restoreProcessorPart (target, blob.getData(), (int) blob.getSize()));
    EXPECT_EQ (mix->load(), 75.0f);
}
