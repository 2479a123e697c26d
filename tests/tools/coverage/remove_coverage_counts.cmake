# Removes the coverage counts (*.gcda) under DIRECTORY: cmake -DDIRECTORY=... -P remove_coverage_counts.cmake
file(GLOB_RECURSE counts ${DIRECTORY}/*.gcda)
if(counts)
  file(REMOVE ${counts})
endif()
