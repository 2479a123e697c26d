# Removes the coverage counts (*.gcda) under DIRECTORY: cmake -DDIRECTORY=... -P remove_coverage_counts.cmake
# Links are not followed: wine's prefix in a Windows build links to the whole file system.
cmake_policy(SET CMP0009 NEW)
file(GLOB_RECURSE counts ${DIRECTORY}/*.gcda)
if(counts)
  file(REMOVE ${counts})
endif()
