# The engine for the browser (emscripten): the same sources, with the browser taking the place of
# SDL2_mixer (audio/web: Web Audio), fontconfig (render/web: the pack's fonts only), libcurl
# (update/web: fetch) and libcrypto (nettle's SHA-256). The other libraries are built for wasm by
# scripts/web-deps and found through PKG_CONFIG_LIBDIR (docs/web.md).
file(GLOB_RECURSE QZ_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER QZ_ENGINE_SOURCES EXCLUDE REGEX
     "/platform/audio/sdl/|/render/SystemFontsFontconfig.cpp|/update/(HttpFetcherCurl|UrlOriginCurl|Sha256Openssl).cpp")
add_library(qzengine STATIC ${QZ_ENGINE_SOURCES})
target_include_directories(qzengine PUBLIC ${CMAKE_SOURCE_DIR} ${RAPIDJSON_INCLUDE_DIRS})
target_link_libraries(qzengine PUBLIC Threads::Threads)
pkg_check_modules(QZ_WEB_DEPS REQUIRED IMPORTED_TARGET GLOBAL
                  libpng zlib libzstd libwebpmux libwebp freetype2 harfbuzz fribidi libzip nettle)
find_package(pugixml REQUIRED GLOBAL)
target_link_libraries(qzengine PRIVATE PkgConfig::QZ_WEB_DEPS pugixml::pugixml)
# emscripten translates the SSE2 intrinsics of the fused bilinear kernel to wasm SIMD128, and the
# lane-wise loops vectorise to it; without SIMD128 both take their portable paths.
if(QZ_WEB_SIMD)
  target_compile_options(qzengine PRIVATE -msse2)
endif()
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/render/PixelSpans.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/render/CpuBackend.cpp PROPERTIES COMPILE_OPTIONS "-O3")
