# The game laid out under a prefix as the Debian package and the Linux
# tarball ship it: `cmake --install <build> --component pegwick`. A plain
# `cmake --install` leaves it out and installs the library alone.
#   <prefix>/lib/pegwick/pegwick          the program, with assets/ beside it
#   <prefix>/lib/pegwick/assets           a link to share/pegwick/assets
#   <prefix>/games/pegwick                a link to the program
#   <prefix>/share/applications, metainfo, icons/hicolor, man/man6
include(GNUInstallDirs)

# The component id desktops and software centres know the game by: the
# desktop entry's and icon's name too. It must never change.
set(PEGWICK_ID org.brindle.pegwick)
# The day this version was released; update it with the project's version.
set(PEGWICK_RELEASE_DATE 2026-12-13)

# The icon at the sizes an icon theme asks for, each a whole-number
# magnification of the pixel original.
set(PEGWICK_ICON_SIZES 16 32 48 64 128 256)
set(icon_outputs "")
foreach(size ${PEGWICK_ICON_SIZES})
  list(APPEND icon_outputs ${CMAKE_CURRENT_BINARY_DIR}/icons/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons
  COMMAND make_icons ${CMAKE_CURRENT_SOURCE_DIR}/assets-src ${CMAKE_CURRENT_BINARY_DIR}/icons ${PEGWICK_ICON_SIZES}
  DEPENDS make_icons ${CMAKE_CURRENT_SOURCE_DIR}/assets-src/icon.txt)
add_custom_target(pegwick_icons ALL DEPENDS ${icon_outputs})

# The version and release date flow into the man page, the AppStream
# release and, through release.env, the package and bundle scripts.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/pegwick.6.in ${CMAKE_CURRENT_BINARY_DIR}/pegwick.6 @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/${PEGWICK_ID}.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/${PEGWICK_ID}.metainfo.xml @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/release.env
  CONTENT "version=@PROJECT_VERSION@\nrelease_date=@PEGWICK_RELEASE_DATE@\nid=@PEGWICK_ID@\n" @ONLY)

set(game_install COMPONENT pegwick EXCLUDE_FROM_ALL)
install(TARGETS pegwick RUNTIME DESTINATION lib/pegwick ${game_install})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/font.png ${CMAKE_CURRENT_SOURCE_DIR}/assets/sprites.png
              ${CMAKE_CURRENT_SOURCE_DIR}/assets/gamecontrollerdb.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pegwick/assets ${game_install})
# Relative links, so the tree works wherever DESTDIR puts it. The program
# finds its folder through /proc/self/exe, which resolves the first.
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/games")
  file(CREATE_LINK ../lib/pegwick/pegwick "${root}/games/pegwick" SYMBOLIC)
  file(REMOVE "${root}/lib/pegwick/assets")
  file(CREATE_LINK ../../share/pegwick/assets "${root}/lib/pegwick/assets" SYMBOLIC)
]] ${game_install})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${PEGWICK_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${game_install})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${PEGWICK_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${game_install})
foreach(size ${PEGWICK_ICON_SIZES})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PEGWICK_ID}.png ${game_install})
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pegwick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 ${game_install})
