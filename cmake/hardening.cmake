# Debian's hardening flags for zkc's own programs and tests, as dpkg-buildflags
# gives them with every hardening feature on (DEB_BUILD_MAINT_OPTIONS
# hardening=+all): stack protection, format checks, fortified C library calls,
# relocations read-only and bound at start. The build type keeps its own
# optimisation and debugging options (-O2 and -g are left out), and the source
# path mapping is not hardening. _FORTIFY_SOURCE needs optimisation, so a Debug
# build goes without it. Off under the sanitizers and for the fuzz targets,
# and where dpkg-buildflags is not installed.
set(zkc_hardening_default OFF)
find_program(ZKC_DPKG_BUILDFLAGS dpkg-buildflags)
if(zkc_top_level AND ZKC_DPKG_BUILDFLAGS AND NOT ZKC_SANITIZE AND NOT ZKC_FUZZ)
  set(zkc_hardening_default ON)
endif()
option(ZKC_HARDENING "Build with the hardening flags of dpkg-buildflags" ${zkc_hardening_default})

# The flags of one dpkg-buildflags variable (CXXFLAGS, CPPFLAGS, LDFLAGS) into <out>.
function(_zkc_buildflags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${ZKC_DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ZKC_HARDENING: dpkg-buildflags --get ${variable} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

if(ZKC_HARDENING)
  if(NOT ZKC_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "ZKC_HARDENING needs dpkg-buildflags (Debian's dpkg-dev)")
  endif()
  _zkc_buildflags(CPPFLAGS cppflags)
  _zkc_buildflags(CXXFLAGS cxxflags)
  _zkc_buildflags(LDFLAGS ldflags)
  foreach(flag IN LISTS cppflags cxxflags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
      add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
    else()
      add_compile_options("${flag}")
    endif()
  endforeach()
  add_link_options(${ldflags})
  message(STATUS "zkc: hardening flags ${cppflags} ${cxxflags} ${ldflags}")
endif()
