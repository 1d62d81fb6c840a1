#pragma once

#include <functional>
#include <string>
#include <vector>

/** A shape of saved state text that can be made of any length, and what makes it slow for
    JUCE's XML parser if it is. Each restores a mix of 33 while it is short; at the longest
    text a restore accepts, the shapes made of ever new names are refused for their names. */
struct LongStateText
{
    const char* what;
    std::string before;
    std::function<std::string (int index)> unit;
    std::string after;
    bool readAtLengthCap = true;

    /** before, as many units as fit (numbered from firstIndex), then spaces up to exactly
        size bytes, then after. */
    std::string filledTo (size_t size, int firstIndex = 0) const
    {
        auto text = before;

        for (int i = firstIndex;; ++i)
        {
            const auto next = unit (i);

            if (text.size() + next.size() + after.size() > size)
                break;

            text += next;
        }

        return text + std::string (size - text.size() - after.size(), ' ') + after;
    }
};

inline std::vector<LongStateText> longStateTexts()
{
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS)";
    const std::string mix = R"(<PARAM id="mix" value="33.0"/>)";

    return {
        { "spaces", head + ">" + mix, [] (int) { return std::string (" "); }, "</PARAMETERS>" },
        // Each reference reallocates the value's string to exactly its new length.
        { "references in one value", head + ">" + mix + R"(<PARAM id="x" value=")",
          [] (int i) { return std::string (i % 2 == 0 ? "&amp;" : "&#65;"); }, R"("/></PARAMETERS>)" },
        // Each new name is inserted into JUCE's sorted string pool.
        { "distinct attribute names", head, [] (int i) { return " a" + std::to_string (i) + "=''"; }, ">" + mix + "</PARAMETERS>", false },
        { "distinct element names", head + ">" + mix, [] (int i) { return "<e" + std::to_string (i) + "/>"; }, "</PARAMETERS>", false },
        // Written back escaped, each of these characters takes several bytes.
        { "characters the writer escapes", head + ">" + mix + R"(<PARAM id="x" value="1" note=")",
          [] (int) { return std::string ("'\n<"); }, R"("/></PARAMETERS>)" },
    };
}
