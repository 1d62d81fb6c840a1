# Read by CTest in the sanitizer build, before any test runs: the tests inherit these
# options. Every AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report
# ends its test program with a failure, except the reports from JUCE's own code that
# ubsan.supp names one by one.
set(kestrane_sanitizer_dir "${CMAKE_CURRENT_LIST_DIR}")
set(ENV{ASAN_OPTIONS} "halt_on_error=1:detect_leaks=1:strict_string_checks=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1:suppressions=${kestrane_sanitizer_dir}/ubsan.supp")
