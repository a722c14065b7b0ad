# zkc_runtime_bench(<target> SCHEMA <schema.xml> [MESSAGES <name or msgtype>...]): the
# runtime benchmark's harness as the executable <target>, zkc's side on the classes
# zkc generates from the schema (only those messages of it with MESSAGES, through
# zkc-import), the yardstick's side on the Debian package libquickfix-dev. Sets
# <target>_BUILT in the caller's scope: false when the yardstick is not installed.
set(_zkc_runtime_bench_dir "${CMAKE_CURRENT_LIST_DIR}")

function(zkc_runtime_bench target)
  cmake_parse_arguments(ARG "" "SCHEMA" "MESSAGES" ${ARGN})
  find_library(ZKC_YARDSTICK_LIBRARY quickfix)
  find_path(ZKC_YARDSTICK_INCLUDE quickfix/DataDictionary.h)
  if(NOT ZKC_YARDSTICK_LIBRARY OR NOT ZKC_YARDSTICK_INCLUDE)
    set(${target}_BUILT FALSE PARENT_SCOPE)
    return()
  endif()
  set(dir "${_zkc_runtime_bench_dir}")
  # its headers put throw(...) lists on functions, which C++17 no longer accepts
  add_library(${target}_yardstick OBJECT ${dir}/yardstick_side.cpp)
  set_target_properties(${target}_yardstick PROPERTIES CXX_STANDARD 14 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
  target_include_directories(${target}_yardstick SYSTEM PRIVATE ${ZKC_YARDSTICK_INCLUDE})

  add_executable(${target} ${dir}/main.cpp ${dir}/pairs.cpp ${dir}/allocations.cpp ${dir}/zkc_side.cpp)
  set_target_properties(${target} PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
  if(ARG_MESSAGES)
    zkc_generate(${target} SCHEMA ${ARG_SCHEMA} PREFIX Bench NAMESPACE BENCH IMPORT MESSAGES ${ARG_MESSAGES})
  else()
    zkc_generate(${target} SCHEMA ${ARG_SCHEMA} PREFIX Bench NAMESPACE BENCH)
  endif()
  target_link_libraries(${target} PRIVATE ${target}_yardstick ${ZKC_YARDSTICK_LIBRARY})
  set(${target}_BUILT TRUE PARENT_SCOPE)
endfunction()
