# Every folder of the program includes only its own headers and those of the
# layers below it. Run with: cmake -DSOURCE_DIR=<project> -P check_layers.cmake
#
# Each layer, lowest first; a layer may include itself and everything listed
# before it. A folder that is not a layer (a second program, the fuzz targets)
# names the layers it stands on in ZKC_SIDE_FOLDERS.
set(layers engine common precompiler model generator driver)
set(ZKC_SIDE_FOLDERS
    "import:engine common precompiler model"
    "fuzz:engine common precompiler model generator driver")

set(failures "")
set(position 0)
set(allowed "")
macro(check_folder folder)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(inc IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" path "${inc}")
      string(REGEX MATCH "^[^/]+" top "${path}")
      if(NOT path MATCHES "/")
        set(top "${folder}") # a header beside the file itself
      endif()
      list(FIND allowed "${top}" found)
      if(found EQUAL -1)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        string(APPEND failures "${rel}: includes \"${path}\", above its layer ${folder}\n")
      endif()
    endforeach()
  endforeach()
endmacro()

foreach(layer IN LISTS layers)
  list(APPEND allowed ${layer})
  check_folder(${layer})
endforeach()
foreach(side IN LISTS ZKC_SIDE_FOLDERS)
  string(REGEX MATCH "^[^:]+" folder "${side}")
  string(REGEX REPLACE "^[^:]+:" "" below "${side}")
  separate_arguments(allowed UNIX_COMMAND "${below}")
  list(APPEND allowed ${folder})
  check_folder(${folder})
endforeach()

if(failures)
  message(FATAL_ERROR "headers included from above their layer:\n${failures}")
endif()
message(STATUS "every folder includes only its own layer and those below it")
