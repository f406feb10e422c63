# Installs the program as a Linux desktop expects it: the executable, a desktop entry, the icon
# in the hicolor theme and AppStream metadata, all named by the reverse-DNS application id;
# and packs that tree into a .deb with CPack (`make package`).
include(GNUInstallDirs)

# Also the name given to QGuiApplication::setDesktopFileName, which ties the running
# program's windows to the installed entry on Wayland.
set(ORBILO_APP_ID com.pelliton.Orbilo2)
# The theme's fixed sizes, rendered from the icon drawing by data/icons/render.sh.
set(ORBILO_ICON_SIZES 16 22 24 32 48 64 96 128 256)

# Qt's project setup asks for a run path beside the program; it links only libraries from
# the system's own folders, so it needs none (and the build has none to rewrite).
set_target_properties(orbilo2 PROPERTIES INSTALL_RPATH "")
install(TARGETS orbilo2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET orbilo2-gui)
    set_target_properties(orbilo2-gui PROPERTIES INSTALL_RPATH "")
    # Where the program looks for its modules once installed.
    install(TARGETS orbilo2-gui orbilo2-teamreader
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/orbilo2)
endif()
install(FILES data/${ORBILO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${ORBILO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES src/resources/orbilo2.svg
        DESTINATION ${icon_dir}/scalable/apps RENAME ${ORBILO_APP_ID}.svg)
foreach(size IN LISTS ORBILO_ICON_SIZES)
    install(FILES data/icons/orbilo2-${size}.png
            DESTINATION ${icon_dir}/${size}x${size}/apps RENAME ${ORBILO_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbilo2)
set(CPACK_PACKAGE_VENDOR Pelliton)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "world clock for the people you work with")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps a list of up to 100 people, each with a name, a location and a time difference,
and shows everybody's current date and time in a window refreshed on timers and in the
system tray.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pelliton <orbilo2@pelliton.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pelliton.com/orbilo2/)
# dpkg-shlibdeps finds the Qt and C++ libraries. The windows ask for Arial, which fontconfig
# maps to Liberation Sans, the face they were laid out with; with any other face they grow to
# fit their texts, so the fonts are recommended, not required. No library pulls in the
# time-zone database that people's zones are read from, so it is asked for by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS tzdata)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
include(CPack)
