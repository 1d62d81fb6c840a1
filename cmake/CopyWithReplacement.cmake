# kestrane_copy_with_replacements(<source> <destination> <list of replacements>)
# Copies a JUCE file into the build tree with exact text replacements, at configure time.
# Each replacement is the name of a variable <name> holding the old text, with <name>_new
# the new text (empty to delete the old text) and <name>_what what it changes. The
# replacements apply in turn, each to the text the ones before it left. So that no change
# can be dropped, doubled or made to something else silently, the configure stops and
# names the replacement and the source when the old text is undefined or empty (a
# misspelt name would find "" and change nothing), when <name>_new or <name>_what is
# undefined, or when the text does not hold the old text exactly once (a JUCE update).
# The copy is rewritten only when its content changes, and the configure runs again when
# the source changes.
function(kestrane_copy_with_replacements source destination)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(READ "${source}" content)
    foreach(name IN LISTS ARGN)
        set(replacement "the replacement ${name}")
        if(DEFINED ${name}_what)
            string(APPEND replacement " (${${name}_what})")
        endif()
        string(LENGTH "${${name}}" old_text_length)
        if(NOT DEFINED ${name})
            message(FATAL_ERROR "${source}: ${replacement} has no old text: ${name} is not defined")
        elseif(old_text_length EQUAL 0)
            message(FATAL_ERROR "${source}: ${replacement} has an empty old text")
        elseif(NOT DEFINED ${name}_new)
            message(FATAL_ERROR "${source}: ${replacement} has no new text: ${name}_new is not defined (\"\" deletes the old text)")
        elseif(NOT DEFINED ${name}_what)
            message(FATAL_ERROR "${source}: ${replacement} has no description: ${name}_what is not defined")
        endif()
        string(FIND "${content}" "${${name}}" old_text_at)
        if(old_text_at EQUAL -1)
            message(FATAL_ERROR "${source} no longer holds the old text of ${replacement}; check JUCE's text against it")
        endif()
        # Searched again from the next byte, so that overlapping occurrences count too.
        math(EXPR after_old_text_start "${old_text_at} + 1")
        string(SUBSTRING "${content}" ${after_old_text_start} -1 rest)
        string(FIND "${rest}" "${${name}}" another_old_text_at)
        if(NOT another_old_text_at EQUAL -1)
            message(FATAL_ERROR "${source} holds the old text of ${replacement} more than once; make the old text match one place")
        endif()
        string(REPLACE "${${name}}" "${${name}_new}" content "${content}")
    endforeach()
    file(WRITE "${destination}.new" "${content}")
    configure_file("${destination}.new" "${destination}" COPYONLY)
endfunction()

# kestrane_copy_with_replacement(<source> <destination> <old text> <new text> <what>)
# The same with one replacement.
function(kestrane_copy_with_replacement source destination old_text new_text what)
    set(old_text_new "${new_text}")
    set(old_text_what "${what}")
    kestrane_copy_with_replacements("${source}" "${destination}" old_text)
endfunction()
