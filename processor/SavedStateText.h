#pragma once

#include <juce_core/juce_core.h>

/** The XML text of a saved state blob, and the checks it passes before JUCE parses it. */
namespace SavedStateText
{
    /** The deepest element nesting a restored state may have. The processor's own tree
        is two levels deep; JUCE's XML parser recurses once per level, so a blob nested
        thousands of levels deep would overflow the host's stack. */
    constexpr int maxElementDepth = 8;

    /** The longest text, in bytes, a restored state may have: a hundred times what the
        processor writes. JUCE's XML parser slows down more than in proportion to some
        texts' length (references in one value, many distinct names), so the length
        bounds its time. */
    constexpr int maxTextBytes = 64 * 1024;

    /** The most distinct element and attribute names a restored state may use. The
        processor writes four; JUCE keeps every name it parses in its global string pool,
        sorted, and drops unused ones only every 30 seconds, so texts made of names never
        seen before would make each restore slower than the one before. */
    constexpr int maxDistinctNames = 32;

    /** The text that juce::AudioProcessor::getXmlFromBinary would parse: empty unless the
        blob is longer than 8 bytes, starts with the magic number and has a positive length
        field; then the UTF-8 text of that length, or up to the blob's end if shorter, or up
        to the first zero byte among those. Empty as well when that text is longer than
        maxTextBytes, and when its bytes are not strict UTF-8 (RFC 3629): JUCE's character
        pointer steps over as many bytes as a lead byte announces without looking at them,
        so a sequence cut short would carry every reader of the text past its end. */
    juce::String fromBinary (const void* data, int sizeInBytes);

    /** True when the text is one complete XML document whose elements nest no deeper than
        maxElementDepth.

        A bounded, non-recursive scan that follows the way JUCE's parser reads elements, tags,
        attribute values, comments, processing instructions and CDATA sections, so that no
        element JUCE would open escapes the count. It refuses whatever it is not sure of and
        our own writer never produces: text that is not strict UTF-8, a document type
        declaration (whose entities JUCE expands, unbounded), an entity other than the five
        predefined ones or a numeric character reference, a comment or processing
        instruction inside a tag, a processing instruction inside the root element (JUCE's
        parser never returns from one followed by text), an attribute value without quotes,
        an attribute repeated in one tag, an attribute whose name starts with "base64:"
        (JUCE's tree reads it as a second attribute with the name that follows), more than
        maxDistinctNames distinct element and attribute names.
        Complete means the root element is closed; JUCE's lenient parser would otherwise
        accept a text cut short inside the root's start tag as an empty root. */
    bool isCompleteAndShallow (const juce::String& text, int maxDepth = maxElementDepth);
}
