# cmake -DCASE=<case> -DCOPY_MODULE=<CopyWithReplacement.cmake> -DWORK_DIR=<dir>
#       -DGENERATOR=<generator> [-DMAKE_PROGRAM=<program>] -P CopyWithReplacementCase.cmake
# Configures a small project that copies a sample file with the case's replacements, and
# checks that the configure stops and names the replacement (its variable, its description
# when it has one, and the sample), or that it succeeds and the copy holds the expected text.
# The texts hold what trips CMake's lists and brackets: semicolons, brackets, quotes, \ and ${.

foreach(argument CASE COPY_MODULE WORK_DIR GENERATOR)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "${argument} is not given")
    endif()
endforeach()

# Every case's project starts with the sample and three replacements that are right for it.
set(project_start [===[
cmake_minimum_required(VERSION 3.22)
project(CopyWithReplacementCase NONE)
include("${COPY_MODULE}")

set(sample "${CMAKE_CURRENT_BINARY_DIR}/kestrane_sample.txt")
set(copy "${CMAKE_CURRENT_BINARY_DIR}/copied.txt")
file(WRITE "${sample}" [==[
// A sample with what trips CMake: ; [ ] " \ ${ }
const char* names[] = { "a;b", "[[c]]" };
int guard[2] = { 0, 1 }; // "[=[guard]=]" \; ${not_a_variable}
int twice = 1; ++twice;
int other = 2;
int twice = 1; ++twice;
]==])

set(names_line [==[
const char* names[] = { "a;b", "[[c]]" };
]==])
set(names_line_new [==[
const char* names[] = { "a;b;c", "[[d]]", "\;" };
]==])
set(names_line_what "the line of names")

set(guard_line [==[
int guard[2] = { 0, 1 }; // "[=[guard]=]" \; ${not_a_variable}
]==])
set(guard_line_new "")
set(guard_line_what "the guard line")

set(twice_line [==[
int twice = 1; ++twice;
]==])
set(twice_line_new "int once;\n")
set(twice_line_what "the twice-written line")
]===])

set(sample_without_guard [==[
// A sample with what trips CMake: ; [ ] " \ ${ }
const char* names[] = { "a;b", "[[c]]" };
int twice = 1; ++twice;
int other = 2;
int twice = 1; ++twice;
]==])

# The table: each case's calls, and either what its failure must name or the copy it makes.
if(CASE STREQUAL "UndefinedOldText")
    set(case_calls [==[kestrane_copy_with_replacements("${sample}" "${copy}" names_line gaurd_line)]==])
    set(failure_names gaurd_line)
elseif(CASE STREQUAL "EmptyOldText")
    set(case_calls [==[
set(guard_line "")
kestrane_copy_with_replacements("${sample}" "${copy}" names_line guard_line)
]==])
    set(failure_names guard_line "the guard line")
elseif(CASE STREQUAL "UndefinedNewText")
    set(case_calls [==[
unset(guard_line_new)
kestrane_copy_with_replacements("${sample}" "${copy}" names_line guard_line)
]==])
    set(failure_names guard_line "the guard line")
elseif(CASE STREQUAL "UndefinedDescription")
    set(case_calls [==[
unset(guard_line_what)
kestrane_copy_with_replacements("${sample}" "${copy}" names_line guard_line)
]==])
    set(failure_names guard_line)
elseif(CASE STREQUAL "OldTextTwice")
    set(case_calls [==[kestrane_copy_with_replacements("${sample}" "${copy}" names_line twice_line)]==])
    set(failure_names twice_line "the twice-written line")
elseif(CASE STREQUAL "OldTextMissing")
    set(case_calls [==[
string(REPLACE "guard[2]" "guard[3]" guard_line "${guard_line}")
kestrane_copy_with_replacements("${sample}" "${copy}" names_line guard_line)
]==])
    set(failure_names guard_line "the guard line")
elseif(CASE STREQUAL "ExactlyOnce")
    set(case_calls [==[kestrane_copy_with_replacements("${sample}" "${copy}" guard_line names_line)]==])
    set(expected_copy [==[
// A sample with what trips CMake: ; [ ] " \ ${ }
const char* names[] = { "a;b;c", "[[d]]", "\;" };
int twice = 1; ++twice;
int other = 2;
int twice = 1; ++twice;
]==])
elseif(CASE STREQUAL "OneReplacementExactlyOnce")
    set(case_calls [==[kestrane_copy_with_replacement("${sample}" "${copy}" "${guard_line}" "" "the guard line")]==])
    set(expected_copy "${sample_without_guard}")
else()
    message(FATAL_ERROR "No case ${CASE}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/source/CMakeLists.txt" "${project_start}\n${case_calls}\n")

set(generator_options -G "${GENERATOR}")
if(MAKE_PROGRAM)
    list(APPEND generator_options "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" ${generator_options} "-DCOPY_MODULE=${COPY_MODULE}"
        -S "${WORK_DIR}/source" -B "${WORK_DIR}/build"
    RESULT_VARIABLE configure_result
    OUTPUT_VARIABLE configure_output
    ERROR_VARIABLE configure_output)

if(DEFINED failure_names)
    if(configure_result EQUAL 0)
        list(JOIN failure_names ", " all_names)
        message(FATAL_ERROR "${CASE}: the configure succeeded; it must stop and name ${all_names}")
    endif()
    # CMake wraps a long message over lines.
    string(REGEX REPLACE "[ \t\r\n]+" " " flat_output "${configure_output}")
    foreach(name IN LISTS failure_names ITEMS kestrane_sample.txt)
        string(FIND "${flat_output}" "${name}" name_at)
        if(name_at EQUAL -1)
            message(FATAL_ERROR "${CASE}: the configure stopped without naming \"${name}\":\n${configure_output}")
        endif()
    endforeach()
else()
    if(NOT configure_result EQUAL 0)
        message(FATAL_ERROR "${CASE}: the configure failed:\n${configure_output}")
    endif()
    file(READ "${WORK_DIR}/build/copied.txt" copy_content)
    if(NOT copy_content STREQUAL expected_copy)
        message(FATAL_ERROR "${CASE}: the copy holds\n${copy_content}\ninstead of\n${expected_copy}")
    endif()
endif()
