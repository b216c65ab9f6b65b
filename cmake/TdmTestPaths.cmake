# Test and benchmark sources name the checkout's and the build folder's files
# through compile definitions (TDM_GOLDEN_DIR="<checkout>/tests/golden"). An
# absolute path in a definition makes every clone of the tree compile the
# source anew: a compiler cache keys on the definitions, and its base
# directory rewrites only include and source paths. tdm_relocate_test_paths,
# called once after every test and benchmark target exists, turns each such
# definition into a call that finds the same path at run time
# (tdm::test::SourcePath("tests/golden"), tests/support/TestPaths.h), so the
# sources compile to the same objects in every clone; only tdm_test_paths
# holds the two roots. The same pass maps the checkout's path out of
# __FILE__ (GoogleTest's failure messages name "tests/...").

add_library(tdm_test_paths STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.cpp)
target_include_directories(tdm_test_paths PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(tdm_test_paths PRIVATE TDM_TEST_SOURCE_ROOT="${PROJECT_SOURCE_DIR}"
                                                  TDM_TEST_BUILD_ROOT="${PROJECT_BINARY_DIR}")

# The call that finds `value` at run time (`function` of its path relative to
# `root`) into `out`, or empty when `value` does not lie under `root`.
function(_tdm_path_call out root function value)
  set(${out} "" PARENT_SCOPE)
  cmake_path(IS_PREFIX root "${value}" under)
  if(under)
    cmake_path(RELATIVE_PATH value BASE_DIRECTORY "${root}" OUTPUT_VARIABLE rest)
    if(rest STREQUAL ".")
      set(rest "")
    endif()
    set(${out} "tdm::test::${function}(\"${rest}\")" PARENT_SCOPE)
  endif()
endfunction()

# `definitions` with each NAME="<absolute path>" under the build folder or the
# checkout, or NAME="$<TARGET_FILE:...>", rewritten into `out_list`;
# `out_changed` true when one was.
function(_tdm_relocated_definitions out_list out_changed definitions)
  set(result "")
  set(changed FALSE)
  foreach(definition IN LISTS definitions)
    set(call "")
    if(definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=\"([^\"]*)\"$")
      set(name "${CMAKE_MATCH_1}")
      set(value "${CMAKE_MATCH_2}")
      if(value MATCHES "^\\$<TARGET_FILE:[A-Za-z0-9_.+-]+>$")
        set(call "tdm::test::BuildPath(\"$<PATH:RELATIVE_PATH,${value},${PROJECT_BINARY_DIR}>\")")
      else()
        # The build folder lies inside the checkout: it is tried first.
        _tdm_path_call(call "${PROJECT_BINARY_DIR}" BuildPath "${value}")
        if(NOT call)
          _tdm_path_call(call "${PROJECT_SOURCE_DIR}" SourcePath "${value}")
        endif()
      endif()
    endif()
    if(call)
      list(APPEND result "${name}=${call}")
      set(changed TRUE)
    else()
      list(APPEND result "${definition}")
    endif()
  endforeach()
  set(${out_list} "${result}" PARENT_SCOPE)
  set(${out_changed} ${changed} PARENT_SCOPE)
endfunction()

function(_tdm_relocate_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR target STREQUAL "tdm_test_paths")
    return()
  endif()
  # __FILE__ in GoogleTest's assertions: the unity batches include their
  # sources by absolute path, and the expanded text would differ per clone.
  target_compile_options(${target} PRIVATE "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
  set(relocated FALSE)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(definitions)
    _tdm_relocated_definitions(definitions changed "${definitions}")
    if(changed)
      set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${definitions}")
      set(relocated TRUE)
    endif()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()  # a generator expression
    endif()
    # A relative source path is taken from the calling directory.
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${target_source_dir}/${source}")
    endif()
    get_property(definitions SOURCE "${source}" TARGET_DIRECTORY ${target} PROPERTY COMPILE_DEFINITIONS)
    if(definitions)
      _tdm_relocated_definitions(definitions changed "${definitions}")
      if(changed)
        set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} PROPERTY COMPILE_DEFINITIONS "${definitions}")
        set(relocated TRUE)
      endif()
    endif()
  endforeach()
  if(relocated)
    target_compile_options(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.h>")
    target_link_libraries(${target} PRIVATE tdm_test_paths)
  endif()
endfunction()

# Every target defined in `directory` and below.
function(tdm_relocate_test_paths directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    _tdm_relocate_target(${target})
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tdm_relocate_test_paths("${subdirectory}")
  endforeach()
endfunction()
