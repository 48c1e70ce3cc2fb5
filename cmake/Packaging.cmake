# What `cmake --install` puts beside the programs and how CPack makes a Debian package of it.
# Only the programs, their data, the desktop integration, the manual pages and the shell
# completion are installed: no test or benchmark program has an install rule.

set(LUMTAR_DESKTOP ${CMAKE_SOURCE_DIR}/data/desktop)

install(FILES docs/man/lumtar-cli.1 docs/man/lumtar-sim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/completion/lumtar-cli data/completion/lumtar-sim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(LUMTAR_GUI)
  install(FILES ${LUMTAR_DESKTOP}/${LUMTAR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${LUMTAR_DESKTOP}/${LUMTAR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${LUMTAR_DESKTOP}/lumtar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # Bitmap renderings for desktops that do not scale the drawing themselves, when the tool is there.
  find_program(RSVG_CONVERT rsvg-convert)
  if(RSVG_CONVERT)
    set(renderings)
    foreach(size 48 128 256)
      set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/lumtar.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${LUMTAR_DESKTOP}/lumtar.svg
        DEPENDS ${LUMTAR_DESKTOP}/lumtar.svg
        COMMENT "Rendering the ${size}x${size} icon")
      list(APPEND renderings ${png})
      install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(lumtar_icons ALL DEPENDS ${renderings})
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumtar)
set(CPACK_PACKAGE_VENDOR "Lumtar")
set(CPACK_PACKAGE_CONTACT "Lumtar GSM maintainers <maintainers@lumtar.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for Vexa GSM alarm modules")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumtar GSM reads and writes the configuration of the Vexa family of GSM alarm and
notification modules over a serial cable, keeps configurations in files, shows the live
state and the event log, sends direct commands and updates the firmware. The package holds
the window program lumtar, the command line lumtar-cli and the module simulator lumtar-sim.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.lumtar.invalid/")
# dpkg-shlibdeps finds the libraries the programs link. Named besides: the HTTP client, the
# JPEG library behind Qt's reader of the camera pictures, Qt's platform plugins and the SVG
# plugin that draws the window's icon.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(lumtar_runtime "libcurl4, libjpeg62-turbo")
if(LUMTAR_GUI)
  string(APPEND lumtar_runtime ", libqt6widgets6, libqt6gui6, libqt6core6, libqt6svg6, qt6-qpa-plugins")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${lumtar_runtime}")
set(CPACK_STRIP_FILES ON)
include(CPack)
