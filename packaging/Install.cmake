# Where an installed SkipperHop puts its files, as the Debian games layout has them: the program
# in games/ and its content in share/games/skipperhop/, found again from the program's own path
# so a relocated tree keeps working. Then the desktop files and the .deb (scripts/package).
include(GNUInstallDirs)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/skipperhop)

set(SKIPPERHOP_MAN_CONTENT_DIR ${CMAKE_INSTALL_PREFIX}/${SKIPPERHOP_INSTALL_CONTENTDIR})

install(TARGETS skipperhop RUNTIME DESTINATION ${SKIPPERHOP_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${SKIPPERHOP_INSTALL_CONTENTDIR}
        PATTERN README.md EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/content/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME content-formats.md)

# The desktop menu entry, the metainfo and the manual page.
set(SKIPPERHOP_APP_ID org.skipperhop.SkipperHop)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SKIPPERHOP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SKIPPERHOP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${CMAKE_CURRENT_LIST_DIR}/skipperhop.6.in ${CMAKE_CURRENT_BINARY_DIR}/skipperhop.6
               @ONLY)
set(SKIPPERHOP_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/skipperhop.6.gz)
add_custom_command(OUTPUT ${SKIPPERHOP_MAN_PAGE}
                   COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/skipperhop.6 > ${SKIPPERHOP_MAN_PAGE}
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/skipperhop.6 VERBATIM)
add_custom_target(skipperhop_man_page ALL DEPENDS ${SKIPPERHOP_MAN_PAGE})
install(FILES ${SKIPPERHOP_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The hicolor icons, scaled from the game's coin by the icon maker at build time.
set(SKIPPERHOP_ICON_SIZES 16 24 32 48 64 128 256)
add_executable(skipperhop_make_icons ${CMAKE_CURRENT_LIST_DIR}/MakeIcons.cpp)
skipperhop_warnings(skipperhop_make_icons)
set(SKIPPERHOP_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_files)
foreach(size IN LISTS SKIPPERHOP_ICON_SIZES)
  list(APPEND icon_files ${SKIPPERHOP_ICON_DIR}/${size}x${size}/apps/${SKIPPERHOP_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   COMMAND skipperhop_make_icons ${PROJECT_SOURCE_DIR}/content/sprites/Coin.png
                           ${SKIPPERHOP_ICON_DIR} ${SKIPPERHOP_APP_ID} ${SKIPPERHOP_ICON_SIZES}
                   DEPENDS skipperhop_make_icons ${PROJECT_SOURCE_DIR}/content/sprites/Coin.png
                   VERBATIM)
add_custom_target(skipperhop_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${SKIPPERHOP_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Debian's place for the licence and the changes, the latter compressed as its policy asks.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
set(SKIPPERHOP_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${SKIPPERHOP_CHANGELOG}
                   COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${SKIPPERHOP_CHANGELOG}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
add_custom_target(skipperhop_changelog ALL DEPENDS ${SKIPPERHOP_CHANGELOG})
install(FILES ${SKIPPERHOP_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: its dependencies are the Debian packages of the libraries the program links, found by
# dpkg-shlibdeps, and the font the window draws its text with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skipperhop)
set(CPACK_PACKAGE_VENDOR "The SkipperHop developers")
set(CPACK_PACKAGE_CONTACT "SkipperHop developers <dev@skipperhop.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D arcade game: tap to flap through the level")
set(CPACK_PACKAGE_DESCRIPTION
    "Tap to flap a character forward through a level while gates, machines\n"
    "and crashes grow and spend its stack of items; land on the multiplier\n"
    "staircase at the end to multiply the coins of the level. Plays with the\n"
    "mouse, a touch screen, the keyboard or a gamepad.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME skipperhop)  # scripts/package gives it the Debian name
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
