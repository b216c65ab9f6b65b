# What keeps the build fast without touching what it produces: a faster
# linker when one is installed, the amount of debug information, and unity
# builds of the test binaries. None of it changes the code generation flags
# (-ffp-contract=off stays, no -ffast-math).

# TDM_LINKER: "auto" takes mold, then lld, when the compiler can use them;
# "default" keeps the toolchain's own linker; any other value is given to
# -fuse-ld= as it is.
set(TDM_LINKER "auto" CACHE STRING "Linker for -fuse-ld= (auto: mold, then lld, when installed)")
include(CheckLinkerFlag)
set(tdm_linker "")
if(TDM_LINKER STREQUAL "auto")
  foreach(candidate mold lld)
    check_linker_flag(CXX "-fuse-ld=${candidate}" TDM_HAS_LINKER_${candidate})
    if(TDM_HAS_LINKER_${candidate})
      set(tdm_linker ${candidate})
      break()
    endif()
  endforeach()
elseif(NOT TDM_LINKER STREQUAL "default")
  set(tdm_linker ${TDM_LINKER})
endif()
if(tdm_linker)
  add_link_options(-fuse-ld=${tdm_linker})
  message(STATUS "Linking with ${tdm_linker}")
endif()

# TDM_DEBUG_INFO: empty keeps the build type's debug information; 0, 1, 2 or 3
# gives -g<level> to every compile. The CI presets take 1: line tables and
# function names for sanitizer reports and crash addresses, no variables.
set(TDM_DEBUG_INFO "" CACHE STRING "Debug information level -g<level> (empty: the build type's own)")
if(NOT TDM_DEBUG_INFO STREQUAL "")
  add_compile_options(-g${TDM_DEBUG_INFO})
endif()

# TDM_UNITY_TESTS: each test binary compiles its sources in batches of
# TDM_UNITY_BATCH files (CMake's unity build), so GoogleTest, nlohmann-json
# and the project's headers are read once per batch instead of once per
# file. Sources with compile definitions of their own stay apart (CMake's
# rule), so does a file whose helpers share a name with another file's of the
# binary (source property SKIP_UNITY_BUILD_INCLUSION, set beside the binary),
# and a test binary whose sources do not build together at all says so with
# NO_UNITY (tdm_add_test). Precompiled headers were measured and left out:
# GCC's precompiled GoogleTest alone is 90 MB, and loading it costs a small
# file about what it saves.
option(TDM_UNITY_TESTS "Unity builds for the test binaries" ON)
set(TDM_UNITY_BATCH 8 CACHE STRING "Sources per unity batch of a test binary")

# TDM_UNITY_LIBS: the libraries under src/ compile in unity batches of
# TDM_UNITY_BATCH files as well. A file whose file-local helpers clash with
# another file's of the same library sets SKIP_UNITY_BUILD_INCLUSION beside
# the library.
option(TDM_UNITY_LIBS "Unity builds for the libraries under src/" ON)

# TDM_TEST_OPT_LEVEL: the optimisation level of the test binaries' own
# sources in the optimised build types (the libraries they test keep the
# build type's level). Test code is mostly assertions and fixture set-up:
# at -O1 it compiles in about 60% of the -O2 time and runs as fast for what
# the tests do. Empty keeps the build type's level.
set(TDM_TEST_OPT_LEVEL "1" CACHE STRING "Optimisation level of the test sources in optimised builds (empty: the build type's)")

# TDM_SANITIZE_TEST_OPT_LEVEL: the optimisation level of the test binaries'
# own sources in the sanitizer build (the libraries they test keep -O1).
# Instrumenting test code is most of that build's compile time, and at -O0
# a test source compiles in about half the -O1 time; the sanitizers find at
# -O0 all they find at -O1 (nothing is optimised away before the checks).
# Empty keeps the build's -O1.
set(TDM_SANITIZE_TEST_OPT_LEVEL "0" CACHE STRING "Optimisation level of the test sources in the sanitizer build (empty: -O1)")
