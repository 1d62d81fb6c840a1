# kestrane_copy_with_replacement(<source> <destination> <old text> <new text> <what>)
# Copies a JUCE file into the build tree with one exact text replacement, at configure
# time. If the source no longer holds the old text (a JUCE update), the configure stops
# and names <what>, so the change cannot be dropped silently. The copy is rewritten only
# when its content changes, and the configure runs again when the source changes.
function(kestrane_copy_with_replacement source destination old_text new_text what)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(READ "${source}" content)
    string(FIND "${content}" "${old_text}" old_text_at)
    if(old_text_at EQUAL -1)
        get_filename_component(source_name "${source}" NAME)
        message(FATAL_ERROR "${source_name} no longer has ${what}; check the build-tree copy of it")
    endif()
    string(REPLACE "${old_text}" "${new_text}" content "${content}")
    file(WRITE "${destination}.new" "${content}")
    configure_file("${destination}.new" "${destination}" COPYONLY)
endfunction()
