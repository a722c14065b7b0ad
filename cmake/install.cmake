# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of the same files:
#   bin/zkc, bin/zkc-import          the programs
#   share/man/man1/zkc.1, zkc-import.1
#   lib/cmake/zkc/                   the package find_package(zkc) reads, with the
#                                    option table and output names it reads
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(zkc_programs zkc)
set(zkc_pages ${PROJECT_SOURCE_DIR}/doc/zkc.1)
set_target_properties(zkc PROPERTIES EXPORT_NAME zkc)
if(TARGET zkc-import)
  list(APPEND zkc_programs zkc-import)
  list(APPEND zkc_pages ${PROJECT_SOURCE_DIR}/doc/zkc-import.1)
  set_target_properties(zkc-import PROPERTIES EXPORT_NAME import)
endif()

install(TARGETS ${zkc_programs} EXPORT zkcTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${zkc_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package holds programs only, so it lives in lib/ whatever the platform's
# library folder is called.
set(zkc_package_dir lib/cmake/zkc)
install(EXPORT zkcTargets NAMESPACE zkc:: DESTINATION ${zkc_package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zkcConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zkcConfig.cmake INSTALL_DESTINATION ${zkc_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zkcConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
# zkc_generate() reads zkc's option table and output names from the files the
# program is built from, installed beside it.
install(FILES ${PROJECT_BINARY_DIR}/zkcConfig.cmake ${PROJECT_BINARY_DIR}/zkcConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/zkc_generate.cmake ${PROJECT_SOURCE_DIR}/driver/options.def
              ${PROJECT_SOURCE_DIR}/common/output_names.def
        DESTINATION ${zkc_package_dir})

# A project that builds zkc inside its own tree packages itself.
if(NOT PROJECT_SOURCE_DIR STREQUAL CMAKE_SOURCE_DIR)
  return()
endif()

# The version is the project's; the dependencies are read from the programs'
# shared libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zkc)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FIX schema compiler: C++ sources from a FIX XML schema")
set(CPACK_PACKAGE_DESCRIPTION
    "zkc reads a FIX XML schema and writes the C++ sources of its fields, messages, routers and sessions for the engine library. zkc-import makes published FIX dictionaries and FIX Repository versions into schemas that zkc compiles.")
set(CPACK_PACKAGE_CONTACT "zkc developers <zkc@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
