# Shared build settings and helpers for the project's libraries, programs and tests.

option(AM_WERROR "Treat compiler warnings as errors (the test command turns this on)" OFF)

set(AM_WARNINGS -Wall -Wextra)
if(AM_WERROR)
    list(APPEND AM_WARNINGS -Werror)
endif()
# GCC 12 and 13 at -O3 report overlapping copies and overflowing writes inside libstdc++'s own string
# and vector code (inlined std::string concatenation, std::vector growth) that cannot happen; the
# warnings say nothing about our code there, so they are off for those versions.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
    list(APPEND AM_WARNINGS -Wno-restrict -Wno-stringop-overflow)
endif()
if(AM_SANITIZE)
    set(AM_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${AM_SANITIZER_FLAGS})
    add_link_options(${AM_SANITIZER_FLAGS})
endif()

# am_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose headers are included as "folder/Header.h" from the source root.
function(am_library name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${AM_WARNINGS})
    target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# am_test(name SOURCES ... DEPS ...)
# A GoogleTest program registered with CTest; tests run with the source root as working directory.
function(am_test name)
    if(NOT AM_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_compile_options(${name} PRIVATE ${AM_WARNINGS})
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE AM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               AM_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# am_test_library(name SOURCES ... DEPS ...)
# Test support that several test programs share (scenes, catalogues, fakes), built once.
function(am_test_library name)
    if(NOT AM_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${AM_WARNINGS})
    target_link_libraries(${name} PUBLIC ${A_DEPS} GTest::gmock GTest::gtest)
endfunction()
