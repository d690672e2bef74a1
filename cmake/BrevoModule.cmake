# One static library per source folder, so that each module builds and tests on its own.
set(BREVO_WARNINGS -Wall -Wextra -Werror)

# brevo_module(<name> <folder> [DEPS targets...])
#   builds every .cpp of <folder> into brevo_<name>. A subfolder with a CMakeLists.txt of its own is a
#   library of its own and is left out (game/play/models).
function(brevo_module name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*/CMakeLists.txt")
  foreach(n ${nested})
    get_filename_component(dir "${n}" DIRECTORY)
    foreach(s ${sources})
      string(FIND "${s}" "${dir}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources "${s}")
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    add_library(brevo_${name} INTERFACE)
    target_include_directories(brevo_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(brevo_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(brevo_${name} STATIC ${sources})
  target_include_directories(brevo_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(brevo_${name} PRIVATE ${BREVO_WARNINGS})
  target_compile_definitions(brevo_${name} PUBLIC BREVO_ASSETS_DIR="${BREVO_ASSETS_DIR}"
                             BREVO_GENERATED_ASSETS_DIR="${BREVO_GENERATED_ASSETS_DIR}"
                             BREVO_VERSION="${PROJECT_VERSION}")
  target_link_libraries(brevo_${name} PUBLIC ${ARG_DEPS})
  # The browser's compiler is slow to start and to parse: the headers most files read are parsed
  # once per library.
  if(EMSCRIPTEN)
    target_precompile_headers(brevo_${name} PRIVATE <nlohmann/json.hpp> <fmt/format.h> <functional> <memory> <string>
                              <vector>)
  endif()
endfunction()

# brevo_link_check(<target>)
#   links the whole of the static library <target> into an empty program with only the libraries
#   <target> itself links, so that a symbol it uses from any other library breaks the build.
function(brevo_link_check target)
  get_target_property(type ${target} TYPE)
  # The desktop build already checks the same libraries; a browser link costs far more.
  if(NOT type STREQUAL "STATIC_LIBRARY" OR EMSCRIPTEN)
    return()
  endif()
  set(main "${CMAKE_BINARY_DIR}/brevo_link_check_main.cpp")
  if(NOT EXISTS "${main}")
    file(WRITE "${main}" "int main() { return 0; }\n")
  endif()
  add_executable(${target}_link_check "${main}")
  target_link_libraries(${target}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()

# The test programs spend their time in the game's libraries, which keep the build's optimisation;
# their own sources (assertions, fixtures, tables) build faster without it.
set(BREVO_TEST_OPTIMIZATION -O0)

# brevo_test_options(<target>)
#   compiles <target>, a part of the tests, with the one precompiled header that brevo_testsupport
#   makes for them all: the test framework, the JSON reader, the engine fixture and the log, which
#   nearly every test file reads; parsing them is most of a test file's build time. A precompiled
#   header serves only compiles with its own options and macros, so every test compile has the
#   same ones: SDL's flags define _REENTRANT for the programs that link the renderer, here it is
#   defined for all.
function(brevo_test_options target)
  target_compile_options(${target} PRIVATE ${BREVO_WARNINGS} ${BREVO_TEST_OPTIMIZATION})
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  if(target STREQUAL "brevo_testsupport")
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> <algorithm>
                              <filesystem> <fstream> <functional> <memory> <optional> <string> <vector>
                              "${CMAKE_SOURCE_DIR}/tests/support/EngineFixture.hpp"
                              "${CMAKE_SOURCE_DIR}/engine/core/Log.hpp" "${CMAKE_SOURCE_DIR}/engine/core/GameObject.hpp")
  else()
    target_precompile_headers(${target} REUSE_FROM brevo_testsupport)
  endif()
endfunction()

# brevo_tests(<name> <folder> [DEPS targets...])
#   builds every *_test.cpp of tests/<folder> into test_<name> and registers each case with CTest.
function(brevo_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  brevo_test_options(test_${name})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} brevo_testsupport GTest::gmock GTest::gtest_main)
  brevo_link_sanitizer_support(test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
endfunction()

# brevo_link_sanitizer_support(<target>)
#   in sanitizer builds, links the sanitizer support (SanitizerSupport.cpp) into a program that may
#   open a GL context. An object library, so that its start-up code is always linked in.
function(brevo_link_sanitizer_support target)
  if(TARGET brevo_sanitizer_support)
    target_link_libraries(${target} PRIVATE brevo_sanitizer_support)
  endif()
endfunction()
