# GoogleTest for the tests: the system's library for a native build; for a build for another system (the
# Windows build with MinGW-w64) compiled here, with this build's compiler, from the sources that the
# system's googletest package installs.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest, which the tests need, is not installed: install the package libgtest-dev "
                        "(apt-get install libgtest-dev), or configure with -DBUILD_TESTING=OFF to build the "
                        "programs alone, without the tests")
  endif()
  return()
endif()

set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, for a cross build")
if(NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${GOOGLETEST_SOURCE_DIR}: install the googletest package, "
                      "or set GOOGLETEST_SOURCE_DIR")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# The names find_package gives, where these sources do not give them already.
foreach(library IN ITEMS gtest gtest_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
