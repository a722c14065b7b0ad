# The layering check run on a tree of planted includes: it must fail, naming each
# bad one and none of the good ones. Run with:
#   cmake -DCHECK=<check_layers.cmake> -DPLANTED=<planted tree> -P check_planted.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PLANTED} -P ${CHECK}
                RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE report_out)
string(APPEND report "${report_out}")
string(REGEX REPLACE "[ \t\r\n]+" " " report "${report}") # the message wraps its lines
if(status EQUAL 0)
  message(FATAL_ERROR "the planted includes passed the layering check:\n${report}")
endif()
set(expected
    "model/first_pass_user.cpp: includes \"precompiler/precompiler.hpp\", which only driver, fuzz, precompiler may include"
    "generator/first_pass_user.cpp: includes \"precompiler/precompiler.hpp\", which only driver, fuzz, precompiler"
    "import/first_pass_user.cpp: includes \"precompiler/precompiler.hpp\", not of the folders import stands on"
    "import/dictionary/reads_orchestra.cpp: includes \"import/orchestra/names.hpp\", not of the folders import/dictionary stands on"
    "import/schema/reads_a_reader.cpp: includes \"import/repository/files.hpp\", not of the folders import/schema stands on"
    "driver/runs_first_pass.cpp: includes \"precompiler/expansion.hpp\", internal to precompiler/"
    "precompiler/expands.cpp: includes \"model/model.hpp\", above its layer precompiler")
set(unexpected
    "driver/runs_first_pass.cpp: includes \"precompiler/precompiler.hpp\""
    "precompiler/expands.cpp: includes \"precompiler/expansion.hpp\""
    "precompiler/expands.cpp: includes \"common/component_index.hpp\""
    "import/dictionary/reads_orchestra.cpp: includes \"import/schema/record.hpp\""
    "import/dictionary/reads_orchestra.cpp: includes \"import/dictionary/parts.hpp\""
    "import/schema/reads_a_reader.cpp: includes \"model/type_tables.hpp\""
    "import/runs_readers.cpp")
foreach(line IN LISTS expected)
  string(FIND "${report}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layering check did not report: ${line}\n${report}")
  endif()
endforeach()
foreach(line IN LISTS unexpected)
  string(FIND "${report}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layering check reported an allowed include: ${line}\n${report}")
  endif()
endforeach()
message(STATUS "the layering check reports every planted include, and only those")
