# The browser build, included by the top-level CMakeLists under emscripten (scripts/web).
# RapidJSON is header-only: scripts/web-deps copies Debian's headers into the dependencies' prefix.
set(RAPIDJSON_INCLUDE_DIRS ${QZ_WEB_DEPS_PREFIX}/include)
add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(host/web)
