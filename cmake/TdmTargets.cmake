# Helpers that keep every subsystem's build description to a few lines.

# tdm_add_library(<name> SOURCES <files...> [PUBLIC_DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# One static library per source folder; the project root's src/ is the include root,
# so headers are included as "foundation/Log.h".
function(tdm_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(TDM_UNITY_LIBS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TDM_UNITY_BATCH})
  endif()
endfunction()

# tdm_unit_test_needs(<targets...>): the targets a test labelled "unit" runs
# beside its own binary (a program it starts, a runner). The target
# tdm_unit_tests builds every "unit" test binary and these, and nothing else:
# the sanitizer build builds only that.
function(tdm_unit_test_needs)
  if(NOT TARGET tdm_unit_tests)
    add_custom_target(tdm_unit_tests)
  endif()
  add_dependencies(tdm_unit_tests ${ARGN})
endfunction()

# tdm_add_test(<subsystem> SOURCES <files...> DEPS <targets...> [LABELS <labels...>]
#              [PROPERTIES <name> <value>...] [NO_UNITY])
# One GoogleTest binary per subsystem, each test registered with CTest; every
# binary links the shared helpers of tests/support (tdm_test_support).
# The label "unit" marks the tests that also run under the sanitizers in CI;
# those binaries belong to the target tdm_unit_tests. The sources are built
# in unity batches (TDM_UNITY_TESTS) unless NO_UNITY is given: name clashes
# between the files' own helpers are then the reason, not a fault.
function(tdm_add_test subsystem)
  cmake_parse_arguments(ARG "NO_UNITY" "" "SOURCES;DEPS;LABELS;PROPERTIES" ${ARGN})
  set(target tdm_${subsystem}_tests)
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} tdm_test_support GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  if(TDM_TEST_OPT_LEVEL AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O${TDM_TEST_OPT_LEVEL})
  endif()
  if(TDM_SANITIZE AND NOT TDM_SANITIZE_TEST_OPT_LEVEL STREQUAL "")
    target_compile_options(${target} PRIVATE -O${TDM_SANITIZE_TEST_OPT_LEVEL})
  endif()
  if(TDM_UNITY_TESTS AND NOT ARG_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TDM_UNITY_BATCH})
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if("unit" IN_LIST ARG_LABELS)
    tdm_unit_test_needs(${target})
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${ARG_LABELS}" ${ARG_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()
