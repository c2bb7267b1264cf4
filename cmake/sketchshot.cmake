# Helpers shared by every module, test and benchmark.

# Adds every direct subfolder of DIR that has a CMakeLists.txt.
function(ss_add_subdirectories dir)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      # Full paths: the helper is also called from subfolders (bench/CMakeLists.txt).
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
      ss_label_test_folder(${CMAKE_SOURCE_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# Warnings (and, in the dev preset, warnings as errors) for our own targets only.
function(ss_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(SS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(SS_FUZZ)
  # Everything is instrumented for coverage and checked; only the fuzz programs get libFuzzer's
  # main (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ss_library(NAME SOURCES a.cpp ... LIBS x y ... [BACKENDS b ...]): a static library of ours,
# includes from the repo root. LIBS are public (their headers show through ours); BACKENDS are the
# third-party libraries the module wraps, linked privately so that no code above sees their headers.
function(ss_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;BACKENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_BACKENDS)
    target_link_libraries(${name} PRIVATE ${ARG_BACKENDS})
  endif()
  ss_warnings(${name})
endfunction()

# The area of the current test folder: tests/engine/core → engine, tests/app → app.
function(ss_test_area out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]+" area "${rel}")
  if(NOT area OR area STREQUAL "..")
    set(area other)
  endif()
  set(${out} ${area} PARENT_SCOPE)
endfunction()

# Every test of a folder under tests/ carries its area (tests/engine/core → engine), whether
# ss_test or add_test made it, so `ctest -L engine` runs the whole engine.
function(ss_label_test_folder folder)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${folder})
  if(rel MATCHES "^\\.\\.")
    return()
  endif()
  string(REGEX MATCH "^[^/]+" area "${rel}")
  set_property(DIRECTORY ${folder} APPEND PROPERTY LABELS ${area})
endfunction()

# ss_test(NAME SOURCES a_test.cpp ... LIBS x y ... [LABELS l]): one GoogleTest executable, each case a ctest test.
function(ss_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  ss_warnings(${name})
  set(env "SS_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "SS_BINARY_DIR=${CMAKE_BINARY_DIR}" ${ARG_ENV})
  # gtest_discover_tests splits list-valued PROPERTIES, so an ENVIRONMENT of several variables
  # would keep only the first. Running each case through env(1) passes them all.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${env}")
  # Every test carries its area (the folder under tests/) first, so `ctest -L engine` runs the
  # whole engine; LABELS add finer ones.
  ss_test_area(area)
  set(labels ${ARG_LABELS})
  list(REMOVE_ITEM labels ${area})
  list(PREPEND labels ${area})
  list(JOIN labels "_" label)  # one label: a list would be split the same way
  set(props LABELS "${label}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
