# Kestrane.vst3 is built from a build-tree copy of JUCE's VST3 client that differs from
# JUCE's in how it reads a component state, with these exact replacements:
# - setStateInformation leaves the state's split and checks to the project's own code
#   (processor/Vst3ComponentState.h). JUCE's client trusts the size of the private data at
#   the end of a state, and hands the private data (the host's bypass) to ValueTree's reader,
#   which recurses once per level of nesting and allocates whatever count the bytes claim.
#   The copy refuses the whole state when the size does not fit, when the private data does
#   not follow the 8 zero bytes JUCE writes before it, or when it is not the small, shallow
#   tree JUCE writes. It compares the marker as bytes, where JUCE decodes the state's last
#   bytes as UTF-8 text; and it applies the private data only after the processor took its
#   part (OVStateRestorer), so that a state is restored whole or not at all.
# - readFromMemoryStream and readFromUnknownStream read the host's stream through the
#   project's own code (processor/Vst3StateStream.h), and setState learns from them when a
#   stream cannot be trusted. JUCE's readers drop the bytes of a read that does not answer
#   kResultOk, though the VST3 SDK's own file stream answers kResultFalse on a read that gets
#   fewer bytes than asked, as the one reaching the end does; add a count below zero to the
#   bytes read (a huge allocation that throws out of setState); and take a count above what
#   was asked for, which has JUCE read past its buffer. readFromMemoryStream read every
#   piece to the start of its block, and allocated whatever size the stream told, up to
#   100 MB. The copy keeps each byte a read counts and ends where its result code says; a
#   count below zero or above what was asked for refuses the state, the stream is read no
#   further, and setState answers kResultFalse. No more than the longest state Kestrane
#   accepts and one byte are asked for or held: a longer state is refused whole.
# - the include of the project's headers, and one reader of a host's stream for both
#   readers, which counts in Steinberg::int32 as IBStream::read does.
# Every state JUCE's writer produces restores as before.
#
# The copy is made at configure time: the client source unchanged, and the wrapper it
# includes with the replacements below. The wrapper finds its other files in the
# installed JUCE through -iquote. If JUCE's text differs, the configure stops.

set(juce_client_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(vst3_client_copy "${PROJECT_BINARY_DIR}/JuceVST3Client")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${juce_client_dir}/juce_audio_plugin_client_VST3.cpp")

configure_file("${juce_client_dir}/juce_audio_plugin_client_VST3.cpp"
    "${vst3_client_copy}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

set(common_include [==[
#include <juce_audio_processors/format_types/juce_VST3Common.h>
]==])
set(common_include_new [==[
#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include "Vst3ComponentState.h"
#include "Vst3StateStream.h"

// Reads of a host's stream for Vst3StateStream. IBStream counts in Steinberg::int32, a long
// on Windows; each count is handed back, whatever the read answers.
static ::Vst3StateStream::Read readerOfHostStream (Steinberg::IBStream* state)
{
    return [state] (void* buffer, int numBytes, int& numBytesRead)
    {
        Steinberg::int32 bytesRead = 0;
        const auto result = state->read (buffer, (Steinberg::int32) numBytes, &bytesRead);
        numBytesRead = (int) bytesRead;
        return result == Steinberg::kResultOk;
    };
}
]==])
set(common_include_what "the include of juce_VST3Common.h")

set(state_split [==[
        auto size = (uint64) sizeAsInt;

        // Check if this data was written with a newer JUCE version
        // and if it has the JUCE private data magic code at the end
        auto jucePrivDataIdentifierSize = std::strlen (kJucePrivateDataIdentifier);

        if ((size_t) size >= jucePrivDataIdentifierSize + sizeof (int64))
        {
            auto buffer = static_cast<const char*> (data);

            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));

            if (magic == kJucePrivateDataIdentifier)
            {
                // found a JUCE private data section
                uint64 privateDataSize;

                std::memcpy (&privateDataSize,
                             buffer + ((size_t) size - jucePrivDataIdentifierSize - sizeof (uint64)),
                             sizeof (uint64));

                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
            }
        }

        if (size > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (size));
]==])
set(state_split_new [==[
        // The state is split and checked before any of it is applied; the private data is
        // applied only once the processor took its part.
        const auto parts = ::Vst3ComponentState::split (data, sizeAsInt);

        if (! parts.accepted)
            return;

        if (parts.processorSize > 0
             && ! ::Vst3ComponentState::restoreProcessorPart (*pluginInstance, data, static_cast<int> (parts.processorSize)))
            return;

        if (parts.privateDataSize > 0)
            setJucePrivateStateInformation (parts.privateData, static_cast<int> (parts.privateDataSize));
]==])
set(state_split_what "the private-data split of setStateInformation")

set(memory_stream_signature [==[
    bool readFromMemoryStream (IBStream* state)
]==])
set(memory_stream_signature_new [==[
    bool readFromMemoryStream (IBStream* state, bool& untrustedStream)
]==])
set(memory_stream_signature_what "the signature of readFromMemoryStream")

set(memory_stream_read [==[
            MemoryBlock block (static_cast<size_t> (size));

            // turns out that Cubase 9 might give you the incorrect stream size :-(
            Steinberg::int32 bytesRead = 1;
            int len;

            for (len = 0; bytesRead > 0 && len < static_cast<int> (block.getSize()); len += bytesRead)
                if (state->read (block.getData(), static_cast<int32> (block.getSize()), &bytesRead) != kResultOk)
                    break;

            if (len == 0)
                return false;

            block.setSize (static_cast<size_t> (len));
]==])
set(memory_stream_read_new [==[
            // turns out that Cubase 9 might give you the incorrect stream size :-(
            MemoryBlock block;
            const auto read = ::Vst3StateStream::readSized (readerOfHostStream (state), size, block);

            untrustedStream = read == ::Vst3StateStream::Outcome::untrusted;

            if (read == ::Vst3StateStream::Outcome::tooLong)
                return true;   // refused whole, as the processor refuses a state

            if (read != ::Vst3StateStream::Outcome::complete)
                return false;
]==])
set(memory_stream_read_what "the stream reading of readFromMemoryStream")

set(unknown_stream_read [==[
    bool readFromUnknownStream (IBStream* state)
    {
        MemoryOutputStream allData;

        {
            const size_t bytesPerBlock = 4096;
            HeapBlock<char> buffer (bytesPerBlock);

            for (;;)
            {
                Steinberg::int32 bytesRead = 0;
                auto status = state->read (buffer, (Steinberg::int32) bytesPerBlock, &bytesRead);

                if (bytesRead <= 0 || (status != kResultTrue && ! getHostType().isWavelab()))
                    break;

                allData.write (buffer, static_cast<size_t> (bytesRead));
            }
        }

        const size_t dataSize = allData.getDataSize();

        if (dataSize <= 0 || dataSize >= 0x7fffffff)
            return false;

        loadStateData (allData.getData(), (int) dataSize);
        return true;
    }
]==])
set(unknown_stream_read_new [==[
    bool readFromUnknownStream (IBStream* state, bool& untrustedStream)
    {
        MemoryBlock allData;
        const auto read = ::Vst3StateStream::readUnsized (readerOfHostStream (state), getHostType().isWavelab(), allData);

        untrustedStream = read == ::Vst3StateStream::Outcome::untrusted;

        if (read == ::Vst3StateStream::Outcome::tooLong)
            return true;   // refused whole, as the processor refuses a state

        if (read != ::Vst3StateStream::Outcome::complete)
            return false;

        loadStateData (allData.getData(), (int) allData.getSize());
        return true;
    }
]==])
set(unknown_stream_read_what "readFromUnknownStream")

set(set_state_read [==[
            if (! getHostType().isFruityLoops() && readFromMemoryStream (state))
                return kResultTrue;

            if (readFromUnknownStream (state))
                return kResultTrue;
]==])
set(set_state_read_new [==[
            // A stream whose read counted bytes it cannot have delivered is read no further.
            auto untrustedStream = false;

            if (! getHostType().isFruityLoops() && readFromMemoryStream (state, untrustedStream))
                return kResultTrue;

            if (! untrustedStream && readFromUnknownStream (state, untrustedStream))
                return kResultTrue;
]==])
set(set_state_read_what "the stream reading of setState")

kestrane_copy_with_replacements(
    "${juce_client_dir}/VST3/juce_VST3_Wrapper.cpp"
    "${vst3_client_copy}/VST3/juce_VST3_Wrapper.cpp"
    common_include state_split memory_stream_signature memory_stream_read unknown_stream_read set_state_read)

# JUCE's VST3 client target lists every client source of the module; only the VST3 one
# is swapped for the copy.
get_target_property(vst3_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FIND vst3_client_sources "${juce_client_dir}/juce_audio_plugin_client_VST3.cpp" vst3_client_at)
if(vst3_client_at EQUAL -1)
    message(FATAL_ERROR "juce::juce_audio_plugin_client_VST3 no longer lists juce_audio_plugin_client_VST3.cpp; check the VST3 client build")
endif()
list(REMOVE_AT vst3_client_sources ${vst3_client_at})
list(INSERT vst3_client_sources ${vst3_client_at} "${vst3_client_copy}/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${vst3_client_sources})
target_compile_options(Kestrane_VST3 PRIVATE "SHELL:-iquote \"${juce_client_dir}/VST3\""
    "SHELL:-iquote \"${PROJECT_SOURCE_DIR}/processor\"")
