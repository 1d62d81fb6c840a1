# kestrane_copy_with_replacements(<source> <destination> <list of replacements>)
# Copies a JUCE file into the build tree with exact text replacements, at configure time.
# Each replacement is the name of a variable <name> holding the old text, with <name>_new
# the new text and <name>_what what it changes. If the source no longer holds an old text
# (a JUCE update), the configure stops and names what, so that no change can be dropped
# silently. The copy is rewritten only when its content changes, and the configure runs
# again when the source changes.
function(kestrane_copy_with_replacements source destination)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(READ "${source}" content)
    get_filename_component(source_name "${source}" NAME)
    foreach(name IN LISTS ARGN)
        string(FIND "${content}" "${${name}}" old_text_at)
        if(old_text_at EQUAL -1)
            message(FATAL_ERROR "${source_name} no longer has ${${name}_what}; check the build-tree copy of it")
        endif()
        string(REPLACE "${${name}}" "${${name}_new}" content "${content}")
    endforeach()
    file(WRITE "${destination}.new" "${content}")
    configure_file("${destination}.new" "${destination}" COPYONLY)
endfunction()

# kestrane_copy_with_replacement(<source> <destination> <old text> <new text> <what>)
# The same with one replacement.
function(kestrane_copy_with_replacement source destination old_text new_text what)
    set(the_replacement "${old_text}")
    set(the_replacement_new "${new_text}")
    set(the_replacement_what "${what}")
    kestrane_copy_with_replacements("${source}" "${destination}" the_replacement)
endfunction()
