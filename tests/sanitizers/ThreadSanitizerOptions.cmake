# Read by CTest in the thread sanitizer build, before any test runs: every
# ThreadSanitizer report ends its test program with a failure.
set(ENV{TSAN_OPTIONS} "halt_on_error=1:second_deadlock_stack=1")
