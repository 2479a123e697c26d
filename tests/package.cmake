# What is installed and packaged works from where it lands; the checkout keeps what it must.
set(examples)
set(report_names)
foreach(program IN LISTS PROGRAMS)
  list(APPEND examples ${program}=${PROGRAM_${program}_REPORT})
  list(APPEND report_names ${PROGRAM_${program}_REPORT})
endforeach()
set(package ${tools}/package)

# Both install from this build, and each installation rewrites the build's install_manifest.txt: they
# take turns.
add_test(NAME install/fresh-prefix
         COMMAND Python3::Interpreter ${package}/check_install.py ${CMAKE_COMMAND}
                 ${PROJECT_BINARY_DIR} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR} ${PROJECT_VERSION}
                 "${PACKAGE_TITLE}" ${STUDENT_RESULTS_DOCDIR} ${examples})
add_test(NAME install/packages
         COMMAND Python3::Interpreter ${package}/check_package.py
                 ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${CPACK_PACKAGE_NAME} ${PROJECT_VERSION}
                 ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR} ${examples})
# Lintian reports no error and no warning on the .deb; skipped where lintian is missing.
add_test(NAME install/lintian
         COMMAND Python3::Interpreter ${package}/check_lintian.py
                 ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${CPACK_PACKAGE_NAME} ${PROJECT_VERSION})
set_tests_properties(install/lintian PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(install/fresh-prefix install/packages install/lintian PROPERTIES RESOURCE_LOCK install_manifest)

# A configure that cannot find GoogleTest says what to install, and how to build without the tests.
add_test(NAME install/without-googletest
         COMMAND Python3::Interpreter ${package}/check_missing_googletest.py ${CMAKE_COMMAND} ${CMAKE_GENERATOR}
                 ${CMAKE_CXX_COMPILER} ${PROJECT_SOURCE_DIR})
set_tests_properties(install/without-googletest PROPERTIES LABELS package)

# git ignores the reports that a run at the top of the checkout leaves, and no report kept as a case.
add_test(NAME checkout/reports-ignored
         COMMAND Python3::Interpreter ${package}/check_ignored.py ${PROJECT_SOURCE_DIR} ${report_names})
set_tests_properties(checkout/reports-ignored PROPERTIES SKIP_RETURN_CODE 77)

# Packagers build without the tests, and so without GoogleTest and Python.
add_test(NAME install/without-tests
         COMMAND Python3::Interpreter ${package}/check_without_tests.py ${CMAKE_COMMAND}
                 ${CMAKE_GENERATOR} ${CMAKE_CXX_COMPILER} ${PROJECT_SOURCE_DIR} ${PROGRAMS})

set_tests_properties(install/fresh-prefix install/packages install/lintian checkout/reports-ignored
                     install/without-tests PROPERTIES LABELS package)
# The Linux installation and packages: a build for Windows checks its .zip in their place
# (install/windows-zip, windows.cmake).
foreach(test install/fresh-prefix install/packages install/lintian install/without-tests install/without-googletest)
  posix_only(${test} "the Linux installation, its packages and a native configure")
endforeach()
