#pragma once

#include <string>

/** The XML text of a saved state blob (what follows the magic number and the length field)
    that once got past the plug-in's state check, and what is wrong with it. */
struct HostileStateText
{
    const char* what;
    std::string text;
};

/** Texts on which JUCE's XML parser never returns: a processing instruction inside an
    element, followed by text. Set them only in a child process with a time limit. */
inline const HostileStateText hangingStateTexts[] {
    { "instruction then text in the root", "<PARAMETERS><?x?>a</PARAMETERS>" },
    { "instruction then text after an element", R"(<PARAMETERS><PARAM id="mix" value="33.0"/><?pi?>x</PARAMETERS>)" },
    { "instruction then a reference in an element", R"(<PARAMETERS><PARAM id="mix" value="33.0"><?p?>&amp;</PARAM></PARAMETERS>)" },
};
