set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Thin archives only name their objects, so a library is rewritten in no time.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -pthread)
# Game arithmetic must give the same result everywhere, and no input may reach undefined behaviour.
add_compile_options(-fwrapv -ffp-contract=off)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # GCC 12 reports these inside std::string and std::optional once they are inlined.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
else()
    # Designated initialisers leave fields at their defaults on purpose.
    add_compile_options(-Wno-missing-designated-field-initializers)
    # Clang 19 reports std::stable_sort's own use of a deprecated function in libstdc++ 12.
    add_compile_options(-Wno-deprecated-declarations)
endif()

# Unlike the default linker, mold does not mind that the screen libraries refer to each other.
add_link_options(-fuse-ld=mold -pthread)

option(GRELO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(GRELO_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer)
    add_link_options(${sanitizers})

    # Every program carries the leak suppressions and options itself, so that it reads them however it is run: by
    # the build's own steps, by ctest or by a script.
    set(suppressions ${CMAKE_SOURCE_DIR}/tools/leak-suppressions.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${suppressions})
    file(STRINGS ${suppressions} lines REGEX "^[^#]")
    list(JOIN lines "\\n" GRELO_LEAK_SUPPRESSIONS)
    set(GRELO_SANITIZER_OPTIONS ${CMAKE_BINARY_DIR}/generated/sanitizer_options.cpp)
    file(CONFIGURE OUTPUT ${GRELO_SANITIZER_OPTIONS} @ONLY CONTENT [[
extern "C" const char* __lsan_default_suppressions() { return "@GRELO_LEAK_SUPPRESSIONS@"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
]])
endif()

option(GRELO_FUZZ "Instrument everything for libFuzzer, and build tools/fuzz" OFF)
if(GRELO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# Clang's precompiled headers carry their full path, which ties every cached object to one checkout. With this option
# they do not; after deleting the checkout that first built them, run `ccache --clear`.
option(GRELO_SHARE_CACHE "Let several checkouts share the objects in one ccache" OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    if(GRELO_SHARE_CACHE)
        add_compile_options("SHELL:-Xclang -fno-validate-pch" "SHELL:-Xclang -fmodules-embed-all-files")
        set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -emit-pch -Xclang -include -Xclang cmake_pch.hxx -x c++-header)
        set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
    endif()
endif()
