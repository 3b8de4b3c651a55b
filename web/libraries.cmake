# SDL2, SDL2_image and Box2D for the browser, compiled from Debian's sources (fetched by
# scripts/setup-web.sh into TOLVARO_WEB_SOURCES) as part of this build. Their own build scripts
# would spend minutes probing the compiler; SDL2 ships a ready configuration for emscripten, so
# the sources compile as they are, and the build folder keeps the results.
#
# Defines tolvaro_web_sdl2 (SDL2 and SDL2_image, headers as <SDL2/...>) and tolvaro_web_box2d.

set(TOLVARO_WEB_SOURCES "" CACHE PATH "Debian's sources of libsdl2, libsdl2-image and box2d")
foreach(package libsdl2 libsdl2-image box2d)
    if(NOT IS_DIRECTORY "${TOLVARO_WEB_SOURCES}/${package}")
        message(FATAL_ERROR "No ${package} in TOLVARO_WEB_SOURCES (${TOLVARO_WEB_SOURCES}): "
                            "run scripts/setup-web.sh")
    endif()
endforeach()
set(TOLVARO_SDL "${TOLVARO_WEB_SOURCES}/libsdl2")
set(TOLVARO_SDL_IMAGE "${TOLVARO_WEB_SOURCES}/libsdl2-image")
set(TOLVARO_BOX2D "${TOLVARO_WEB_SOURCES}/box2d")

# Only the parts the browser can use: its own video, audio, joysticks, files and timers, the
# OpenGL ES 2 renderer, and the portable core. Threads are off in this build.
set(TOLVARO_SDL_FOLDERS
    . atomic audio audio/dummy audio/disk audio/emscripten cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten libm
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer
    timer/unix video video/dummy video/emscripten)
set(TOLVARO_SDL_FILES)
foreach(folder IN LISTS TOLVARO_SDL_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS "${TOLVARO_SDL}/src/${folder}/*.c")
    list(APPEND TOLVARO_SDL_FILES ${found})
endforeach()
# Every image format's file: IMG.c asks each of them, and all but PNG and JPEG (both read by the
# stb decoder SDL_image carries) answer "not mine".
file(GLOB TOLVARO_SDL_IMAGE_FILES CONFIGURE_DEPENDS "${TOLVARO_SDL_IMAGE}/IMG*.c")

# The headers as the game includes them: <SDL2/SDL.h>, <SDL2/SDL_image.h>, and <SDL.h>,
# <SDL_image.h> as the desktop's SDL2 package allows too.
set(TOLVARO_SDL_HEADERS "${CMAKE_BINARY_DIR}/include/SDL2")
file(MAKE_DIRECTORY "${TOLVARO_SDL_HEADERS}")
file(GLOB TOLVARO_SDL_HEADER_FILES "${TOLVARO_SDL}/include/*.h")
foreach(header IN LISTS TOLVARO_SDL_HEADER_FILES ITEMS "${TOLVARO_SDL_IMAGE}/SDL_image.h")
    get_filename_component(name "${header}" NAME)
    file(CREATE_LINK "${header}" "${TOLVARO_SDL_HEADERS}/${name}" SYMBOLIC)
endforeach()

# Other people's code: compiled as its authors do, without our warnings.
add_library(tolvaro_web_sdl2 STATIC ${TOLVARO_SDL_FILES} ${TOLVARO_SDL_IMAGE_FILES})
target_include_directories(tolvaro_web_sdl2 PRIVATE "${TOLVARO_SDL}/include" "${TOLVARO_SDL}/src")
# The SDL2 folder comes first: emscripten puts old SDL headers of its own on every compile's
# path, and <SDL.h> finding those gave code a different SDL_RWops layout than the library's
# (a downloaded picture's decode crashed on closing its reader).
target_include_directories(tolvaro_web_sdl2 SYSTEM BEFORE PUBLIC "${TOLVARO_SDL_HEADERS}"
                           "${CMAKE_BINARY_DIR}/include")
target_compile_options(tolvaro_web_sdl2 PRIVATE -w -fno-strict-aliasing
                       "SHELL:-idirafter ${TOLVARO_SDL}/src/video/khronos")
# Bytes a phone need not download: YUV video, run-length and 1- and 16-bit blits, and the
# software renderer (a browser without WebGL cannot show the game anyway).
target_compile_definitions(tolvaro_web_sdl2 PRIVATE SDL_HAVE_YUV=0 SDL_HAVE_RLE=0 SDL_HAVE_BLIT_0=0
                           SDL_HAVE_BLIT_N_RGB565=0 SDL_VIDEO_RENDER_SW=0)
set_source_files_properties(${TOLVARO_SDL_IMAGE_FILES} PROPERTIES
    COMPILE_DEFINITIONS "LOAD_PNG;LOAD_JPG;USE_STBIMAGE;SDL_IMAGE_SAVE_PNG=1;SDL_IMAGE_SAVE_JPG=0"
    INCLUDE_DIRECTORIES "${TOLVARO_SDL_IMAGE}")

file(GLOB_RECURSE TOLVARO_BOX2D_FILES CONFIGURE_DEPENDS "${TOLVARO_BOX2D}/src/*.cpp")
add_library(tolvaro_web_box2d STATIC ${TOLVARO_BOX2D_FILES})
target_include_directories(tolvaro_web_box2d PRIVATE "${TOLVARO_BOX2D}/src")
target_include_directories(tolvaro_web_box2d SYSTEM PUBLIC "${TOLVARO_BOX2D}/include")
target_compile_options(tolvaro_web_box2d PRIVATE -w -ffp-contract=off)
