/*
 * Exercises AAX_CString: its length limit, how a null text from any entry point becomes the empty
 * text, and how embedded zeros survive copies between AAX_CString objects yet are cut by the
 * AAX_IString interface. It also covers erase and substring bounds, and number formatting and
 * parsing. The number tables run twice, once in the classic locale and once under a global locale
 * with a decimal comma. The results must therefore not follow the global C++ locale.
 */
#include "AAX_CString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <locale>
#include <stdexcept>

namespace
{
    // A decimal comma and digit grouping, so that a stream that follows the global
    // locale writes "1.234,500" instead of "1234.500".
    struct CommaDecimal : std::numpunct<char>
    {
        char do_decimal_point() const override      { return ','; }
        char do_thousands_sep() const override      { return '.'; }
        // "\3" asks for digits grouped in threes.
        std::string do_grouping() const override    { return "\3"; }
    };

    // Makes that the global C++ locale for the length of a test.
    class CommaLocale
    {
    public:
        // The locale takes ownership of the facet made with new. The destructor resets to the
        // classic locale rather than to whatever was global before.
        CommaLocale()       { std::locale::global (std::locale (std::locale::classic(), new CommaDecimal)); }
        ~CommaLocale()      { std::locale::global (std::locale::classic()); }
    };
}

TEST (AAXString, BasicsAndMaxLength)
{
    AAX_CString empty;
    AAX_CString fromNull (nullptr);
    AAX_CString longer (std::string (1000, 'a').c_str());

    // MaxLength does not depend on the content: an empty string and a 1000-character one both
    // report 4294967294, which is 2^32 - 2.
    EXPECT_EQ (empty.MaxLength(), 4294967294u);
    EXPECT_EQ (longer.MaxLength(), 4294967294u);
    EXPECT_EQ (fromNull.Length(), 0u);
    EXPECT_STREQ (fromNull.Get(), "");
    // Indexing at Length() gives the terminating zero.
    EXPECT_EQ (longer[longer.Length()], '\0');
}

namespace
{
    // A host's string that has no text to give.
    class NullTextString final : public AAX_IString
    {
    public:
        // Get answers nullptr, which every conversion from a host string must treat as the empty
        // text.
        uint32_t Length() const override                             { return 0; }
        uint32_t MaxLength() const override                          { return 0; }
        const char* Get() const override                             { return nullptr; }
        void Set (const char*) override                              {}
        AAX_IString& operator= (const char*) override                { return *this; }
        AAX_IString& operator= (const AAX_IString&) override         { return *this; }
    };
}

TEST (AAXString, NullTextIsTheEmptyText)
{
    const NullTextString hostString;

    struct Case { const char* name; std::function<void (AAX_CString&)> apply; const char* expected; };
    // Each case applies one null-text entry point, directly or through the AAX_IString slots, to a
    // string holding "abc". Append of null leaves it unchanged, and every other case empties it.
    const std::vector<Case> cases {
        { "Set",                      [] (AAX_CString& s) { s.Set (nullptr); },                                                "" },
        { "operator= text",           [] (AAX_CString& s) { s = nullptr; },                                                    "" },
        { "Set, host slot",           [] (AAX_CString& s) { static_cast<AAX_IString&> (s).Set (nullptr); },                    "" },
        { "operator= text, host slot", [] (AAX_CString& s) { static_cast<AAX_IString&> (s) = static_cast<const char*> (nullptr); }, "" },
        { "operator= host string",    [&] (AAX_CString& s) { s = static_cast<const AAX_IString&> (hostString); },              "" },
        { "Append",                   [] (AAX_CString& s) { s.Append (nullptr); },                                             "abc" },
    };

    for (const auto& c : cases)
    {
        AAX_CString s ("abc");
        EXPECT_NO_THROW (c.apply (s)) << c.name;
        EXPECT_STREQ (s.Get(), c.expected) << c.name;
        EXPECT_EQ (s.Length(), (uint32_t) std::strlen (c.expected)) << c.name;
    }

    // Constructing from a host string that gives null yields the empty string.
    AAX_CString fromHostString (static_cast<const AAX_IString&> (hostString));
    EXPECT_EQ (fromHostString.Length(), 0u);
    EXPECT_STREQ (fromHostString.Get(), "");

    // A non-empty string differs from nullptr while the empty string does not, so null compares as
    // the empty text.
    EXPECT_TRUE (AAX_CString ("abc") != nullptr);
    EXPECT_FALSE (AAX_CString() != nullptr);
}

TEST (AAXString, EmbeddedZerosSurviveCopiesButNotTheInterface)
{
    AAX_CString withZero ("abcdef");
    // Writing a zero at index 2 keeps Length at 6, because the length is stored, not found by
    // scanning for a zero.
    withZero[2] = '\0';

    AAX_CString copy (withZero);
    EXPECT_EQ (copy.Length(), 6u);

    AAX_CString assigned;
    assigned = withZero;
    EXPECT_EQ (assigned.Length(), 6u);

    AAX_CString throughInterface;
    // Through the interface the text is read only up to its first zero, leaving "ab" with length
    // 2.
    throughInterface = static_cast<const AAX_IString&> (withZero);
    EXPECT_EQ (throughInterface.Length(), 2u);

    AAX_CString constructedFromInterface (static_cast<const AAX_IString&> (withZero));
    EXPECT_EQ (constructedFromInterface.Length(), 2u);

    AAX_CString other ("abXdeZ");
    other[2] = '\0';
    // Since comparison stops at the first zero, "ab\0def" equals "ab\0deZ" and also equals "ab".
    EXPECT_TRUE (withZero == other); // bytes after the zero take no part
    EXPECT_FALSE (withZero != other);
    EXPECT_FALSE (withZero != "ab");
    EXPECT_TRUE (withZero != "abc");

    auto& self = static_cast<AAX_IString&> (withZero);
    // Self-assignment through the interface leaves all six bytes in place instead of cutting at
    // the zero.
    withZero = static_cast<const AAX_IString&> (self);
    EXPECT_EQ (withZero.Length(), 6u);
}

TEST (AAXString, EraseBounds)
{
    struct Case { uint32_t pos, count; const char* expected; };
    // A position at the end erases nothing, and a count past the end is clipped: (5,6) keeps
    // "01234". A count of 0 changes nothing.
    const std::vector<Case> cases { { 10, 3, "0123456789" }, { 0, 10, "" }, { 5, 6, "01234" }, { 2, 3, "0156789" }, { 3, 0, "0123456789" } };

    for (const auto& c : cases)
    {
        AAX_CString s ("0123456789");
        s.Erase (c.pos, c.count);
        EXPECT_STREQ (s.Get(), c.expected) << c.pos << "," << c.count;
    }

    AAX_CString s ("0123456789");
    // A position past the end throws out_of_range and leaves the string as it was.
    EXPECT_THROW (s.Erase (11, 1), std::out_of_range);
    EXPECT_STREQ (s.Get(), "0123456789");
}

TEST (AAXString, SubStringInto)
{
    AAX_CString s ("Kestrane");
    AAX_CString out ("old");
    // SubStringInto replaces the old contents with the first n characters, and an n beyond the
    // length copies the whole string.
    s.SubStringInto (0, &out);
    EXPECT_STREQ (out.Get(), "");
    s.SubStringInto (4, &out);
    EXPECT_STREQ (out.Get(), "Kest");
    s.SubStringInto (100, &out);
    EXPECT_STREQ (out.Get(), "Kestrane");
}

namespace
{
    void checkNumberTables()
    {
        // AppendNumber writes exactly three decimals with no grouping or exponent, even for 1e20;
        // 0.0005 comes out as 0.001.
        const std::vector<std::pair<double, const char*>> appendTable {
            { 0.0, "0.000" }, { 1.25, "1.250" }, { -2.0, "-2.000" }, { 0.0005, "0.001" }, { 1.0e20, "100000000000000000000.000" }, { -0.25, "-0.250" } };

        for (const auto& [value, text] : appendTable)
        {
            AAX_CString s ("v=");
            s.AppendNumber (value);
            EXPECT_EQ (std::string (s.Get()), std::string ("v=") + text);
        }

        struct ParseCase { const char* text; bool ok; double value; };
        const std::vector<ParseCase> parseTable {
            { "  12.5abc", true, 12.5 }, { "", false, 0.0 }, { "abc", false, 0.0 }, { "-3e2", true, -300.0 },
            { "1,5", true, 1.0 }, { "1e999", false, 0.0 } };

        for (const auto& c : parseTable)
        {
            // 99 is a marker: a failed parse must overwrite it with 0 rather than leave it.
            double value = 99.0;
            EXPECT_EQ (AAX_CString (c.text).ToDouble (&value), c.ok) << c.text;
            EXPECT_DOUBLE_EQ (value, c.value) << c.text;
        }
    }
}

TEST (AAXString, NumberTablesInTheClassicLocale)
{
    checkNumberTables();
}

TEST (AAXString, NumberTablesUnderACommaDecimalGlobalLocale)
{
    // The guard holds the comma locale for this test body and resets to classic when it ends.
    CommaLocale locale;
    checkNumberTables();
}
