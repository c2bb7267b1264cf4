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

if(SS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ss_library(NAME SOURCES a.cpp ... LIBS x y ...): a static library of ours, includes from the repo root.
function(ss_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  ss_warnings(${name})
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
  set(props "")
  if(ARG_LABELS)
    list(JOIN ARG_LABELS "_" label)  # one label: a list would be split the same way
    list(APPEND props LABELS "${label}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
