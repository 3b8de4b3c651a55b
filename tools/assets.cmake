# Build-time art and sound: our own painters and synthesiser write every texture and clip of the
# game into ${CMAKE_BINARY_DIR}/assets. Nothing is downloaded.

set(TOLVARO_TOOLS_DIR ${CMAKE_CURRENT_LIST_DIR})
if(DEFINED TOLVARO_WARNINGS)
    set(TOLVARO_TOOL_WARNINGS ${TOLVARO_WARNINGS})
else()
    set(TOLVARO_TOOL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)
endif()

add_executable(tolvaro_art
    ${TOLVARO_TOOLS_DIR}/art_main.cpp
    ${TOLVARO_TOOLS_DIR}/pixel_canvas.cpp
    ${TOLVARO_TOOLS_DIR}/texture_sink.cpp
    ${TOLVARO_TOOLS_DIR}/font_art.cpp
    ${TOLVARO_TOOLS_DIR}/sprite_art.cpp
    ${TOLVARO_TOOLS_DIR}/character_art.cpp
    ${TOLVARO_TOOLS_DIR}/ui_art.cpp
    ${TOLVARO_TOOLS_DIR}/background_art.cpp
    ${TOLVARO_TOOLS_DIR}/contact_sheet.cpp
    ${TOLVARO_TOOLS_DIR}/icon_art.cpp
)
target_compile_features(tolvaro_art PRIVATE cxx_std_20)
target_include_directories(tolvaro_art PRIVATE ${TOLVARO_TOOLS_DIR}/..)
target_compile_options(tolvaro_art PRIVATE ${TOLVARO_TOOL_WARNINGS})
target_link_libraries(tolvaro_art PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)

add_executable(tolvaro_sfx
    ${TOLVARO_TOOLS_DIR}/sfx_main.cpp
    ${TOLVARO_TOOLS_DIR}/synth.cpp
)
target_compile_features(tolvaro_sfx PRIVATE cxx_std_20)
target_include_directories(tolvaro_sfx PRIVATE ${TOLVARO_TOOLS_DIR}/..)
target_compile_options(tolvaro_sfx PRIVATE ${TOLVARO_TOOL_WARNINGS})

set(TOLVARO_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
# The desktop's icons (installed under share/icons), beside the game's assets.
set(TOLVARO_ICONS_DIR ${CMAKE_BINARY_DIR}/icons)
set(TOLVARO_ASSETS_WORK ${CMAKE_BINARY_DIR}/tools_out)
set(TOLVARO_ASSETS_STAMP ${TOLVARO_ASSETS_WORK}/assets.stamp)

add_custom_command(
    OUTPUT ${TOLVARO_ASSETS_STAMP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TOLVARO_ASSETS_DIR} ${TOLVARO_ASSETS_WORK}
            ${TOLVARO_ICONS_DIR}
    COMMAND tolvaro_art ${TOLVARO_ASSETS_DIR} ${TOLVARO_ASSETS_WORK}/textures.fragment
    COMMAND tolvaro_art --icons ${TOLVARO_ICONS_DIR}
    COMMAND tolvaro_sfx ${TOLVARO_ASSETS_DIR} ${TOLVARO_ASSETS_WORK}/sounds.fragment
    COMMAND ${CMAKE_COMMAND} -DTEXTURES=${TOLVARO_ASSETS_WORK}/textures.fragment
            -DSOUNDS=${TOLVARO_ASSETS_WORK}/sounds.fragment -DOUT=${TOLVARO_ASSETS_DIR}/manifest.json
            -P ${TOLVARO_TOOLS_DIR}/merge_manifest.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${TOLVARO_ASSETS_STAMP}
    DEPENDS tolvaro_art tolvaro_sfx ${TOLVARO_TOOLS_DIR}/merge_manifest.cmake
    COMMENT "Painting textures and synthesising sounds into ${TOLVARO_ASSETS_DIR}"
    VERBATIM)
add_custom_target(tolvaro_assets DEPENDS ${TOLVARO_ASSETS_STAMP})

# Review sheets for docs/art; run by hand, not part of the default build.
cmake_path(SET TOLVARO_ART_DOCS NORMALIZE ${TOLVARO_TOOLS_DIR}/../docs/art)
add_custom_target(tolvaro_art_sheet
    COMMAND tolvaro_art --sheet ${TOLVARO_ART_DOCS}
    DEPENDS tolvaro_art
    COMMENT "Writing contact sheets to ${TOLVARO_ART_DOCS}"
    VERBATIM)
