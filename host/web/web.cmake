# The browser build, included by the top-level CMakeLists under emscripten (scripts/web).
# RapidJSON is header-only: scripts/web-deps copies Debian's headers into the dependencies' prefix.
set(RAPIDJSON_INCLUDE_DIRS ${QZ_WEB_DEPS_PREFIX}/include)
option(QZ_WEB_SIMD "wasm SIMD128 (off: the portable pixel loops, for comparison)" ON)
if(QZ_WEB_SIMD)
  add_compile_options(-msimd128)
endif()
add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(host/web)
add_subdirectory(tests/web)
