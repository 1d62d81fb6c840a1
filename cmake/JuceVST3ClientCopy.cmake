# Kestrane.vst3 is built from a build-tree copy of JUCE's VST3 client that differs from
# JUCE's in one check. JUCE's JuceVST3Component::setStateInformation trusts the size of
# the private data at the end of a component state: a damaged size makes it read outside
# the state. The copy refuses such a state whole, and compares the "JUCEPrivateData"
# marker as bytes instead of decoding the state's last bytes as UTF-8 text. Every state
# JUCE's writer produces restores as before.
#
# The copy is made at configure time: the client source unchanged, and the wrapper it
# includes with the one replacement below. The wrapper finds its other files in the
# installed JUCE through -iquote. If JUCE's text differs, the configure stops.

set(juce_client_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(vst3_client_copy "${PROJECT_BINARY_DIR}/JuceVST3Client")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${juce_client_dir}/juce_audio_plugin_client_VST3.cpp")

configure_file("${juce_client_dir}/juce_audio_plugin_client_VST3.cpp"
    "${vst3_client_copy}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

set(trusting_check [==[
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
]==])

set(bounded_check [==[
            if (std::memcmp (buffer + size - jucePrivDataIdentifierSize, kJucePrivateDataIdentifier, jucePrivDataIdentifierSize) == 0)
            {
                // found a JUCE private data section
                uint64 privateDataSize;

                std::memcpy (&privateDataSize,
                             buffer + ((size_t) size - jucePrivDataIdentifierSize - sizeof (uint64)),
                             sizeof (uint64));

                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // The private data and the 8 zero bytes written before it must fit in what
                // the state holds before its size: a damaged size refuses the whole state.
                const auto sizeBeforeTrailer = size - jucePrivDataIdentifierSize - sizeof (uint64);

                if (sizeBeforeTrailer < sizeof (uint64) || privateDataSize > sizeBeforeTrailer - sizeof (uint64))
                    return;

                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]==])

kestrane_copy_with_replacement(
    "${juce_client_dir}/VST3/juce_VST3_Wrapper.cpp"
    "${vst3_client_copy}/VST3/juce_VST3_Wrapper.cpp"
    "${trusting_check}" "${bounded_check}"
    "the private-data check of setStateInformation")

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
target_compile_options(Kestrane_VST3 PRIVATE "SHELL:-iquote \"${juce_client_dir}/VST3\"")
