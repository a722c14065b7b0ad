# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of the same files:
#   bin/zkc, bin/zkc-import          the programs
#   share/man/man1/zkc.1.gz, zkc-import.1.gz
#   share/doc/zkc/copyright, changelog.gz
#   lib/libzkc_runtime.a             the runtime the generated code is built with
#   include/zkc/zelk/                its headers
#   lib/cmake/zkc/                   the package find_package(zkc) reads, with the
#                                    option table and output names it reads
# (Without gzip the man pages and the changelog are installed uncompressed.)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${PROJECT_SOURCE_DIR}/cmake/package_files.cmake)

set(ZKC_PACKAGE_MAINTAINER "zkc developers <zkc@example.org>" CACHE STRING
    "The maintainer of the Debian package and its changelog, as 'Name <address>'")

set(zkc_programs zkc)
set(zkc_pages ${PROJECT_SOURCE_DIR}/doc/zkc.1)
set_target_properties(zkc PROPERTIES EXPORT_NAME zkc)
if(TARGET zkc-import)
  list(APPEND zkc_programs zkc-import)
  list(APPEND zkc_pages ${PROJECT_SOURCE_DIR}/doc/zkc-import.1)
  set_target_properties(zkc-import PROPERTIES EXPORT_NAME import)
endif()

install(TARGETS ${zkc_programs} EXPORT zkcTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# the runtime, its headers in a folder of the package's own, which the target names
install(TARGETS zkc_runtime EXPORT zkcTargets ARCHIVE DESTINATION lib)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/runtime/include/zelk DESTINATION include/zkc)

set(zkc_package_files ${PROJECT_BINARY_DIR}/package_files)
file(MAKE_DIRECTORY ${zkc_package_files})
foreach(page IN LISTS zkc_pages)
  get_filename_component(name ${page} NAME)
  zkc_gzip(${page} ${zkc_package_files}/${name}.gz zkc_page_file)
  install(FILES ${zkc_page_file} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

zkc_debian_copyright(${PROJECT_SOURCE_DIR}/LICENSE ${zkc_package_files}/copyright)
zkc_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION} "${ZKC_PACKAGE_MAINTAINER}"
                     ${zkc_package_files}/changelog)
zkc_gzip(${zkc_package_files}/changelog ${zkc_package_files}/changelog.gz zkc_changelog)
install(FILES ${zkc_package_files}/copyright ${zkc_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package and the runtime live in lib/ whatever the platform's library
# folder is called.
set(zkc_package_dir lib/cmake/zkc)
install(EXPORT zkcTargets NAMESPACE zkc:: DESTINATION ${zkc_package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zkcConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zkcConfig.cmake INSTALL_DESTINATION ${zkc_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zkcConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
# zkc_generate() reads zkc's option table and output names from the files the
# program is built from, installed beside it.
install(FILES ${PROJECT_BINARY_DIR}/zkcConfig.cmake ${PROJECT_BINARY_DIR}/zkcConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/zkc_generate.cmake ${PROJECT_SOURCE_DIR}/cmake/zkc_validator_main.cmake
              ${PROJECT_SOURCE_DIR}/driver/options.def
              ${PROJECT_SOURCE_DIR}/common/output_names.def
        DESTINATION ${zkc_package_dir})

# A project that builds zkc inside its own tree packages itself.
if(NOT PROJECT_SOURCE_DIR STREQUAL CMAKE_SOURCE_DIR)
  return()
endif()

# The version is the project's; the dependencies are read from the programs'
# shared libraries by dpkg-shlibdeps. The long description is wrapped as
# Debian wants it (lines of at most 80 columns).
set(CPACK_PACKAGE_NAME zkc)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FIX schema compiler: C++ sources from a FIX XML schema")
_zkc_wrap("zkc reads a FIX XML schema (header, trailer, messages, components, fields and their values), \
optionally merged with a FIXT transport schema and with custom fields, and writes the C++ sources through \
which the FIX engine library knows its messages, fields, repeating groups and values: field types, traits, \
message and group classes, a router and a session skeleton. Its runtime library, which the generated code \
is built with, decodes, validates, encodes and routes the schema's messages. zkc-import makes published FIX \
dictionaries and FIX Repository versions into schemas that zkc compiles. The CMake package's zkc_generate() \
runs both as part of a build, and builds a schema's validator." 79 "" "" zkc_description)
string(REGEX REPLACE "\n$" "" CPACK_PACKAGE_DESCRIPTION "${zkc_description}")
set(CPACK_PACKAGE_CONTACT "${ZKC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# lintian's overrides, in the package only (component debian, left out of a
# plain `cmake --install`)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/lintian-overrides DESTINATION share/lintian/overrides RENAME zkc
        COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
