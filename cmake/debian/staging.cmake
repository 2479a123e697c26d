# Run by cpack on the staging tree of each package, after the files are installed there and before they
# are packed. The .deb gets what Debian's policy asks of a package: compressed manual pages, and the
# copyright file, the compressed changelog and the README, compressed as a document of more than 4 KiB
# is, in its documentation directory (the examples stay as they are, to be run). The .tar.gz is left as
# installed, with its pages as `man -l` and groff read them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})

# Compresses `file` in place as `gzip -9n` does: the best compression, and no name or time stored, so that
# the same sources always give the same package.
function(compress file)
  execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

file(GLOB pages ${root}/${CPACK_STUDENT_RESULTS_MANDIR}/man*/*)
foreach(page IN LISTS pages)
  if(NOT page MATCHES "[.]gz$")
    compress(${page})
  endif()
endforeach()

# The package's version has no Debian revision: it is a native package, whose changelog is changelog.gz.
file(MAKE_DIRECTORY ${doc})
file(COPY ${CPACK_STUDENT_RESULTS_DEBIAN_DIR}/copyright ${CPACK_STUDENT_RESULTS_DEBIAN_DIR}/changelog
     DESTINATION ${doc} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
compress(${doc}/changelog)
compress(${doc}/README)
