#include "SavedStateText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace SavedStateText
{
    namespace
    {
        using Pointer = juce::String::CharPointerType;

        constexpr juce::uint32 magicXmlNumber = 0x21324356;

        bool isNameChar (juce::juce_wchar c) noexcept
        {
            // The ASCII part of what JUCE's parser takes for a name character: a name with
            // any other character is refused rather than guessed at.
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        }

        // Strict UTF-8 (RFC 3629) over exactly numBytes bytes: no overlong form, surrogate,
        // code point above U+10FFFF, stray continuation byte or sequence cut short. JUCE's
        // CharPointer_UTF8 steps over as many bytes as a lead byte announces without looking
        // at them, so a sequence cut short would carry every reader past the terminating
        // zero; and it decodes overlong forms, so "\xC0\xBC" would read as '<'.
        bool isValidUtf8 (const char* text, size_t numBytes) noexcept
        {
            const auto* p = reinterpret_cast<const unsigned char*> (text);
            const auto* const end = p + numBytes;

            while (p < end)
            {
                const auto lead = *p++;

                if (lead < 0x80)
                    continue;

                int extra = 0;
                unsigned char lowest = 0x80, highest = 0xbf;   // the range of the second byte

                if (lead >= 0xc2 && lead <= 0xdf)       { extra = 1; }
                else if (lead >= 0xe0 && lead <= 0xef)  { extra = 2; lowest = lead == 0xe0 ? 0xa0 : 0x80; highest = lead == 0xed ? 0x9f : 0xbf; }
                else if (lead >= 0xf0 && lead <= 0xf4)  { extra = 3; lowest = lead == 0xf0 ? 0x90 : 0x80; highest = lead == 0xf4 ? 0x8f : 0xbf; }
                else                                    return false;

                if (end - p < extra || *p < lowest || *p > highest)
                    return false;

                for (int i = 1; i < extra; ++i)
                    if ((p[i] & 0xc0) != 0x80)
                        return false;

                p += extra;
            }

            return true;
        }

        bool isSpace (juce::juce_wchar c) noexcept
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        }

        void skipSpaces (Pointer& p) noexcept
        {
            while (isSpace (*p))
                ++p;
        }

        bool startsWith (Pointer p, const char* ascii) noexcept
        {
            for (; *ascii != 0; ++ascii, ++p)
                if (*p != (juce::juce_wchar) (unsigned char) *ascii)
                    return false;

            return true;
        }

        // p is on an opener ("<!--", "<?", ...). Moves past the next terminator after it,
        // searching from where JUCE's parser searches, so that "<!-->" does not count as a
        // whole comment; false when there is none.
        bool skipPast (Pointer& p, const char* opener, const char* terminator) noexcept
        {
            p += (int) std::strlen (opener);
            const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));

            if (index < 0)
                return false;

            p += index + (int) std::strlen (terminator);
            return true;
        }

        // p is on an '&'. Moves past a reference that JUCE's parser reads as exactly these
        // characters: one of the five predefined entities, in any letter case, or a decimal
        // (up to 12 digits) or hexadecimal (up to 8 digits) character reference.
        bool skipReference (Pointer& p) noexcept
        {
            ++p;

            for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                const auto length = (int) std::strlen (name);

                if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
                {
                    p += length;
                    return true;
                }
            }

            if (*p != '#')
                return false;

            ++p;
            const bool hex = (*p == 'x' || *p == 'X');

            if (hex)
                ++p;

            int digits = 0;

            while (hex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'))
            {
                ++p;
                ++digits;
            }

            if (digits == 0 || digits > (hex ? 8 : 12) || *p != ';')
                return false;

            ++p;
            return true;
        }

        // The distinct element and attribute names met so far, up to maxDistinctNames: each
        // name is compared with at most that many, so the count costs time in proportion
        // to the text's length.
        class DistinctNames
        {
        public:
            bool add (std::string_view name) noexcept
            {
                const auto end = names.begin() + numNames;

                if (std::find (names.begin(), end, name) != end)
                    return true;

                if (numNames == (int) names.size())
                    return false;

                names[(size_t) numNames++] = name;
                return true;
            }

        private:
            std::array<std::string_view, maxDistinctNames> names;
            int numNames = 0;
        };

        std::string_view nameAt (Pointer& p) noexcept
        {
            const auto* start = p.getAddress();

            while (isNameChar (*p))
                ++p;

            return { start, (size_t) (p.getAddress() - start) };
        }

        // Whether no two of the names are the same. JUCE's element keeps both of a repeated
        // attribute and answers the first, while the parameter tree keeps the last: the
        // plug-in would run with one value and save the other.
        bool areAllDifferent (std::vector<std::string_view>& names)
        {
            std::sort (names.begin(), names.end());
            return std::adjacent_find (names.begin(), names.end()) == names.end();
        }

        // p is just past an element's name. Reads the attributes up to the end of the start
        // tag; empty is set for a tag that closes itself. names is scratch space; every
        // attribute name is added to distinct.
        bool readStartTagRest (Pointer& p, bool& empty, std::vector<std::string_view>& names, DistinctNames& distinct)
        {
            names.clear();

            for (;;)
            {
                skipSpaces (p);

                if (*p == '/' && p[1] == '>')
                {
                    p += 2;
                    empty = true;
                    return areAllDifferent (names);
                }

                if (*p == '>')
                {
                    ++p;
                    empty = false;
                    return areAllDifferent (names);
                }

                if (! isNameChar (*p))
                    return false;

                names.push_back (nameAt (p));

                // JUCE's tree decodes "base64:value" into a second property named "value",
                // which the comparison of names would not see.
                if (names.back().compare (0, 7, "base64:") == 0 || ! distinct.add (names.back()))
                    return false;

                skipSpaces (p);

                if (*p != '=')
                    return false;

                ++p;
                skipSpaces (p);

                const auto quote = *p;

                if (quote != '"' && quote != '\'')
                    return false;

                ++p;

                while (*p != quote)
                {
                    if (p.isEmpty())
                        return false;

                    if (*p == '&')
                    {
                        if (! skipReference (p))
                            return false;
                    }
                    else
                    {
                        ++p;
                    }
                }

                ++p;
            }
        }
    }

    juce::String fromBinary (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
            return {};

        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (length <= 0)
            return {};

        // JUCE copies this many bytes, and its text ends at the first zero byte among them:
        // exactly the bytes before that zero must be valid UTF-8, checked before anything
        // reads them as characters. A zero further on than the longest text does not matter.
        const auto* bytes = static_cast<const char*> (data) + 8;
        const auto available = (size_t) juce::jmin (sizeInBytes - 8, length);
        const auto searched = juce::jmin (available, (size_t) maxTextBytes + 1);
        const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, searched));
        const auto textBytes = zero != nullptr ? (size_t) (zero - bytes) : available;

        if (textBytes > (size_t) maxTextBytes || ! isValidUtf8 (bytes, textBytes))
            return {};

        return juce::String::fromUTF8 (bytes, (int) textBytes);
    }

    bool isCompleteAndShallow (const juce::String& text, int maxDepth)
    {
        // The bytes up to the terminating zero, counted without decoding them: JUCE's own
        // count steps through the characters and would overrun a sequence cut short.
        const auto* bytes = text.toRawUTF8();

        if (! isValidUtf8 (bytes, std::strlen (bytes)))
            return false;

        auto p = text.getCharPointer();
        int depth = 0;
        std::vector<std::string_view> attributeNames;
        DistinctNames distinctNames;

        for (;;)
        {
            if (p.isEmpty())
                return false;   // the root element is missing or not closed

            if (*p != '<')
            {
                if (depth == 0 && ! isSpace (*p))
                    return false;   // text outside the root element

                if (*p == '&')
                {
                    if (! skipReference (p))
                        return false;
                }
                else
                {
                    ++p;
                }

                continue;
            }

            if (startsWith (p, "<!--"))
            {
                if (! skipPast (p, "<!--", "-->"))
                    return false;
            }
            else if (p[1] == '?')
            {
                // Inside an element, JUCE's parser skips an instruction when it looks for
                // the next element, but not when it reads text: an instruction followed by
                // text makes it roll back to the instruction and skip it again, for ever.
                if (depth > 0 || ! skipPast (p, "<?", "?>"))
                    return false;
            }
            else if (startsWith (p, "<![CDATA["))
            {
                if (depth == 0 || ! skipPast (p, "<![CDATA[", "]]>"))
                    return false;
            }
            else if (p[1] == '/')
            {
                if (depth == 0 || ! skipPast (p, "</", ">"))
                    return false;

                if (--depth == 0)
                    return true;
            }
            else
            {
                ++p;
                skipSpaces (p);

                if (! isNameChar (*p) || depth >= maxDepth || ! distinctNames.add (nameAt (p)))
                    return false;

                bool empty = false;

                if (! readStartTagRest (p, empty, attributeNames, distinctNames))
                    return false;

                if (! empty)
                    ++depth;
                else if (depth == 0)
                    return true;
            }
        }
    }
}
