# Writes the header that names the release a world's starts record: the commit being built, or FALLBACK outside a
# repository; and the commit's date, before which no right clock reads (outside a repository a fixed one; never the
# compiler's date, which a shared compiler cache would keep). Run at every build, it rewrites the header only when the
# commit has changed, so that a build after a pull records the new commit and one without a change recompiles nothing.
#   cmake -DSOURCE=DIR -DOUT=FILE -DFALLBACK=VERSION -P world_release.cmake
execute_process(COMMAND git rev-parse --short=8 HEAD WORKING_DIRECTORY ${SOURCE}
    OUTPUT_VARIABLE release OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
execute_process(COMMAND git log -1 --format=%ct HEAD WORKING_DIRECTORY ${SOURCE}
    OUTPUT_VARIABLE released OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed_date)
if(failed OR NOT release)
    set(release ${FALLBACK})
endif()
if(failed_date OR NOT released MATCHES "^[0-9]+$")
    # 1 January 2027.
    set(released 1798761600)
endif()
set(text "#pragma once\n\n// Made by the build: the release that a world's starts record, and its commit's date.\nnamespace grelo::server {\ninline constexpr const char* kWorldRelease = \"${release}\";\ninline constexpr long long kWorldReleaseDate = ${released};\n} // namespace grelo::server\n")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUT} "${text}")
endif()
