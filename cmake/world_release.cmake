# Writes the header that names the release a world's starts record: the commit being built, or FALLBACK outside a
# repository. Run at every build, it rewrites the header only when the commit has changed, so that a build after a
# pull records the new commit and one without a change recompiles nothing.
#   cmake -DSOURCE=DIR -DOUT=FILE -DFALLBACK=VERSION -P world_release.cmake
execute_process(COMMAND git rev-parse --short=8 HEAD WORKING_DIRECTORY ${SOURCE}
    OUTPUT_VARIABLE release OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR NOT release)
    set(release ${FALLBACK})
endif()
set(text "#pragma once\n\n// Made by the build: the release that a world's starts record.\nnamespace grelo::server {\ninline constexpr const char* kWorldRelease = \"${release}\";\n} // namespace grelo::server\n")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUT} "${text}")
endif()
