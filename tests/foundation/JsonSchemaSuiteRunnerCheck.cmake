# Checks how the JSON-Schema suite runner ends when it has nothing to run:
# without its argument it prints its usage and exits 2; with a missing suite it
# skips (77) on a developer's checkout and fails with exactly one line under
# CI=true. Run as: cmake -DRUNNER=<runner> -DMISSING=<absent folder> -P <this file>
function(run_case label expected_code)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${label}: exit code ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  set(case_out "${out}" PARENT_SCOPE)
  set(case_err "${err}" PARENT_SCOPE)
endfunction()

if(EXISTS ${MISSING})
  message(FATAL_ERROR "${MISSING} must not exist")
endif()

run_case("no argument" 2 ${CMAKE_COMMAND} -E env --unset=CI ${RUNNER})
if(NOT case_err MATCHES "^usage: ")
  message(FATAL_ERROR "no argument: no usage text on standard error: ${case_err}")
endif()

run_case("missing suite" 77 ${CMAKE_COMMAND} -E env --unset=CI ${RUNNER} ${MISSING})

run_case("missing suite under CI" 1 ${CMAKE_COMMAND} -E env CI=true ${RUNNER} ${MISSING})
string(REGEX MATCHALL "\n" breaks "${case_out}")
list(LENGTH breaks lines)
if(NOT lines EQUAL 1 OR NOT case_out MATCHES "^FAILED: JSON-Schema test suite not found at .*no-such-suite")
  message(FATAL_ERROR "missing suite under CI: expected one FAILED line, got: ${case_out}")
endif()
