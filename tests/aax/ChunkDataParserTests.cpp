/*
 * Checks AAX_CChunkDataParser's chunk layout, its round trip through a host-style record, its
 * wrap-around name lookup and how it reads tags it never writes and malformed data. Record lays
 * out the record a host passes: a 56-byte header followed by the data bytes. write sizes a Record
 * from GetChunkDataSize, fills it with GetChunkData and returns just the data bytes. Chunks built
 * this way, or by hand with a chosen claimed size, are then loaded into a second parser and
 * searched.
 */
#include "AAX_CChunkDataParser.h"
#include "AAX_Errors.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // A chunk record as the host passes it: the 56-byte header, then the data.
    struct Record
    {
        // Filling with 0xEE means that any zero padding the tests expect must have been written by
        // the parser, not left over in the buffer.
        explicit Record (size_t dataCapacity) : storage (sizeof (AAX_SPlugInChunkHeader) + dataCapacity, 0xEE) {}

        // The claimed size is set apart from the bytes copied, so that tests can claim sizes that
        // are short, negative or exactly 4 and see what the parser reads.
        Record (const Bytes& data, int32_t claimedSize, int32_t version = 7)
            : Record (data.size())
        {
            std::memcpy (chunk()->fData, data.data(), data.size());
            chunk()->fSize = claimedSize;
            chunk()->fVersion = version;
        }

        // The data is copied in through fData, and data() reads it back from the end of the
        // header; both assume the same offset.
        AAX_SPlugInChunk* chunk()       { return reinterpret_cast<AAX_SPlugInChunk*> (storage.data()); }
        Bytes data (size_t n) const     { const auto* d = storage.data() + sizeof (AAX_SPlugInChunkHeader); return Bytes (d, d + n); }

        Bytes storage;
    };

    // The record is sized exactly to the reported size, so a write must fill it completely and
    // report that same size in fSize.
    Bytes write (AAX_CChunkDataParser& parser)
    {
        const auto size = parser.GetChunkDataSize();
        Record record ((size_t) size);
        EXPECT_EQ (parser.GetChunkData (record.chunk()), 0);
        EXPECT_EQ (record.chunk()->fSize, size);
        return record.data ((size_t) size);
    }

    // Prepends the 1,1,1,1 marker that the written chunks in these tests begin with, which saves
    // repeating it in every expected byte list.
    Bytes withMarker (Bytes entries)
    {
        entries.insert (entries.begin(), { 1, 1, 1, 1 });
        return entries;
    }

    Bytes text (const char* s)      { return Bytes (s, s + std::strlen (s)); }

    Bytes operator+ (Bytes a, const Bytes& b)   { a.insert (a.end(), b.begin(), b.end()); return a; }
}

TEST (ChunkDataParser, WritesTheExactLayout)
{
    static_assert (sizeof (AAX_SPlugInChunkHeader) == 56);
    AAX_CChunkDataParser parser;

    // An empty parser writes only the 4-byte marker.
    EXPECT_EQ (parser.GetChunkDataSize(), 4);
    EXPECT_EQ (write (parser), Bytes ({ 1, 1, 1, 1 }));

    parser.AddDouble ("abc", 0.5);
    // The marker takes 4 bytes, "d_abc" plus its zero is 6 bytes padded to 8, and the double adds
    // 8, for 20; 0.5 goes out most significant byte first as 3F E0 00….
    EXPECT_EQ (parser.GetChunkDataSize(), 20);
    EXPECT_EQ (write (parser), Bytes ({ 1, 1, 1, 1, 'd', '_', 'a', 'b', 'c', 0, 0, 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0 }));

    // A float parameter's value goes out widened to double.
    parser.Clear();
    // The widened float gives 3F E6 66 66 60 00 00 00, not the bytes of the double 0.7, so a
    // reader recovers 0.7f only after narrowing back to float.
    parser.AddDouble ("g", (double) 0.7f);
    EXPECT_EQ (write (parser), Bytes ({ 1, 1, 1, 1, 'd', '_', 'g', 0, 0x3F, 0xE6, 0x66, 0x66, 0x60, 0, 0, 0 }));

    // Names of 1 and 2 characters take 4 and 8 bytes with their tag; strings of 3 and 4
    // characters take 4 and 8 value bytes; int32 is most significant byte first.
    parser.Clear();
    parser.AddInt32 ("n", -2);
    parser.AddInt32 ("ab", 0x01020304);
    parser.AddString ("s", AAX_CString ("xyz"));
    parser.AddString ("t", AAX_CString ("wxyz"));
    // That is 4 + 8 + 12 + 8 + 12 = 44 bytes; each name and each string is zero-terminated and
    // padded to a multiple of 4.
    EXPECT_EQ (parser.GetChunkDataSize(), 4 + (4 + 4) + (8 + 4) + (4 + 4) + (4 + 8));
    EXPECT_EQ (write (parser), withMarker ({
        'l', '_', 'n', 0,  0xFF, 0xFF, 0xFF, 0xFE,
        'l', '_', 'a', 'b', 0, 0, 0, 0,  1, 2, 3, 4,
        'r', '_', 's', 0,  'x', 'y', 'z', 0,
        'r', '_', 't', 0,  'w', 'x', 'y', 'z', 0, 0, 0, 0 }));
}

TEST (ChunkDataParser, ReadsBackWhatItWrote)
{
    AAX_CChunkDataParser writer;
    writer.AddDouble ("gain", (double) 0.7f);
    writer.AddInt32 ("count", -123456);
    writer.AddString ("label", AAX_CString ("abc"));
    writer.AddString ("other", AAX_CString ("abcd"));
    writer.AddDouble ("last", -1.0e300);

    const auto data = write (writer);
    // A version of 42 in the header shows that GetChunkVersion comes from the loaded record rather
    // than from a default.
    Record record (data, (int32_t) data.size(), 42);

    AAX_CChunkDataParser reader;
    reader.LoadChunk (record.chunk());
    EXPECT_EQ (reader.GetChunkVersion(), 42);

    // Looked up in another order than written: the search wraps around.
    double d = 0;
    int32_t i = 0;
    AAX_CString s;
    EXPECT_TRUE (reader.FindDouble ("last", &d));
    EXPECT_EQ (d, -1.0e300);
    EXPECT_TRUE (reader.FindDouble ("gain", &d));
    EXPECT_EQ ((float) d, 0.7f);
    EXPECT_TRUE (reader.FindString ("other", &s));
    EXPECT_STREQ (s.Get(), "abcd");
    EXPECT_TRUE (reader.FindString ("label", &s));
    EXPECT_STREQ (s.Get(), "abc");
    EXPECT_TRUE (reader.FindInt32 ("count", &i));
    EXPECT_EQ (i, -123456);

    // Wrong type or unknown name: false, nothing written.
    d = 9;
    i = 9;
    EXPECT_FALSE (reader.FindDouble ("count", &d));
    EXPECT_FALSE (reader.FindInt32 ("gain", &i));
    EXPECT_FALSE (reader.FindInt32 ("missing", &i));
    // A null name is refused with false, not crashed on.
    EXPECT_FALSE (reader.FindString (nullptr, &s));
    EXPECT_EQ (d, 9);
    EXPECT_EQ (i, 9);

    // Clear forgets entries and version.
    reader.Clear();
    // After Clear the version reads as -1, the same value an unloaded parser gives at the end of
    // the malformed-chunk test.
    EXPECT_EQ (reader.GetChunkVersion(), -1);
    EXPECT_FALSE (reader.FindDouble ("gain", &d));
}

TEST (ChunkDataParser, LookupStartsAfterTheLastHit)
{
    AAX_CChunkDataParser parser;
    parser.AddInt32 ("a", 1);
    parser.AddInt32 ("b", 2);
    parser.AddInt32 ("a", 3);
    parser.AddDouble ("c", 4.0);

    // A lookup starts after the last hit and wraps around. "a" hits 0, then 2, then wraps to 0;
    // "c" hits 3; "b", starting at the end, wraps to 1; "x" fails and leaves the last hit at 1, so
    // the next "a" hits 2.
    EXPECT_EQ (parser.FindName (AAX_CString ("a")), 0);
    EXPECT_EQ (parser.FindName (AAX_CString ("a")), 2) << "duplicates are found in turn";
    EXPECT_EQ (parser.FindName (AAX_CString ("a")), 0);
    EXPECT_EQ (parser.FindName (AAX_CString ("c")), 3);
    EXPECT_EQ (parser.FindName (AAX_CString ("b")), 1) << "from the final entry the search starts over";
    EXPECT_EQ (parser.FindName (AAX_CString ("x")), -1);
    EXPECT_EQ (parser.FindName (AAX_CString ("a")), 2) << "a failed lookup keeps the last hit";

    int32_t v = 0;
    EXPECT_FALSE (parser.FindInt32 ("c", &v));
    EXPECT_EQ (parser.FindName (AAX_CString ("a")), 0) << "a hit of the wrong type still moves the last hit";
    // Names are matched case-sensitively.
    EXPECT_EQ (parser.FindName (AAX_CString ("A")), -1);

    AAX_CChunkDataParser empty;
    EXPECT_EQ (empty.FindName (AAX_CString ("a")), -1);
}

TEST (ChunkDataParser, ReadsEveryTagByItsFirstCharacter)
{
    // Only the first character of a tag picks the type, and the name starts after the second.
    // "dXdd" is therefore a double named "dd", and 'l' followed by zeros is an int32 named "".
    // Entries are indexed 0 f, 1 s, 2 d, 3 q, 4 l, 5 r.
    const auto data = withMarker ({
        'f', '_', 'f', 0,  0x3F, 0x80, 0, 0,            // float 1.0
        's', '_', 's', 0,  0xFF, 0xFE, 0, 0,            // int16 -2, then fill
        'd', 'X', 'd', 'd', 0, 0, 0, 0,  0x40, 0, 0, 0, 0, 0, 0, 0,   // 'd' with any second character
        'q', '_', 'q', 0,                               // unknown: no value
        'l', 0, 0, 0,  0, 0, 0, 5,                      // a tag without a name
        'r', '_', 'r', 0,  'h', 'i', 0, 0 });

    Record record (data, (int32_t) data.size());
    AAX_CChunkDataParser parser;
    parser.LoadChunk (record.chunk());

    double d = 0;
    int32_t i = 0;
    AAX_CString s;
    EXPECT_TRUE (parser.FindDouble ("dd", &d));
    EXPECT_EQ (d, 2.0);
    EXPECT_TRUE (parser.FindInt32 ("", &i));
    EXPECT_EQ (i, 5);
    EXPECT_TRUE (parser.FindString ("r", &s));
    EXPECT_STREQ (s.Get(), "hi");
    EXPECT_FALSE (parser.FindInt32 ("f", &i)) << "float entries are read but nobody accepts them";
    EXPECT_FALSE (parser.FindInt32 ("s", &i));
    EXPECT_FALSE (parser.FindInt32 ("q", &i));
    // The unknown 'q' entry still takes an index, although it has no value bytes.
    EXPECT_EQ (parser.FindName (AAX_CString ("q")), 3);
    EXPECT_EQ (parser.FindName (AAX_CString ("r")), 5);

    // A list that came from a chunk can be measured: f, s and d count 4, 4 and 8 value bytes.
    EXPECT_EQ (parser.GetChunkDataSize(), (int32_t) data.size());
}

TEST (ChunkDataParser, MalformedChunksReadNothingBeyondTheirData)
{
    // Twelve bytes make a double 1.0 named "a": "d_a", its zero, then the 8 value bytes. With the
    // marker they total 16, the claimed size of a whole chunk.
    const auto good = text ("d_a") + Bytes ({ 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 });

    struct Case { const char* what; Bytes data; int32_t claimedSize; bool findsA; int entriesBeforeA; };
    // Claimed sizes cut the data in place. 15 drops the last value byte, 9 ends "d_abc" before its
    // zero, and 10 ends the string after "ab". The type-0 case puts a 4-byte entry before the good
    // one, which leaves "a" at index 1.
    const std::vector<Case> cases {
        { "whole",                           withMarker (good),                                          16, true, 0 },
        { "wrong marker",                    Bytes ({ 1, 1, 1, 2 }) + good,                              16, false, 0 },
        { "size 4",                          withMarker (good),                                          4, false, 0 },
        { "negative size",                   withMarker (good),                                          -16, false, 0 },
        { "value cut short",                 withMarker (good),                                          15, false, 0 },
        { "name without its zero",           withMarker (text ("d_abc")),                                9, false, 0 },
        { "entry text over 254 characters",  withMarker (text ("d_") + Bytes (253, 'x') + Bytes (8, 0)), 4 + 2 + 253 + 8, false, 0 },
        { "string without its zero",         withMarker (text ("r_s") + Bytes ({ 0, 'a', 'b' }) + good), 10, false, 0 },
        { "good entry after a type-0 one",   withMarker (text ("zz") + Bytes ({ 0, 0 }) + good),         20, true, 1 },
    };

    for (const auto& c : cases)
    {
        Record record (c.data, c.claimedSize);
        AAX_CChunkDataParser parser;
        // The stale entry, added before loading, shows that even a rejected chunk empties the old
        // list.
        parser.AddDouble ("stale", 1.0);
        parser.LoadChunk (record.chunk());

        double d = 0;
        EXPECT_EQ (parser.FindDouble ("a", &d), c.findsA) << c.what;
        EXPECT_EQ (parser.FindDouble ("stale", &d), false) << c.what << ": loading replaces the list";

        if (c.findsA)
        {
            EXPECT_EQ (d, 1.0) << c.what;
            EXPECT_EQ (parser.FindName (AAX_CString ("a")), c.entriesBeforeA) << c.what;
        }
    }

    AAX_CChunkDataParser parser;
    // A null chunk leaves the version at -1, and fetching into a null record is expected to give
    // -333.
    parser.LoadChunk (nullptr);
    EXPECT_EQ (parser.GetChunkVersion(), -1);
    EXPECT_EQ (parser.GetChunkData (nullptr), -333);
}
