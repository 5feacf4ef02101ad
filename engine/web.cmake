# The engine for the browser (emscripten): the same libraries from the same sources, with the
# browser's backends (the web/ folders) where the desktop's link SDL2_mixer, fontconfig, libcurl
# or libcrypto: Web Audio (qzaudio_web), the pack's fonts only, fetch and the browser's URL
# parser, nettle's SHA-256. The other libraries are built for wasm by scripts/web-deps and found
# through PKG_CONFIG_LIBDIR (docs/web.md).
set(QZ_CORE_SOURCES)
foreach(folder ${QZ_CORE_FOLDERS})
  file(GLOB QZ_FOLDER_SOURCES CONFIGURE_DEPENDS ${QZ_ENGINE_DIR}/${folder}/*.cpp)
  list(APPEND QZ_CORE_SOURCES ${QZ_FOLDER_SOURCES})
endforeach()
list(FILTER QZ_CORE_SOURCES EXCLUDE REGEX "/render/SystemFontsFontconfig.cpp$")
add_library(qzengine STATIC ${QZ_CORE_SOURCES} ${QZ_ENGINE_DIR}/platform/audio/Audio.cpp
            ${QZ_ENGINE_DIR}/render/web/SystemFontsNone.cpp)
target_include_directories(qzengine PUBLIC ${CMAKE_SOURCE_DIR} ${RAPIDJSON_INCLUDE_DIRS})
target_link_libraries(qzengine PUBLIC Threads::Threads)
pkg_check_modules(QZ_WEB_CORE REQUIRED IMPORTED_TARGET GLOBAL
                  libpng zlib libzstd libwebpmux libwebp freetype2 harfbuzz fribidi)
find_package(pugixml REQUIRED GLOBAL)
target_link_libraries(qzengine PRIVATE PkgConfig::QZ_WEB_CORE pugixml::pugixml)
# With wasm SIMD128 (QZ_WEB_SIMD, host/web/web.cmake) the kernels take their SSE2 path, whose
# intrinsics emscripten's SSE2 headers turn into SIMD128; without it, the portable path.
file(GLOB QZ_KERNEL_SOURCES ${QZ_ENGINE_DIR}/render/*SpanKernels.cpp)
set(QZ_KERNEL_OPTIONS -O3)
if(QZ_WEB_SIMD)
  list(APPEND QZ_KERNEL_OPTIONS -msse2)
endif()
set_source_files_properties(${QZ_ENGINE_DIR}/render/PixelSpans.cpp ${QZ_KERNEL_SOURCES}
                            ${QZ_ENGINE_DIR}/render/CpuBackend.cpp PROPERTIES COMPILE_OPTIONS "${QZ_KERNEL_OPTIONS}")

file(GLOB QZ_AUDIO_SILENT_SOURCES CONFIGURE_DEPENDS ${QZ_ENGINE_DIR}/platform/audio/silent/*.cpp)
add_library(qzaudio_silent STATIC ${QZ_AUDIO_SILENT_SOURCES})
target_link_libraries(qzaudio_silent PUBLIC qzengine)

file(GLOB QZ_AUDIO_WEB_SOURCES CONFIGURE_DEPENDS ${QZ_ENGINE_DIR}/platform/audio/web/*.cpp)
add_library(qzaudio_web STATIC ${QZ_AUDIO_WEB_SOURCES})
target_link_libraries(qzaudio_web PUBLIC qzaudio_silent)

file(GLOB QZ_UPDATE_SOURCES CONFIGURE_DEPENDS ${QZ_ENGINE_DIR}/update/*.cpp ${QZ_ENGINE_DIR}/update/web/*.cpp)
list(FILTER QZ_UPDATE_SOURCES EXCLUDE REGEX "/update/(HttpFetcherCurl|UrlOriginCurl|Sha256Openssl).cpp$")
add_library(qzupdate STATIC ${QZ_UPDATE_SOURCES})
pkg_check_modules(QZ_WEB_UPDATE REQUIRED IMPORTED_TARGET GLOBAL libzip nettle)
target_link_libraries(qzupdate PUBLIC qzengine PRIVATE PkgConfig::QZ_WEB_UPDATE)
