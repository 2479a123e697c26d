# Installing the programs with their manual pages, and packaging them: as a .deb and a .tar.gz, or for
# Windows as a .zip.
include(GNUInstallDirs)

# Where Debian keeps a package's documents, so that the .tar.gz has them where the .deb does.
set(STUDENT_RESULTS_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/student-results)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows-package.cmake)
else()
  foreach(program IN LISTS PROGRAMS)
    # Each program is installed once it is part of the build, with the example that its README names.
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      install(FILES ${PROJECT_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
      install(FILES ${PROJECT_SOURCE_DIR}/examples/${program}-answers.txt
                    ${PROJECT_SOURCE_DIR}/examples/${PROGRAM_${program}_REPORT}
              DESTINATION ${STUDENT_RESULTS_DOCDIR}/examples)
    endif()
  endforeach()
  # The installed programs' own README, for those who use them: the project's README.md is for a checkout,
  # with its building, its docs/ and its examples/, none of which a package holds.
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/README ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
          DESTINATION ${STUDENT_RESULTS_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME student-results)
set(CPACK_PACKAGE_VENDOR Ombrevel)
set(CPACK_PACKAGE_CONTACT "Ombrevel <students@ombrevel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console programs that record students' results")
# One line of the .deb's description each, as Debian's tools show it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Ketralis averages course grades, Corvalin calculates grade point averages"
       "and Fennimar keeps a student roster. Each asks its questions on the"
       "console, one answer at a time, typed or piped in from a file, shows its"
       "results and writes a tab-separated report into the current directory.")
# The programs are packaged without their debugging information.
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # The libraries the programs link against, with the versions they need, as dpkg-shlibdeps (of dpkg-dev)
  # finds them; without it, what g++ links every program against is named alone.
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    message(STATUS "dpkg-shlibdeps not found (package dpkg-dev): the .deb depends on its libraries by name only")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
  # The .deb's manual pages, copyright file and changelog, laid out in its staging tree.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/staging.cmake)
  set(CPACK_STUDENT_RESULTS_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
  set(CPACK_STUDENT_RESULTS_MANDIR ${CMAKE_INSTALL_MANDIR})
endif()
include(CPack)
