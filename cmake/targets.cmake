# Sources are found by folder, so adding a file edits no list.

function(grelo_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARGN}/*.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Adds every folder below the given ones that has a CMakeLists.txt.
function(grelo_add_subdirectories)
    foreach(parent ${ARGN})
        file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
        foreach(list ${lists})
            get_filename_component(folder ${list} DIRECTORY)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

# A target that only compiles a precompiled header, for others to name after PCH.
function(grelo_precompiled_header name)
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE fmt::fmt)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

set(GRELO_COMMON_HEADERS
    <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <map> <memory>
    <optional> <set> <source_location> <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <variant>
    <vector> <fmt/format.h> <glm/common.hpp> <glm/geometric.hpp> <glm/vec2.hpp> <glm/vec3.hpp>)
grelo_precompiled_header(grelo_pch ${GRELO_COMMON_HEADERS})
grelo_precompiled_header(grelo_test_pch ${GRELO_COMMON_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
target_link_libraries(grelo_test_pch PRIVATE GTest::gmock)

function(grelo_configure_target name)
    cmake_parse_arguments(arg "" "PCH;FOLDER" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    if(NOT arg_SOURCES)
        grelo_sources(arg_SOURCES ${arg_FOLDER})
    endif()
    if(NOT arg_SOURCES)
        set(arg_SOURCES ${CMAKE_BINARY_DIR}/grelo_pch.cpp) # empty: a target needs a source
    endif()
    if(NOT arg_PCH)
        set(arg_PCH grelo_pch)
    endif()
    target_sources(${name} PRIVATE ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC fmt::fmt ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(NOT arg_PCH STREQUAL NONE)
        target_precompile_headers(${name} REUSE_FROM ${arg_PCH})
    endif()
endfunction()

# grelo_library(name [FOLDER sub | SOURCES ...] [PCH target|NONE] [PUBLIC libraries...] [PRIVATE libraries...])
function(grelo_library name)
    add_library(${name} STATIC)
    grelo_configure_target(${name} ${ARGN})
endfunction()

# The same arguments, for a program in bin/.
function(grelo_program name)
    add_executable(${name} ${GRELO_SANITIZER_OPTIONS})
    grelo_configure_target(${name} ${ARGN})
endfunction()
