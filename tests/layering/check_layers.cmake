# Every folder of the program includes only its own headers and those of the
# layers below it. Run with: cmake -DSOURCE_DIR=<project> -P check_layers.cmake
#
# Each layer, lowest first; a layer may include itself and everything listed
# before it. A folder that is not a layer (a second program, the fuzz targets)
# names the layers it stands on in ZKC_SIDE_FOLDERS.
set(layers engine common precompiler model generator driver)
set(ZKC_SIDE_FOLDERS
    "import:engine common model"
    "runtime:"
    "fuzz:engine common precompiler model generator driver import")
# A layer that only the folders named may include from above: the first pass is
# run by the driver alone; the model, the generator and zkc-import never see it.
set(ZKC_NARROW_LAYERS
    "precompiler:driver fuzz")
# Headers that only their own folder includes (the tests may include them too).
set(ZKC_INTERNAL_HEADERS
    precompiler/expansion.hpp)

# each narrow layer's users, itself among them, in narrow_users_<layer>
foreach(narrow IN LISTS ZKC_NARROW_LAYERS)
  string(REGEX MATCH "^[^:]+" narrow_layer "${narrow}")
  string(REGEX REPLACE "^[^:]+:" "" users "${narrow}")
  separate_arguments(users UNIX_COMMAND "${users}")
  set(narrow_users_${narrow_layer} ${users} ${narrow_layer})
endforeach()

set(failures "")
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
        set(path "${folder}/${path}")
      endif()
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
      list(FIND allowed "${top}" found)
      set(narrow_users "${narrow_users_${top}}")
      list(FIND ZKC_INTERNAL_HEADERS "${path}" internal)
      list(FIND narrow_users "${folder}" narrow_user)
      if(found EQUAL -1)
        string(APPEND failures "${rel}: includes \"${path}\", above its layer ${folder}\n")
      elseif(narrow_users AND narrow_user EQUAL -1)
        list(JOIN narrow_users ", " users)
        string(APPEND failures "${rel}: includes \"${path}\", which only ${users} may include\n")
      elseif(NOT internal EQUAL -1 AND NOT top STREQUAL "${folder}")
        string(APPEND failures "${rel}: includes \"${path}\", internal to ${top}/\n")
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
  message(FATAL_ERROR "headers included from above their layer or past their users:\n${failures}")
endif()
message(STATUS "every folder includes only its own layer and those below it; "
               "the first pass only the driver and the fuzz targets, its internal header only itself")
