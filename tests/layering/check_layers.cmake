# Every folder of the program includes only its own headers and those of the
# layers below it. Run with: cmake -DSOURCE_DIR=<project> -P check_layers.cmake
#
# Each layer, lowest first; a layer may include itself and everything listed
# before it. A folder that is not a layer (a second program, its parts, the fuzz
# targets) names the folders it stands on in ZKC_SIDE_FOLDERS. A folder may lie
# inside another (import/orchestra in import): a file belongs to the deepest
# folder named that holds it, and so does a header it includes.
set(layers engine common precompiler model generator driver)
# zkc-import: each reader stands on what the readers share (import/schema), never
# on another reader; the program's own files (import/) on all of them.
set(ZKC_SIDE_FOLDERS
    "import/schema:engine common model"
    "import/dictionary:engine common model import/schema"
    "import/repository:engine common model import/schema"
    "import/orchestra:engine common model import/schema"
    "import:engine common model import/schema import/dictionary import/repository import/orchestra"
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

# every folder named, the deepest first, so that the first holding a path is its own
set(known_folders ${layers})
foreach(side IN LISTS ZKC_SIDE_FOLDERS)
  string(REGEX MATCH "^[^:]+" folder "${side}")
  list(APPEND known_folders ${folder})
endforeach()
list(SORT known_folders COMPARE STRING ORDER DESCENDING) # import/schema before import

# the folder named that holds the relative path, else its first part, in <out>
function(folder_of path out)
  get_filename_component(dir "${path}" DIRECTORY)
  foreach(known IN LISTS known_folders)
    if(dir STREQUAL known OR dir MATCHES "^${known}/")
      set(${out} "${known}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

set(failures "")
set(allowed "")
# reason: how an include outside the allowed folders is reported
macro(check_folder folder reason)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    folder_of("${rel}" own)
    if(NOT own STREQUAL "${folder}")
      continue() # a file of a folder inside this one, checked as that folder's
    endif()
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(inc IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" path "${inc}")
      if(NOT path MATCHES "/")
        set(path "${folder}/${path}") # a header beside the file itself
      endif()
      folder_of("${path}" top)
      list(FIND allowed "${top}" found)
      set(narrow_users "${narrow_users_${top}}")
      list(FIND ZKC_INTERNAL_HEADERS "${path}" internal)
      list(FIND narrow_users "${folder}" narrow_user)
      if(found EQUAL -1)
        string(APPEND failures "${rel}: includes \"${path}\", ${reason}\n")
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
  check_folder(${layer} "above its layer ${layer}")
endforeach()
foreach(side IN LISTS ZKC_SIDE_FOLDERS)
  string(REGEX MATCH "^[^:]+" folder "${side}")
  string(REGEX REPLACE "^[^:]+:" "" below "${side}")
  separate_arguments(allowed UNIX_COMMAND "${below}")
  list(APPEND allowed ${folder})
  check_folder(${folder} "not of the folders ${folder} stands on (${below})")
endforeach()

if(failures)
  message(FATAL_ERROR "headers included from above their layer or past their users:\n${failures}")
endif()
message(STATUS "every folder includes only its own layer and those below it, no reader of zkc-import "
               "another; the first pass only the driver and the fuzz targets, its internal header only itself")
