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

/** Texts that are not valid UTF-8, each of them otherwise a state the check would accept or
    at least scan. JUCE's UTF-8 character pointer steps over as many bytes as a lead byte
    announces without looking at them: a sequence cut short at the end of the text carries
    every reader past its terminating zero. */
inline const HostileStateText invalidUtf8StateTexts[] {
    { "sequence cut short at the end of the text", "<PARAMETERS>\xF0" },
    { "sequence cut short at the end of an attribute value", R"(<PARAMETERS><PARAM id="mix" value=")" "\xE2\x82" },
    { "sequence cut short at the end of a comment", "<PARAMETERS><!-- \xF0\x9F\x8E" },
    { "sequence cut short by a zero byte",
      std::string ("<PARAMETERS>\xF0\0", 14) + R"(<PARAM id="mix" value="33.0"/></PARAMETERS>)" },
    { "lone continuation byte", R"(<PARAMETERS><PARAM id="mix" value="33.0"/>)" "\x80</PARAMETERS>" },
    { "overlong form of '<'", R"(<PARAMETERS><PARAM id="mix" value="33.0"/>)" "\xC0\xBC/PARAMETERS>" },
    { "surrogate in an attribute value", R"(<PARAMETERS><PARAM id="mix" value="33.0" note=")" "\xED\xA0\x80\"/></PARAMETERS>" },
    { "invalid byte in an attribute value", R"(<PARAMETERS><PARAM id="mix" value="33.0)" "\xFF\x80\x80\x80\"/></PARAMETERS>" },
};

/** Texts that give a parameter's value twice under two names. JUCE's tree decodes an
    attribute named "base64:value" into a second "value" property, so the parameter would
    run with one value and save the other. "3.3kmd" is JUCE's base64 form of "xyz". */
inline const HostileStateText valueGivenTwiceStateTexts[] {
    { "base64 value before the value", R"(<PARAMETERS><PARAM id="stutterTimeFree" base64:value="3.3kmd" value="500"/></PARAMETERS>)" },
    { "base64 value after the value", R"(<PARAMETERS><PARAM id="stutterTimeFree" value="500" base64:value="3.3kmd"/></PARAMETERS>)" },
    { "base64 value beside the mix", R"(<PARAMETERS><PARAM id="mix" base64:value="3.3kmd" value="50"/></PARAMETERS>)" },
};
