#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The private data that JUCE's VST3 client writes at the end of a component state (a tree
    "JUCEPrivateData" with a "Bypass" property, in ValueTree's binary form), and shapes of it
    that JUCE's own reader recurses through until the stack runs out, takes seconds to free,
    or allocates for until the memory runs out. Each shape says what its bypass reads as, so
    that a reader that takes it shows by turning a bypass that was the other way. */
namespace HostilePrivateData
{
    constexpr int varBoolFalse = 3, varArray = 7, varBinary = 8;

    /** The root's type, and the property count, name and size of the "Bypass" property. */
    inline void writeRootWithBypassOf (juce::MemoryOutputStream& out, int bypassValueBytes)
    {
        out.writeString ("JUCEPrivateData");
        out.writeCompressedInt (1);
        out.writeString ("Bypass");
        out.writeCompressedInt (bypassValueBytes);
    }

    /** What JUCE's writer produces for the given bypass. */
    inline juce::MemoryBlock written (bool bypassed)
    {
        juce::MemoryOutputStream out;
        writeRootWithBypassOf (out, 1);
        out.writeByte (bypassed ? 2 : varBoolFalse);
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** A tree of the given depth below the root, one child per level, as JUCE's writer
        would write it. */
    inline juce::MemoryBlock treeNested (int levels)
    {
        juce::MemoryOutputStream out;
        writeRootWithBypassOf (out, 1);
        out.writeByte (varBoolFalse);

        for (int level = 0; level < levels; ++level)
        {
            out.writeCompressedInt (1);
            out.writeString ("t");
            out.writeCompressedInt (0);
        }

        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** A "Bypass" property that is an array holding an array, and so on to the given depth,
        around a false: with each array's size as JUCE's writer writes it. */
    inline juce::MemoryBlock arrayNested (int levels)
    {
        const auto compressedIntBytes = [] (int value) { juce::MemoryOutputStream s; s.writeCompressedInt (value); return (int) s.getDataSize(); };

        // The size of each level's value, innermost first: marker, count 1, the inner value.
        std::vector<int> valueBytes { 1 };

        for (int level = 0; level < levels; ++level)
        {
            const auto inner = valueBytes.back();
            const auto content = 1 + compressedIntBytes (1) + compressedIntBytes (inner) + inner;
            valueBytes.push_back (content);
        }

        juce::MemoryOutputStream out;
        writeRootWithBypassOf (out, valueBytes.back());

        for (int level = levels; level > 0; --level)
        {
            out.writeByte (varArray);
            out.writeCompressedInt (1);
            out.writeCompressedInt (valueBytes[(size_t) level - 1]);
        }

        out.writeByte (varBoolFalse);
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** A "Bypass" array claiming the given number of elements, none of which follow. */
    inline juce::MemoryBlock arrayClaiming (int elements)
    {
        juce::MemoryOutputStream counted;
        counted.writeCompressedInt (elements);

        juce::MemoryOutputStream out;
        writeRootWithBypassOf (out, 1 + (int) counted.getDataSize());
        out.writeByte (varArray);
        out << counted.getMemoryBlock();
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** A "Bypass" binary value claiming the given number of bytes, none of which follow. */
    inline juce::MemoryBlock binaryClaiming (int bytes)
    {
        juce::MemoryOutputStream out;
        writeRootWithBypassOf (out, bytes);
        out.writeByte (varBinary);
        return out.getMemoryBlock();
    }

    /** A root claiming the given number of children, or of properties, none of which follow. */
    inline juce::MemoryBlock childrenClaiming (int children)
    {
        juce::MemoryOutputStream out;
        writeRootWithBypassOf (out, 1);
        out.writeByte (varBoolFalse);
        out.writeCompressedInt (children);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock propertiesClaiming (int properties)
    {
        juce::MemoryOutputStream out;
        out.writeString ("JUCEPrivateData");
        out.writeCompressedInt (properties);
        out.writeString ("Bypass");
        out.writeCompressedInt (1);
        out.writeByte (varBoolFalse);
        return out.getMemoryBlock();
    }

    struct Shape
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool readsAsBypassed;   // how JUCE's client reads its bypass: an array as on, false or a binary value as off
    };

    /** The shapes that crash or exhaust a host through JUCE's reader. */
    inline std::vector<Shape> exhaustingShapes()
    {
        return {
            { "tree nested 10,000 levels",         treeNested (10000),             false },
            { "tree nested 40,000 levels",         treeNested (40000),             false },
            { "tree nested 100,000 levels",        treeNested (100000),            false },
            { "array nested 10,000 levels",        arrayNested (10000),            true },
            { "array nested 100,000 levels",       arrayNested (100000),           true },
            { "array claiming 10^8 elements",      arrayClaiming (100000000),      true },
            { "array claiming 2^31-1 elements",    arrayClaiming (0x7fffffff),     true },
            { "binary claiming 2^31-1 bytes",      binaryClaiming (0x7fffffff),    false },
            { "tree claiming 2^31-1 children",     childrenClaiming (0x7fffffff),  false },
            { "tree claiming 2^31-1 properties",   propertiesClaiming (0x7fffffff), false },
        };
    }

    /** A component state as JUCE's client writes it: the processor's part, 8 zero bytes,
        the private data, its size in 8 bytes and the marker. */
    inline juce::MemoryBlock componentStateWith (const juce::MemoryBlock& processorPart, const juce::MemoryBlock& privateData)
    {
        juce::MemoryOutputStream out;
        out << processorPart;
        out.writeInt64 (0);
        out << privateData;
        out.writeInt64 ((juce::int64) privateData.getSize());
        out << "JUCEPrivateData";
        return out.getMemoryBlock();
    }
}
