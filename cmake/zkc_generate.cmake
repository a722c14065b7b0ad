# zkc_generate(): a FIX schema compiled by zkc as part of a target's build.
#
#   zkc_generate(<target>
#                SCHEMA <schema.xml>
#                [FIXT <transport.xml>] [PREFIX <prefix>] [NAMESPACE <ns>]
#                [SESSION server|client] [XFIELDS <xml text>...]
#                [OUTPUT_DIR <dir>] [OPTIONS <further zkc options>...]
#                [IMPORT [MESSAGES <name or msgtype>...]] [WARNINGS])
#
# One custom command runs zkc with -o OUTPUT_DIR (default
# ${CMAKE_CURRENT_BINARY_DIR}/zkc/<target>); its outputs, exactly the files zkc
# writes for these options, are added to <target>'s sources and OUTPUT_DIR to
# its include directories (PUBLIC, as a build-tree path only, so that a target
# using it can still be installed and exported). OUTPUT_DIR is a SYSTEM include
# directory and the generated sources are compiled without the warning kinds
# that the generated text gives, so that a build with -Wall -Wextra -Werror
# passes; WARNINGS turns both off. Two calls that would write the same files
# (the same OUTPUT_DIR and prefix) are an error naming both targets. The
# command depends on the schema, the FIXT schema and zkc itself, so editing the
# schema regenerates on the next build, and a schema error fails the build with
# zkc's messages. A relative SCHEMA or FIXT is
# taken from the calling CMakeLists.txt's folder, a relative OUTPUT_DIR from the
# matching build folder. Call it in the folder that defines <target>.
#
# XFIELDS texts are joined with blanks into one -F option. OPTIONS follow the
# keyword options on zkc's command line, so that a -p, -c or -e among them
# decides the file names as it decides zkc's. Options that leave no outputs
# (-h, -v, -I, -b, -d) or that the keywords own (-o, -x) are refused.
#
# With IMPORT, SCHEMA (a dictionary file, a FIX Repository version folder or a
# FIX Orchestra file) and FIXT are first made into schemas by zkc-import,
# <name>z.xml in OUTPUT_DIR (my.fix44.xml gives my.fix44z.xml), and zkc compiles
# those. MESSAGES keeps only those application messages of SCHEMA (zkc-import
# --messages): the list is written to a file in OUTPUT_DIR that the import
# depends on, so that a changed list regenerates with any generator.
#
# zkc is the target zkc::zkc and zkc-import zkc::import: the installed programs
# after find_package(zkc), or the ones built beside the caller when zkc's
# source tree is part of the build.

include_guard(GLOBAL)
# the functions keep these policies whatever the caller's minimum version
cmake_policy(PUSH)
cmake_policy(VERSION 3.16)

# zkc's options as its command line reads them: long name, short letter, and
# whether it takes an argument. (A macro, not variables: zkc_generate() is also
# called from folders that do not see the variables of the one that included it.)
macro(_zkc_option_tables)
  set(_ZKC_LONG_OPTIONS
      help:h verbose:V version:v nounique:N norealm:R incpath:P nowarn:W odir:o:arg dump:d
      extension:e ignore:i nocheck:C noconst:U info:I unused:u fields:f xfields:F:arg keep:k
      retain:r binary:b classes:c:arg pch:H:arg second:s defaulted:D noshared:S prefix:p:arg
      namespace:n:arg tabsize:t:arg fixt:x:arg)
  set(_ZKC_SHORT_FLAGS h v V d i k r s N R f b C I W P U e S D u)
  set(_ZKC_SHORT_WITH_ARGUMENT o p n t x c F H)
endmacro()

# The long option <given> names (exactly, or as the one option it begins);
# sets <letter_var> and <takes_var>.
function(_zkc_long_option given letter_var takes_var)
  _zkc_option_tables()
  set(found "")
  foreach(entry IN LISTS _ZKC_LONG_OPTIONS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 name)
    if(name STREQUAL given)
      set(found "${entry}")
      break()
    endif()
    string(FIND "${name}" "${given}" at)
    if(at EQUAL 0)
      list(APPEND found "${entry}")
    endif()
  endforeach()
  list(LENGTH found count)
  if(count EQUAL 0)
    message(FATAL_ERROR "zkc_generate: OPTIONS: zkc has no option --${given}")
  elseif(count GREATER 1)
    message(FATAL_ERROR "zkc_generate: OPTIONS: --${given} is ambiguous")
  endif()
  string(REPLACE ":" ";" parts "${found}")
  list(GET parts 1 letter)
  list(LENGTH parts length)
  set(${letter_var} "${letter}" PARENT_SCOPE)
  if(length EQUAL 3)
    set(${takes_var} TRUE PARENT_SCOPE)
  else()
    set(${takes_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Reads zkc options as zkc does (clustered short letters, -pX and -p X, --name,
# --name=value, unique prefixes of long names) into a list of "<letter>" and
# "<letter>=<value>" entries, in command-line order.
function(_zkc_read_options out)
  _zkc_option_tables()
  set(result "")
  set(pending "")
  foreach(arg IN LISTS ARGN)
    if(NOT pending STREQUAL "")
      list(APPEND result "${pending}=${arg}")
      set(pending "")
      continue()
    endif()
    if(NOT arg MATCHES "^-." OR arg STREQUAL "--")
      message(FATAL_ERROR "zkc_generate: OPTIONS holds options only, not '${arg}' (the schema is SCHEMA)")
    endif()
    if(arg MATCHES "^--([^=]*)(=(.*))?$")
      set(name "${CMAKE_MATCH_1}")
      set(has_value "${CMAKE_MATCH_2}")
      set(value "${CMAKE_MATCH_3}")
      _zkc_long_option("${name}" letter takes)
      if(takes AND NOT has_value STREQUAL "")
        list(APPEND result "${letter}=${value}")
      elseif(takes)
        set(pending "${letter}")
      elseif(NOT has_value STREQUAL "")
        message(FATAL_ERROR "zkc_generate: OPTIONS: --${name} takes no argument")
      else()
        list(APPEND result "${letter}")
      endif()
      continue()
    endif()
    string(LENGTH "${arg}" length)
    set(i 1)
    while(i LESS length)
      string(SUBSTRING "${arg}" ${i} 1 letter)
      math(EXPR i "${i} + 1")
      if(letter IN_LIST _ZKC_SHORT_WITH_ARGUMENT)
        string(SUBSTRING "${arg}" ${i} -1 rest)
        if(rest STREQUAL "")
          set(pending "${letter}")
        else()
          list(APPEND result "${letter}=${rest}")
        endif()
        break()
      elseif(letter IN_LIST _ZKC_SHORT_FLAGS)
        list(APPEND result "${letter}")
      else()
        message(FATAL_ERROR "zkc_generate: OPTIONS: zkc has no option -${letter}")
      endif()
    endwhile()
  endforeach()
  if(NOT pending STREQUAL "")
    message(FATAL_ERROR "zkc_generate: OPTIONS: -${pending} needs an argument")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The target that stands for one of zkc's programs (zkc or import), resolved
# through an alias; fails when there is none.
function(_zkc_program name out)
  if(NOT TARGET zkc::${name})
    message(FATAL_ERROR "zkc_generate: no target zkc::${name}: call find_package(zkc) first, "
                        "or add zkc's source tree to the build")
  endif()
  get_target_property(real zkc::${name} ALIASED_TARGET)
  if(NOT real)
    set(real zkc::${name})
  endif()
  set(${out} "${real}" PARENT_SCOPE)
endfunction()

# What a custom command depends on to rerun when the program changes: the
# target itself when it is built here (its file then follows), the file when
# it is installed.
function(_zkc_program_dependency program out)
  get_target_property(imported ${program} IMPORTED)
  if(imported)
    set(${out} "$<TARGET_FILE:${program}>" PARENT_SCOPE)
  else()
    set(${out} "${program}" PARENT_SCOPE)
  endif()
endfunction()

# A Repository version folder as zkc-import reads it: the files it depends on.
function(_zkc_repository_files folder out)
  if(EXISTS "${folder}/Fields.xml")
    set(base "${folder}")
  elseif(EXISTS "${folder}/Base/Fields.xml")
    set(base "${folder}/Base")
  else()
    message(FATAL_ERROR "zkc_generate: SCHEMA ${folder} is a folder without Fields.xml, "
                        "and it has no Base folder with one")
  endif()
  set(files "")
  foreach(name Fields Enums Components Messages MsgContents)
    list(APPEND files "${base}/${name}.xml")
  endforeach()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# <file> is written by <target>'s commands; two targets (or two calls for one
# target) that would write the same file are an error here, naming both,
# rather than CMake's own at generate time.
function(_zkc_claim_output target file)
  get_property(owner GLOBAL PROPERTY "_zkc_output:${file}")
  if(owner STREQUAL target)
    message(FATAL_ERROR "zkc_generate: ${target} would write ${file} twice; "
                        "give its calls different PREFIX or OUTPUT_DIR values")
  elseif(owner)
    message(FATAL_ERROR "zkc_generate: ${target} and ${owner} would both write ${file}; "
                        "give one of them another PREFIX or OUTPUT_DIR")
  endif()
  set_property(GLOBAL PROPERTY "_zkc_output:${file}" "${target}")
endfunction()

# zkc-import run on <input> into a schema in <dir>, with the application
# messages of the list that follows <out> (all of them when it is empty); sets
# <out> to its path.
function(_zkc_import_step target input dir out)
  _zkc_program(import program)
  _zkc_program_dependency(${program} program_dependency)
  if(IS_DIRECTORY "${input}")
    _zkc_repository_files("${input}" inputs)
    get_filename_component(stem "${input}" NAME)
    if(stem STREQUAL "Base")
      get_filename_component(parent "${input}" DIRECTORY)
      get_filename_component(stem "${parent}" NAME)
    endif()
  else()
    set(inputs "${input}")
    # the whole name before the last extension: my.fix44.xml gives my.fix44z.xml
    get_filename_component(stem "${input}" NAME_WLE)
  endif()
  set(schema "${dir}/${stem}z.xml")
  _zkc_claim_output(${target} "${schema}")
  set(messages "")
  if(ARGN)
    # written only when the list changes, so that the import runs again then
    set(list_file "${dir}/${stem}z.messages")
    string(REPLACE ";" "\n" lines "${ARGN}")
    file(WRITE "${list_file}.new" "${lines}\n")
    configure_file("${list_file}.new" "${list_file}" COPYONLY)
    file(REMOVE "${list_file}.new")
    set(messages --messages "@${list_file}")
    list(APPEND inputs "${list_file}")
  endif()
  file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${schema}")
  add_custom_command(OUTPUT "${schema}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${program} -q ${messages} -o "${schema}" "${input}"
    DEPENDS ${inputs} ${program_dependency}
    COMMENT "zkc-import: ${shown} for ${target}"
    VERBATIM)
  set(${out} "${schema}" PARENT_SCOPE)
endfunction()

# How <target> compiles the generated code in <dir>: <dir> is on its include
# path and its users' (as a build-tree path: an installed target brings no
# build folder along, and its package installs the headers it wants to give). Unless <warnings> is true, <dir> is a SYSTEM
# directory, so that the generated headers warn in no file that includes them,
# and the generated sources are compiled without the warning kinds that their
# own text gives with -Wall -Wextra (GCC and Clang: unused-parameter and
# ignored-qualifiers; Clang also return-type-c-linkage, for the context
# accessor); every other warning stays as it was.
function(_zkc_compile_outputs target dir outputs warnings)
  if(warnings)
    target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${dir}>")
    return()
  endif()
  target_include_directories(${target} SYSTEM PUBLIC "$<BUILD_INTERFACE:${dir}>")
  set(sources "${outputs}")
  list(FILTER sources INCLUDE REGEX "\\.c(pp|xx)$")
  set_property(SOURCE ${sources} APPEND PROPERTY COMPILE_OPTIONS
    "$<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wno-unused-parameter;-Wno-ignored-qualifiers>"
    "$<$<CXX_COMPILER_ID:Clang,AppleClang>:-Wno-return-type-c-linkage>")
endfunction()

function(zkc_generate target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "IMPORT;WARNINGS"
                        "SCHEMA;FIXT;PREFIX;NAMESPACE;SESSION;OUTPUT_DIR" "XFIELDS;OPTIONS;MESSAGES")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zkc_generate: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "zkc_generate: ${target} is not a target")
  endif()
  if(NOT ARG_SCHEMA)
    message(FATAL_ERROR "zkc_generate: SCHEMA is required")
  endif()
  if("MESSAGES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "zkc_generate: MESSAGES needs the names of the messages to keep")
  endif()
  if(ARG_MESSAGES AND NOT ARG_IMPORT)
    message(FATAL_ERROR "zkc_generate: MESSAGES goes with IMPORT: zkc-import keeps the messages")
  endif()
  foreach(keyword PREFIX NAMESPACE SESSION FIXT OUTPUT_DIR)
    if(${keyword} IN_LIST ARG_KEYWORDS_MISSING_VALUES)
      message(FATAL_ERROR "zkc_generate: ${keyword} needs a value")
    endif()
  endforeach()

  get_filename_component(schema "${ARG_SCHEMA}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_OUTPUT_DIR)
    get_filename_component(dir "${ARG_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  else()
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/zkc/${target}")
  endif()

  # zkc's command line: the keywords' options first, then OPTIONS, then the schema
  set(args -o "${dir}")
  set(depends "")
  if(DEFINED ARG_PREFIX)
    list(APPEND args -p "${ARG_PREFIX}")
  endif()
  if(DEFINED ARG_NAMESPACE)
    list(APPEND args -n "${ARG_NAMESPACE}")
  endif()
  if(DEFINED ARG_SESSION)
    list(APPEND args -c "${ARG_SESSION}")
  endif()
  if(DEFINED ARG_FIXT)
    get_filename_component(fixt "${ARG_FIXT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(ARG_IMPORT)
      # a published transport dictionary needs zkc-import as much as the schema
      _zkc_import_step(${target} "${fixt}" "${dir}" fixt)
    endif()
    list(APPEND args -x "${fixt}")
    list(APPEND depends "${fixt}")
  endif()
  if(ARG_XFIELDS)
    list(JOIN ARG_XFIELDS " " xfields)
    list(APPEND args -F "${xfields}")
  endif()
  list(APPEND args ${ARG_OPTIONS})

  # the names of the files zkc will write, from the options in the order it reads them
  set(prefix Dorir)
  set(ending pp)
  set(classes "")
  _zkc_read_options(read ${args})
  foreach(entry IN LISTS read)
    string(SUBSTRING "${entry}" 0 1 letter)
    set(value "")
    if(entry MATCHES "^.=(.*)$")
      set(value "${CMAKE_MATCH_1}")
    endif()
    if(letter STREQUAL "p")
      set(prefix "${value}")
    elseif(letter STREQUAL "c")
      set(classes "${value}")
    elseif(letter STREQUAL "e")
      set(ending xx)
    endif()
  endforeach()
  _zkc_read_options(from_options ${ARG_OPTIONS})
  foreach(entry IN LISTS from_options)
    string(SUBSTRING "${entry}" 0 1 letter)
    if(letter STREQUAL "o")
      message(FATAL_ERROR "zkc_generate: the output folder is OUTPUT_DIR, not -o in OPTIONS")
    elseif(letter STREQUAL "x")
      message(FATAL_ERROR "zkc_generate: the FIXT schema is FIXT, not -x in OPTIONS")
    elseif(letter MATCHES "^[hvIbd]$")
      message(FATAL_ERROR "zkc_generate: OPTIONS: with -${letter} zkc generates nothing")
    endif()
  endforeach()
  if(NOT classes STREQUAL "" AND NOT classes MATCHES "^(server|client)$")
    message(FATAL_ERROR "zkc_generate: the session role is server or client, not '${classes}'")
  endif()

  set(outputs "")
  set(suffixes _types.c _types.h _traits.c _classes.c _classes.h _router.h)
  if(NOT classes STREQUAL "")
    list(APPEND suffixes _session.h)
  endif()
  foreach(suffix IN LISTS suffixes)
    list(APPEND outputs "${dir}/${prefix}${suffix}${ending}")
  endforeach()
  foreach(output IN LISTS outputs)
    _zkc_claim_output(${target} "${output}")
  endforeach()

  if(ARG_IMPORT)
    _zkc_import_step(${target} "${schema}" "${dir}" schema ${ARG_MESSAGES})
  endif()
  list(APPEND depends "${schema}")

  _zkc_program(zkc program)
  _zkc_program_dependency(${program} program_dependency)
  file(MAKE_DIRECTORY "${dir}")
  get_filename_component(schema_name "${schema}" NAME)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${program} ${args} "${schema}"
    DEPENDS ${depends} ${program_dependency}
    WORKING_DIRECTORY "${dir}"
    COMMENT "zkc: ${prefix} sources of ${schema_name} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  _zkc_compile_outputs(${target} "${dir}" "${outputs}" "${ARG_WARNINGS}")
endfunction()

cmake_policy(POP)
