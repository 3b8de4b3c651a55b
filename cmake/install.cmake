# What `cmake --install` (make install, make package) puts where: the program in bin/, its art,
# sound, scenes and default settings in share/tolvaro/, and what a desktop needs to list and
# start it: the desktop entry, the icons, the AppStream metainfo, the man page and the licence.
set(TOLVARO_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvaro)
set(TOLVARO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS tolvaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${TOLVARO_DATA_DESTINATION})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/scenes DESTINATION ${TOLVARO_DATA_DESTINATION})
install(FILES ${CMAKE_SOURCE_DIR}/config/default.json
        DESTINATION ${TOLVARO_DATA_DESTINATION}/config)

# The metainfo's screenshots, from docs/screenshots/: file and caption.
set(TOLVARO_SCREENSHOTS
    "title.png|The title screen"
    "play_swing.png|Swinging on the rope under the ceiling"
    "play_milestone.png|A milestone changes the sky and the level"
    "shop.png|The character shop"
    "play_game_over.png|The end of a run")
set(TOLVARO_METAINFO_SCREENSHOTS "")
set(kind " type=\"default\"")
foreach(entry IN LISTS TOLVARO_SCREENSHOTS)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 file)
    list(GET entry 1 caption)
    string(APPEND TOLVARO_METAINFO_SCREENSHOTS
           "    <screenshot${kind}>\n"
           "      <image>${TOLVARO_HOMEPAGE}docs/screenshots/${file}</image>\n"
           "      <caption>${caption}</caption>\n"
           "    </screenshot>\n")
    set(kind "")
endforeach()

configure_file(packaging/tolvaro.desktop.in
               ${TOLVARO_PACKAGING_OUT}/${TOLVARO_APP_ID}.desktop @ONLY)
configure_file(packaging/tolvaro.metainfo.xml.in
               ${TOLVARO_PACKAGING_OUT}/${TOLVARO_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/tolvaro.6.in ${TOLVARO_PACKAGING_OUT}/tolvaro.6 @ONLY)
# Man pages go compressed, without a name or time stamp in the archive.
add_custom_command(OUTPUT ${TOLVARO_PACKAGING_OUT}/tolvaro.6.gz
    COMMAND gzip -9nkf ${TOLVARO_PACKAGING_OUT}/tolvaro.6
    DEPENDS ${TOLVARO_PACKAGING_OUT}/tolvaro.6
    VERBATIM)
add_custom_target(tolvaro_man ALL DEPENDS ${TOLVARO_PACKAGING_OUT}/tolvaro.6.gz)

install(FILES ${TOLVARO_PACKAGING_OUT}/${TOLVARO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TOLVARO_PACKAGING_OUT}/${TOLVARO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TOLVARO_PACKAGING_OUT}/tolvaro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 32 48 64 128 256 512)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TOLVARO_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/icons/tolvaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TOLVARO_APP_ID}.svg)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The changelog a Debian package carries, for this release. Its date in the RFC 2822 form, with
# the day of the week (Zeller's congruence) from the release date.
string(REPLACE "-" ";" date "${TOLVARO_RELEASE_DATE}")
list(GET date 0 year)
list(GET date 1 month)
list(GET date 2 day)
math(EXPR month "${month}")
math(EXPR day "${day}")
set(y ${year})
set(m ${month})
if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${day} + (13 * (${m} + 1)) / 5 + ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400) % 7")
set(days Sat Sun Mon Tue Wed Thu Fri)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET days ${weekday} weekday)
math(EXPR month_index "${month} - 1")
list(GET months ${month_index} month_name)
file(CONFIGURE OUTPUT ${TOLVARO_PACKAGING_OUT}/changelog CONTENT
"tolvaro (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- The Tolvaro developers <developers@tolvaro.example>  ${weekday}, ${day} ${month_name} ${year} 00:00:00 +0000
")
add_custom_command(OUTPUT ${TOLVARO_PACKAGING_OUT}/changelog.gz
    COMMAND gzip -9nkf ${TOLVARO_PACKAGING_OUT}/changelog
    DEPENDS ${TOLVARO_PACKAGING_OUT}/changelog
    VERBATIM)
add_custom_target(tolvaro_changelog ALL DEPENDS ${TOLVARO_PACKAGING_OUT}/changelog.gz)
install(FILES ${TOLVARO_PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Whatever builds the program (the tests' targets too) has everything the install rules name.
add_dependencies(tolvaro tolvaro_man tolvaro_changelog)

# make package: a .deb whose dependencies are the packages of the shared libraries the program
# links (dpkg-shlibdeps), never -dev packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolvaro developers")
set(CPACK_PACKAGE_CONTACT "The Tolvaro developers <developers@tolvaro.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless one-touch rope-swinging game with a retro pixel look")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Press to shoot the rope at the ceiling ahead and reel in, release to fly;
collect coins and hearts, dodge the saws, spikes and falling asteroids, and
see how far you get. Coins buy new characters in the shop.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TOLVARO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
include(CPack)
