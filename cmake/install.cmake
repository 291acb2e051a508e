# The installed layout and the Debian package:
#   bin/quorinell, bin/quorinell-cli          the programs
#   lib/quorinell/libmpug.so                   the primality library, found from bin/ as ../lib/quorinell
#   share/quorinell/*.txt                      the manual and the calculator help, found as ../share/quorinell
#   share/applications/quorinell.desktop       the menu entry
#   share/icons/hicolor/{scalable,128x128}/apps/quorinell.{svg,png}
#   share/man/man1/quorinell{,-cli}.1.gz       the manual pages
#   share/doc/quorinell/{copyright,changelog.gz}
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

# The manual pages carry the project's version; they and the changelog are installed compressed,
# without a time stamp in the gzip header, as Debian packages keep them.
find_program(QZ_GZIP gzip REQUIRED)
set(qz_doc_out ${CMAKE_BINARY_DIR}/doc)
set(qz_compressed "")
foreach(page quorinell quorinell-cli)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${qz_doc_out}/${page}.1 @ONLY)
  list(APPEND qz_compressed ${qz_doc_out}/${page}.1)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${qz_doc_out}/changelog COPYONLY)
list(APPEND qz_compressed ${qz_doc_out}/changelog)
set(qz_gz "")
foreach(file ${qz_compressed})
  add_custom_command(OUTPUT ${file}.gz COMMAND ${QZ_GZIP} -9nfk ${file} DEPENDS ${file} VERBATIM)
  list(APPEND qz_gz ${file}.gz)
endforeach()
add_custom_target(qz_docs ALL DEPENDS ${qz_gz})
install(FILES ${qz_doc_out}/quorinell.1.gz ${qz_doc_out}/quorinell-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${qz_doc_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorinell)

# Debian takes the package's version from its changelog: its newest entry must name this one.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog qz_changelog_top LIMIT_COUNT 1)
if(NOT qz_changelog_top MATCHES "^quorinell \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}: "
                      "add an entry for it at the top")
endif()

# What the package is made of: the programs, their library and the documents (make package
# builds only these).
add_custom_target(qz_installed DEPENDS quorinell quorinell-cli mpug qz_docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorinell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorinell developers <packaging@quorinell.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Generate, verify and calculate with very large probable primes")
# Debian's control file wants description lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [=[
A desktop program for very large integers. It generates probable primes of a
chosen number of digits from a seed (so a listed number can be rebuilt later),
verifies numbers typed, pasted or read from a file, and calculates with the
number in memory. quorinell-cli runs the same generation and verification from
scripts and batch systems. Its own primality library, libmpug, does the modular
arithmetic of the tests.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quorinell.org")
set(CPACK_STRIP_FILES ON)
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, libgmp10, libqt6core6, libqt6gui6, libqt6widgets6, libflint17, libflint-arb2, libecm1, libmpfr6")
endif()
# CPack gives every shared object under usr/lib an ldconfig call; libmpug is private to the programs
# (usr/lib/quorinell, which the loader never searches), so the package drops those scripts.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_without_ldconfig.cmake)
include(CPack)
