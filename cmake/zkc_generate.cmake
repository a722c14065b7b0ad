# zkc_generate(): a FIX schema compiled by zkc as part of a target's build.
#
#   zkc_generate(<target>
#                SCHEMA <schema.xml>
#                [FIXT <transport.xml>] [PREFIX <prefix>] [NAMESPACE <ns>]
#                [SESSION server|client] [XFIELDS <xml text>...]
#                [OUTPUT_DIR <dir>] [OPTIONS <further zkc options>...]
#                [IMPORT [MESSAGES <name or msgtype>...]] [WARNINGS] [ALWAYS_WRITE]
#                [PER_MESSAGE] [OUT_VAR <variable>] [VALIDATOR <name>])
#
# One custom command runs zkc with -o OUTPUT_DIR (default
# ${CMAKE_CURRENT_BINARY_DIR}/zkc/<target>); its outputs, exactly the files zkc
# writes for these options, are added to <target>'s sources and OUTPUT_DIR to
# its include directories (PUBLIC, as a build-tree path only, so that a target
# using it can still be installed and exported). OUTPUT_DIR is a SYSTEM include
# directory and the generated sources are compiled without the warning kinds
# that the generated text gives, so that a build with -Wall -Wextra -Werror
# passes; WARNINGS turns both off. Two calls that would write the same files
# (the same OUTPUT_DIR and prefix) are an error naming both targets, and so is a
# SCHEMA or FIXT that does not exist. The command depends on the schema, the
# FIXT schema and zkc itself, so editing the schema regenerates on the next
# build, and a schema error fails the build with zkc's messages, which name the
# schema by its absolute path (-L); a build without errors or warnings prints
# nothing of zkc's (-q). zkc runs with -z, so that an output whose text would
# change in nothing but its creation time is left as it is and nothing is
# compiled again; a stamp file the command touches tells make that it ran, so
# that it runs once after a touch of the schema, as with Ninja. ALWAYS_WRITE
# replaces every output at each run. A relative SCHEMA or FIXT is taken from the
# calling CMakeLists.txt's folder, a relative OUTPUT_DIR from the matching build
# folder. Call it in the folder that defines <target>.
#
# XFIELDS texts are joined with blanks into one -F option. OPTIONS follow the
# keyword options on zkc's command line, so that a -p, -c or -e among them
# decides the file names as it decides zkc's. Options that leave no outputs
# (-h, -v, -I, -b, -d, --list-options) or that the keywords own (-o, -x) are
# refused.
#
# With IMPORT, SCHEMA (a dictionary file, a FIX Repository version folder or a
# FIX Orchestra file) and FIXT are first made into schemas by zkc-import,
# <name>z.xml in OUTPUT_DIR (my.fix44.xml gives my.fix44z.xml), and zkc compiles
# those. MESSAGES keeps only those application messages of SCHEMA (zkc-import
# --messages): the list is written to a file in OUTPUT_DIR that the import
# depends on, so that a changed list regenerates with any generator.
#
# PER_MESSAGE writes one header per message (zkc -m; -m in OPTIONS does the same):
# the sources are the seven files' and a fixed number of chunks, known before
# zkc runs; the message headers, whose names the schema gives, are those of
# the record of the set that zkc wrote last in OUTPUT_DIR, copied into the build
# tree where CMake depends on it, so that a build that changes the set makes the
# next one configure again. Before the first build the installed zkc (and
# zkc-import) run once at configure time to learn the set; zkc built in the same
# tree cannot, and its first build configures again. OUT_VAR sets <variable> to
# every generated source and header, for install(FILES ...).
#
# <target> links zkc::runtime (PUBLIC), the library the generated code is
# built with. VALIDATOR adds the executable <name>, the validator of the
# schema (it reads messages one a line and gives a verdict for each, see
# zelk/validator.hpp): its main is written from the header that declares the
# C-linkage accessor of the schema's context (the classes header, or with -m
# the context header; the schema's namespace is read there), and it links
# <target> when that is a static, shared or object library, else it builds the
# generated sources itself.
#
# zkc is the target zkc::zkc and zkc-import zkc::import: the installed programs
# after find_package(zkc), or the ones built beside the caller when zkc's
# source tree is part of the build; the runtime is zkc::runtime likewise.

include_guard(GLOBAL)
# the functions keep these policies whatever the caller's minimum version
cmake_policy(PUSH)
cmake_policy(VERSION 3.16)
# the script that writes a validator's main, beside this file
set_property(GLOBAL PROPERTY _ZKC_VALIDATOR_MAIN_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/zkc_validator_main.cmake")

# zkc's options and the names of its outputs, read once from the files the
# program itself is built from: driver/options.def and common/output_names.def
# in zkc's source tree, or their installed copies beside this file (zkc may not
# be built yet when this is read). Kept in global properties, since
# zkc_generate() is also called from folders that do not see the variables of
# the one that included this file.
function(_zkc_read_data_files)
  set(dir "${CMAKE_CURRENT_LIST_DIR}") # called once, right below
  foreach(name options.def output_names.def)
    if(EXISTS "${dir}/${name}")
      set(${name} "${dir}/${name}")
    elseif(name STREQUAL "options.def")
      set(${name} "${dir}/../driver/${name}")
    else()
      set(${name} "${dir}/../common/${name}")
    endif()
    if(NOT EXISTS "${${name}}")
      message(FATAL_ERROR "zkc_generate: ${name} not found beside ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${${name}}")
  endforeach()

  # ZKC_OPTION('x', "long", none|required, runs|exits, ...: "long:key[:arg]" entries,
  # the key being the letter, or --long for a long name alone
  set(long "")
  set(flags "")
  set(with_argument "")
  set(exits "")
  file(STRINGS "${options.def}" rows REGEX "^ZKC_OPTION\\(")
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^ZKC_OPTION\\(('(.)'|0), \"([^\"]+)\", (none|required), (runs|exits),")
      message(FATAL_ERROR "zkc_generate: ${options.def}: cannot read '${row}'")
    endif()
    set(letter "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    set(argument "${CMAKE_MATCH_4}")
    set(effect "${CMAKE_MATCH_5}")
    if(letter STREQUAL "")
      set(key "--${name}")
    else()
      set(key "${letter}")
      if(argument STREQUAL "required")
        list(APPEND with_argument "${letter}")
      else()
        list(APPEND flags "${letter}")
      endif()
    endif()
    set(entry "${name}:${key}")
    if(argument STREQUAL "required")
      string(APPEND entry ":arg")
    endif()
    list(APPEND long "${entry}")
    if(effect STREQUAL "exits")
      list(APPEND exits "${key}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES flags)
  list(REMOVE_DUPLICATES with_argument)
  list(REMOVE_DUPLICATES exits)

  # ZKC_OUTPUT(name, "suffix"), ZKC_EXTENSION_ENDING("ending"), ZKC_DEFAULT_PREFIX("prefix")
  set(suffixes "")
  set(endings "")
  set(prefix "")
  file(STRINGS "${output_names.def}" rows REGEX "^ZKC_")
  foreach(row IN LISTS rows)
    if(row MATCHES "^ZKC_OUTPUT\\(([a-z_]+), \"([^\"]+)\"\\)")
      if(CMAKE_MATCH_1 STREQUAL "session_hpp")
        set_property(GLOBAL PROPERTY _ZKC_SESSION_SUFFIX "${CMAKE_MATCH_2}")
      else()
        list(APPEND suffixes "${CMAKE_MATCH_2}")
      endif()
    elseif(row MATCHES "^ZKC_EXTENSION_ENDING\\(\"([^\"]+)\"\\)")
      list(APPEND endings "${CMAKE_MATCH_1}")
    elseif(row MATCHES "^ZKC_DEFAULT_PREFIX\\(\"([^\"]*)\"\\)")
      set(prefix "${CMAKE_MATCH_1}")
    elseif(row MATCHES "^ZKC_LAYOUT_OUTPUT\\([a-z_]+, \"([^\"]+)\"\\)")
      set_property(GLOBAL PROPERTY _ZKC_CONTEXT_SUFFIX "${CMAKE_MATCH_1}")
    elseif(row MATCHES "^ZKC_CHUNK_OUTPUTS\\([a-z_]+, \"([^\"]+)\", \"([^\"]+)\", ([0-9]+)\\)")
      set_property(GLOBAL PROPERTY _ZKC_CHUNK_STEM "${CMAKE_MATCH_1}")
      set_property(GLOBAL PROPERTY _ZKC_CHUNK_KIND "${CMAKE_MATCH_2}")
      set_property(GLOBAL PROPERTY _ZKC_CHUNK_COUNT "${CMAKE_MATCH_3}")
    elseif(row MATCHES "^ZKC_SET_RECORD\\(\"([^\"]+)\"\\)")
      set_property(GLOBAL PROPERTY _ZKC_SET_RECORD "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  set_property(GLOBAL PROPERTY _ZKC_LONG_OPTIONS "${long}")
  set_property(GLOBAL PROPERTY _ZKC_SHORT_FLAGS "${flags}")
  set_property(GLOBAL PROPERTY _ZKC_SHORT_WITH_ARGUMENT "${with_argument}")
  set_property(GLOBAL PROPERTY _ZKC_EXITING_OPTIONS "${exits}")
  set_property(GLOBAL PROPERTY _ZKC_OUTPUT_SUFFIXES "${suffixes}")
  set_property(GLOBAL PROPERTY _ZKC_EXTENSION_ENDINGS "${endings}")
  set_property(GLOBAL PROPERTY _ZKC_DEFAULT_PREFIX "${prefix}")
endfunction()
_zkc_read_data_files()

# zkc's options as its command line reads them: "long:key[:arg]" entries (the
# key is the letter, or --long for a long name alone), the letters without and
# with an argument, and the options after which zkc generates nothing (keys).
macro(_zkc_option_tables)
  get_property(_ZKC_LONG_OPTIONS GLOBAL PROPERTY _ZKC_LONG_OPTIONS)
  get_property(_ZKC_SHORT_FLAGS GLOBAL PROPERTY _ZKC_SHORT_FLAGS)
  get_property(_ZKC_SHORT_WITH_ARGUMENT GLOBAL PROPERTY _ZKC_SHORT_WITH_ARGUMENT)
  get_property(_ZKC_EXITING_OPTIONS GLOBAL PROPERTY _ZKC_EXITING_OPTIONS)
endmacro()

# The long option <given> names (exactly, or as the one option it begins, as
# zkc reads it: several long names of one letter are one option); sets
# <key_var> (the letter, or --long for a long name alone) and <takes_var>.
function(_zkc_long_option given key_var takes_var)
  _zkc_option_tables()
  set(found "")
  set(keys "")
  foreach(entry IN LISTS _ZKC_LONG_OPTIONS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 key)
    if(name STREQUAL given)
      set(found "${entry}")
      set(keys "${key}")
      break()
    endif()
    string(FIND "${name}" "${given}" at)
    if(at EQUAL 0)
      list(APPEND found "${entry}")
      list(APPEND keys "${key}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES keys)
  list(LENGTH keys count)
  if(count EQUAL 0)
    message(FATAL_ERROR "zkc_generate: OPTIONS: zkc has no option --${given}")
  elseif(count GREATER 1)
    message(FATAL_ERROR "zkc_generate: OPTIONS: --${given} is ambiguous")
  endif()
  list(GET found 0 entry)
  string(REPLACE ":" ";" parts "${entry}")
  list(LENGTH parts length)
  set(${key_var} "${keys}" PARENT_SCOPE)
  if(length EQUAL 3)
    set(${takes_var} TRUE PARENT_SCOPE)
  else()
    set(${takes_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Reads zkc options as zkc does (clustered short letters, -pX and -p X, --name,
# --name=value, unique prefixes of long names) into a list of "<key>" and
# "<key>=<value>" entries, in command-line order; the key is the letter, or
# --long for an option with a long name alone.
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
      _zkc_long_option("${name}" key takes)
      if(takes AND NOT has_value STREQUAL "")
        list(APPEND result "${key}=${value}")
      elseif(takes)
        set(pending "${key}")
      elseif(NOT has_value STREQUAL "")
        message(FATAL_ERROR "zkc_generate: OPTIONS: --${name} takes no argument")
      else()
        list(APPEND result "${key}")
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

# The key of one entry of _zkc_read_options (the letter, or --long) into <key_var>,
# its value (empty when none) into <value_var>.
function(_zkc_option_entry entry key_var value_var)
  if(NOT entry MATCHES "^(--[^=]+|[^=])(=(.*))?$")
    message(FATAL_ERROR "zkc_generate: cannot read the option entry '${entry}'")
  endif()
  set(${key_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${value_var} "${CMAKE_MATCH_3}" PARENT_SCOPE)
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

# A SCHEMA or FIXT that does not exist is an error at configure time, not a
# missing rule at build time.
function(_zkc_require_input keyword path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "zkc_generate: ${keyword} ${path} does not exist")
  endif()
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
  # the same import, for a run at configure time: its options before -o, and the input
  set(${out}_import -q ${messages} "${input}" PARENT_SCOPE)
endfunction()

# The file <program> (a target, _zkc_program's) into <out> when it exists at
# configure time: the installed program; empty for one built in this tree.
function(_zkc_program_file program out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(imported ${program} IMPORTED)
  if(imported)
    get_target_property(file ${program} LOCATION)
    if(file AND EXISTS "${file}")
      set(${out} "${file}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The per-message layout's names beyond the seven files (-m) in <dir> for
# <prefix> and <ending>, appended to <outputs_var>: the context header and the
# chunks of the message sources, all known before zkc runs.
function(_zkc_layout_outputs dir prefix ending outputs_var)
  get_property(context GLOBAL PROPERTY _ZKC_CONTEXT_SUFFIX)
  get_property(stem GLOBAL PROPERTY _ZKC_CHUNK_STEM)
  get_property(kind GLOBAL PROPERTY _ZKC_CHUNK_KIND)
  get_property(count GLOBAL PROPERTY _ZKC_CHUNK_COUNT)
  set(outputs ${${outputs_var}} "${dir}/${prefix}${context}${ending}")
  foreach(n RANGE 1 ${count})
    if(n LESS 10)
      set(n "0${n}")
    endif()
    list(APPEND outputs "${dir}/${prefix}${stem}${n}${kind}${ending}")
  endforeach()
  set(${outputs_var} "${outputs}" PARENT_SCOPE)
endfunction()

# The files of the per-message layout's set in <dir> that its record names and
# <outputs> leaves out (the message headers, and the record itself, last), into
# <files_var>, from the copy of the record at <copy>. Without a copy yet, the
# record zkc left in <dir> is copied, or else, with the installed programs, zkc
# (after zkc-import on the inputs of <imports>, each a list of its import's
# options and input, with the schema it writes) runs once on a scratch folder to
# write one; <zkc_args> are zkc's arguments after -o, the schema last.
function(_zkc_set_files dir prefix copy outputs files_var zkc_args)
  get_property(record_name GLOBAL PROPERTY _ZKC_SET_RECORD)
  set(record "${dir}/${prefix}${record_name}")
  if(NOT EXISTS "${copy}")
    if(EXISTS "${record}")
      configure_file("${record}" "${copy}" COPYONLY)
    else()
      _zkc_learn_set("${dir}" "${prefix}${record_name}" "${copy}" "${zkc_args}" ${ARGN})
    endif()
  endif()
  # a build that changes the set changes the copy: the next build configures again
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${copy}")
  file(STRINGS "${copy}" names)
  set(files "")
  if(names)
    list(POP_FRONT names heading)
    foreach(name IN LISTS names)
      if(name MATCHES "^[^/]+$" AND NOT "${dir}/${name}" IN_LIST outputs)
        list(APPEND files "${dir}/${name}")
      endif()
    endforeach()
  endif()
  list(APPEND files "${record}")
  set(${files_var} "${files}" PARENT_SCOPE)
endfunction()

# _zkc_set_files' run at configure time, into <copy>: an empty copy when the
# programs are not installed ones or the run fails (the build then says why).
function(_zkc_learn_set dir record_name copy zkc_args)
  file(WRITE "${copy}" "")
  _zkc_program(zkc zkc_target)
  _zkc_program_file(${zkc_target} zkc)
  _zkc_program(import import_target)
  _zkc_program_file(${import_target} import)
  if(NOT zkc OR (ARGN AND NOT import))
    return()
  endif()
  get_filename_component(scratch "${copy}" DIRECTORY)
  string(MD5 key "${copy}")
  set(scratch "${scratch}/${key}.scratch")
  file(REMOVE_RECURSE "${scratch}")
  file(MAKE_DIRECTORY "${scratch}")
  # the imports first, into the scratch folder, and zkc reads their schemas there
  set(learn_args "")
  foreach(arg IN LISTS zkc_args)
    string(FIND "${arg}" "${dir}/" at)
    if(at EQUAL 0)
      string(LENGTH "${dir}/" length)
      string(SUBSTRING "${arg}" ${length} -1 rest)
      set(arg "${scratch}/${rest}")
    endif()
    list(APPEND learn_args "${arg}")
  endforeach()
  set(failed FALSE)
  foreach(import_step IN LISTS ARGN)
    string(REPLACE "|" ";" import_step "${import_step}")
    list(POP_BACK import_step written)
    list(POP_BACK import_step input)
    get_filename_component(written_name "${written}" NAME)
    execute_process(COMMAND "${import}" ${import_step} -o "${scratch}/${written_name}" "${input}"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(failed TRUE)
    endif()
  endforeach()
  if(NOT failed)
    execute_process(COMMAND "${zkc}" -o "${scratch}" ${learn_args} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0 AND EXISTS "${scratch}/${record_name}")
      configure_file("${scratch}/${record_name}" "${copy}" COPYONLY)
    endif()
  endif()
  file(REMOVE_RECURSE "${scratch}")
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

# The validator program <name> of the code zkc writes into <dir> for <target>
# (<outputs>): its main, written from the classes header, and the generated code
# through <target> when that is a library, else compiled again.
function(_zkc_validator target name dir outputs warnings)
  if(TARGET ${name})
    message(FATAL_ERROR "zkc_generate: VALIDATOR ${name} is a target already")
  endif()
  # the header that declares the context's C-linkage accessor: with -m the context header
  set(classes "${outputs}")
  list(FILTER classes INCLUDE REGEX "_context\\.h(pp|xx)$")
  if(NOT classes)
    set(classes "${outputs}")
    list(FILTER classes INCLUDE REGEX "_classes\\.h(pp|xx)$")
  endif()
  if(NOT classes)
    message(FATAL_ERROR "zkc_generate: VALIDATOR ${name}: no classes header among zkc's outputs")
  endif()
  list(GET classes 0 classes)
  set(main "${dir}/${name}_main.cpp")
  _zkc_claim_output(${target} "${main}")
  get_property(script GLOBAL PROPERTY _ZKC_VALIDATOR_MAIN_SCRIPT)
  add_custom_command(OUTPUT "${main}"
    COMMAND ${CMAKE_COMMAND} -DCLASSES=${classes} -DOUTPUT=${main} -P ${script}
    DEPENDS "${classes}" "${script}"
    COMMENT "zkc_generate: the main of ${name}"
    VERBATIM)
  add_executable(${name} "${main}")
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
    target_link_libraries(${name} PRIVATE ${target} zkc::runtime)
  else()
    set(sources "${outputs}")
    list(FILTER sources INCLUDE REGEX "\\.c(pp|xx)$")
    target_sources(${name} PRIVATE ${sources})
    target_link_libraries(${name} PRIVATE zkc::runtime)
    _zkc_compile_outputs(${name} "${dir}" "${outputs}" "${warnings}")
    # one of the two runs the generating command, the other waits for it
    add_dependencies(${name} ${target})
  endif()
endfunction()

function(zkc_generate target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "IMPORT;WARNINGS;ALWAYS_WRITE;PER_MESSAGE"
                        "SCHEMA;FIXT;PREFIX;NAMESPACE;SESSION;OUTPUT_DIR;OUT_VAR;VALIDATOR" "XFIELDS;OPTIONS;MESSAGES")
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
  foreach(keyword PREFIX NAMESPACE SESSION FIXT OUTPUT_DIR OUT_VAR VALIDATOR)
    if(${keyword} IN_LIST ARG_KEYWORDS_MISSING_VALUES)
      message(FATAL_ERROR "zkc_generate: ${keyword} needs a value")
    endif()
  endforeach()

  get_filename_component(schema "${ARG_SCHEMA}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  _zkc_require_input(SCHEMA "${schema}")
  if(ARG_OUTPUT_DIR)
    get_filename_component(dir "${ARG_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  else()
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/zkc/${target}")
  endif()

  # zkc's command line: the keywords' options first, then OPTIONS, then the schema
  # -L: the diagnostics name the schema by its absolute path, each on a line of its own, so
  # that an IDE's or CI's matcher of "file:line:" finds the file from the build folder;
  # -z: an output whose text would change in nothing but its creation time stays as it is,
  # so that a schema touched but not changed recompiles nothing; -q: no progress lines
  set(args -o "${dir}" -L -q)
  if(NOT ARG_ALWAYS_WRITE)
    list(APPEND args -z)
  endif()
  if(ARG_PER_MESSAGE)
    list(APPEND args -m)
  endif()
  set(imports "")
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
    _zkc_require_input(FIXT "${fixt}")
    if(ARG_IMPORT)
      # a published transport dictionary needs zkc-import as much as the schema
      _zkc_import_step(${target} "${fixt}" "${dir}" fixt)
      list(JOIN fixt_import "|" step)
      list(APPEND imports "${step}|${fixt}")
    endif()
    list(APPEND args -x "${fixt}")
    list(APPEND depends "${fixt}")
  endif()
  if(ARG_XFIELDS)
    list(JOIN ARG_XFIELDS " " xfields)
    list(APPEND args -F "${xfields}")
  endif()
  # read as zkc reads them, each part once: OPTIONS are checked for what they must not hold
  _zkc_read_options(from_keywords ${args})
  _zkc_read_options(from_options ${ARG_OPTIONS})
  list(APPEND args ${ARG_OPTIONS})

  # the names of the files zkc will write, from the options in the order it reads them
  get_property(prefix GLOBAL PROPERTY _ZKC_DEFAULT_PREFIX)
  get_property(endings GLOBAL PROPERTY _ZKC_EXTENSION_ENDINGS)
  list(GET endings 0 ending)
  set(classes "")
  set(per_message FALSE)
  foreach(entry IN LISTS from_keywords from_options)
    _zkc_option_entry("${entry}" key value)
    if(key STREQUAL "p")
      set(prefix "${value}")
    elseif(key STREQUAL "c")
      set(classes "${value}")
    elseif(key STREQUAL "e")
      list(GET endings 1 ending)
    elseif(key STREQUAL "m")
      set(per_message TRUE)
    endif()
  endforeach()
  _zkc_option_tables()
  foreach(entry IN LISTS from_options)
    _zkc_option_entry("${entry}" key value)
    if(key STREQUAL "o")
      message(FATAL_ERROR "zkc_generate: the output folder is OUTPUT_DIR, not -o in OPTIONS")
    elseif(key STREQUAL "x")
      message(FATAL_ERROR "zkc_generate: the FIXT schema is FIXT, not -x in OPTIONS")
    elseif(key IN_LIST _ZKC_EXITING_OPTIONS)
      string(REGEX REPLACE "^([^-])" "-\\1" shown "${key}")
      message(FATAL_ERROR "zkc_generate: OPTIONS: with ${shown} zkc generates nothing")
    endif()
  endforeach()
  if(NOT classes STREQUAL "" AND NOT classes MATCHES "^(server|client)$")
    message(FATAL_ERROR "zkc_generate: the session role is server or client, not '${classes}'")
  endif()

  set(outputs "")
  get_property(suffixes GLOBAL PROPERTY _ZKC_OUTPUT_SUFFIXES)
  if(NOT classes STREQUAL "")
    get_property(session_suffix GLOBAL PROPERTY _ZKC_SESSION_SUFFIX)
    list(APPEND suffixes "${session_suffix}")
  endif()
  foreach(suffix IN LISTS suffixes)
    list(APPEND outputs "${dir}/${prefix}${suffix}${ending}")
  endforeach()
  if(per_message)
    _zkc_layout_outputs("${dir}" "${prefix}" "${ending}" outputs)
  endif()
  foreach(output IN LISTS outputs)
    _zkc_claim_output(${target} "${output}")
  endforeach()

  if(ARG_IMPORT)
    _zkc_import_step(${target} "${schema}" "${dir}" schema ${ARG_MESSAGES})
    list(JOIN schema_import "|" step)
    list(APPEND imports "${step}|${schema}")
  endif()
  list(APPEND depends "${schema}")

  # the message headers of -m, and the record of the set, which the build copies where
  # CMake depends on it
  set(byproducts "")
  set(copy_set "")
  if(per_message)
    string(MD5 key "${dir}/${prefix}")
    set(copy "${CMAKE_BINARY_DIR}/CMakeFiles/zkc_sets/${key}.set")
    list(SUBLIST args 2 -1 zkc_args)
    _zkc_set_files("${dir}" "${prefix}" "${copy}" "${outputs}" byproducts "${zkc_args};${schema}" ${imports})
    list(GET byproducts -1 record)
    set(copy_set COMMAND ${CMAKE_COMMAND} -E copy_if_different "${record}" "${copy}")
  endif()

  _zkc_program(zkc program)
  _zkc_program_dependency(${program} program_dependency)
  file(MAKE_DIRECTORY "${dir}")
  get_filename_component(schema_name "${schema}" NAME)
  # The command's output is a stamp it touches, the sources its byproducts: with -z an
  # output may stay older than the schema, and make, which reruns a command whose outputs
  # are older than its inputs, would run zkc at every build; the stamp is newer. Ninja
  # sees that the byproducts kept their times and compiles nothing either. The stamp
  # lives beside the target's build files, not in OUTPUT_DIR, which holds zkc's files alone.
  string(MD5 stamp_key "${dir}/${prefix}")
  set(stamps "${CMAKE_CURRENT_BINARY_DIR}/zkc_stamps")
  set(stamp "${stamps}/${target}_${stamp_key}.stamp")
  file(MAKE_DIRECTORY "${stamps}")
  # The message headers of -m are zkc's byproducts too, whose names the set gives. Make reads
  # what it needs when it needs it. Ninja reads no more than it is told, and knows every
  # byproduct that it has not seen made as one to make: the headers of a new set, known from
  # the configure after the run that wrote them, would run zkc again. With Ninja they are the
  # outputs of a step of their own, which only follows zkc's and touches a stamp of its own,
  # so that the step a new set adds runs in no time, and a source that includes a header is
  # compiled again when, and only when, zkc changes it.
  set(ninja_step FALSE)
  if(byproducts AND CMAKE_GENERATOR MATCHES "^Ninja")
    set(ninja_step TRUE)
  endif()
  set(zkc_byproducts ${outputs})
  if(NOT ninja_step)
    list(APPEND zkc_byproducts ${byproducts})
  endif()
  add_custom_command(OUTPUT "${stamp}"
    BYPRODUCTS ${zkc_byproducts}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}" "${stamps}"
    COMMAND ${program} ${args} "${schema}"
    ${copy_set}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${depends} ${program_dependency}
    WORKING_DIRECTORY "${dir}"
    COMMENT "zkc: ${prefix} sources of ${schema_name} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs} ${byproducts} "${stamp}")
  if(ninja_step)
    add_custom_command(OUTPUT "${stamps}/${target}_${stamp_key}_headers.stamp" ${byproducts}
      COMMAND ${CMAKE_COMMAND} -E touch "${stamps}/${target}_${stamp_key}_headers.stamp"
      DEPENDS "${stamp}"
      COMMENT "zkc: ${prefix} message headers of ${schema_name} for ${target}"
      VERBATIM)
  endif()
  _zkc_compile_outputs(${target} "${dir}" "${outputs}" "${ARG_WARNINGS}")
  if(NOT TARGET zkc::runtime)
    message(FATAL_ERROR "zkc_generate: no target zkc::runtime: call find_package(zkc) first, "
                        "or add zkc's source tree to the build")
  endif()
  target_link_libraries(${target} PUBLIC zkc::runtime)
  if(DEFINED ARG_VALIDATOR)
    _zkc_validator(${target} "${ARG_VALIDATOR}" "${dir}" "${outputs}" "${ARG_WARNINGS}")
  endif()
  if(ARG_OUT_VAR)
    # every generated source and header; the record of the set is zkc's own
    if(per_message)
      list(REMOVE_ITEM byproducts "${record}")
    endif()
    set(${ARG_OUT_VAR} ${outputs} ${byproducts} PARENT_SCOPE)
  endif()
endfunction()

cmake_policy(POP)
