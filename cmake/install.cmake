# The installed layout and the Debian package:
#   bin/quorinell, bin/quorinell-cli          the programs
#   lib/quorinell/libmpug.so                   the primality library, found from bin/ as ../lib/quorinell
#   share/quorinell/*.txt                      the manual and the calculator help, found as ../share/quorinell
#   share/applications/quorinell.desktop       the menu entry
#   share/icons/hicolor/{scalable,128x128}/apps/quorinell.{svg,png}
# Included last, so every program target exists by now.
include(GNUInstallDirs)

install(TARGETS quorinell quorinell-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS mpug LIBRARY DESTINATION lib/quorinell NAMELINK_SKIP)

# The manual and the help (the build also copies them beside the program, see src/help).
install(FILES ${PROJECT_SOURCE_DIR}/data/user_manual.txt ${PROJECT_SOURCE_DIR}/data/help_calculator.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorinell)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorinell.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorinell.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorinell.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# What the package is made of: the programs and their library (make package builds only these).
add_custom_target(qz_installed DEPENDS quorinell quorinell-cli mpug)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorinell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorinell developers <quorinell@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Generate, verify and calculate with very large probable primes")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop program for very large integers: probable primes of a chosen number of digits from a seed, verification of numbers, and a calculator on the number in memory.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The window's fonts, and the libraries the programs link, found by dpkg-shlibdeps where it exists.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
find_program(QZ_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QZ_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, libgmp10, libqt6core6, libqt6gui6, libqt6widgets6")
endif()
include(CPack)
