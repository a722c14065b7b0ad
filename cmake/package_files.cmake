# The files that the install and the Debian package carry beside the programs,
# made at configure time from the project's own (each is a configure
# dependency, so an edit is seen by the next build):
#   copyright      LICENSE in Debian's machine-readable copyright format
#   changelog      CHANGELOG.md as a Debian changelog, one entry per released version
#   *.gz           compressed as Debian wants them: gzip -9n (no name, no time stamp)

# <text> wrapped into lines of at most <width> characters; the first begins
# with <first>, the others with <rest>; the lines go to <out>, each ending in a
# newline.
function(_zkc_wrap text width first rest out)
  set(result "")
  set(line "${first}")
  set(line_has_word FALSE)
  # word by word without a list, so that a word may hold a list separator
  string(STRIP "${text}" text)
  while(NOT text STREQUAL "")
    string(REGEX MATCH "^[^ ]+" word "${text}")
    string(LENGTH "${word}" word_length)
    string(SUBSTRING "${text}" ${word_length} -1 text)
    string(STRIP "${text}" text)
    string(LENGTH "${line} ${word}" length)
    if(line_has_word AND length GREATER width)
      string(APPEND result "${line}\n")
      set(line "${rest}${word}")
    elseif(line_has_word)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(line_has_word TRUE)
  endwhile()
  string(APPEND result "${line}\n")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The day of the week of <year>-<month>-<day> (Gregorian) as Debian's dates
# write it (Mon, Tue, ...).
function(_zkc_weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR number "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${number} name)
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The first line of the text in <content_var> moved into <line_var> (no list
# is made, so that a line may hold list separators and brackets).
macro(_zkc_next_line content_var line_var)
  string(FIND "${${content_var}}" "\n" _zkc_at)
  if(_zkc_at LESS 0)
    set(${line_var} "${${content_var}}")
    set(${content_var} "")
  else()
    string(SUBSTRING "${${content_var}}" 0 ${_zkc_at} ${line_var})
    math(EXPR _zkc_at "${_zkc_at} + 1")
    string(SUBSTRING "${${content_var}}" ${_zkc_at} -1 ${content_var})
  endif()
endmacro()

# The closing line of a Debian changelog entry released on <date>
# (YYYY-MM-DD, or YYYY-MM-DD HH:MM in UTC: a Debian changelog's entries must
# grow newer, so releases of one day need their times).
function(_zkc_changelog_trailer version date maintainer out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])( ([0-9][0-9]:[0-9][0-9]))?$")
    message(FATAL_ERROR "CHANGELOG.md: version ${version} has no date (YYYY-MM-DD [HH:MM]): '${date}'")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(day_text ${CMAKE_MATCH_3})
  set(time "00:00")
  if(CMAKE_MATCH_5)
    set(time "${CMAKE_MATCH_5}")
  endif()
  string(REGEX REPLACE "^0" "" month "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^0" "" day "${day_text}")
  _zkc_weekday(${year} ${month} ${day} weekday)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  set(${out} " -- ${maintainer}  ${weekday}, ${day_text} ${month_name} ${year} ${time}:00 +0000\n" PARENT_SCOPE)
endfunction()

# The item being read, wrapped into the entry (Markdown's code quotes and
# emphasis dropped).
macro(_zkc_changelog_item_end)
  if(NOT _zkc_item STREQUAL "" AND _zkc_in_entry)
    string(REGEX REPLACE "[`*]" "" _zkc_item "${_zkc_item}")
    _zkc_wrap("${_zkc_item}" 80 "  * " "    " _zkc_lines)
    string(APPEND _zkc_text "${_zkc_lines}")
  endif()
  set(_zkc_item "")
endmacro()

# The entry being read, closed.
macro(_zkc_changelog_entry_end)
  _zkc_changelog_item_end()
  if(_zkc_in_entry)
    string(APPEND _zkc_text "\n${_zkc_trailer}\n")
  endif()
  set(_zkc_in_entry FALSE)
endmacro()

# One line of CHANGELOG.md, _zkc_line, read into the entry.
macro(_zkc_changelog_line)
  if(_zkc_line MATCHES "^## ")
    _zkc_changelog_entry_end()
    if(_zkc_line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([^)]*)\\)$")
      set(_zkc_entry_version ${CMAKE_MATCH_1})
      set(_zkc_entry_date ${CMAKE_MATCH_2})
      if(_zkc_entry_version VERSION_LESS_EQUAL _zkc_version)
        set(_zkc_in_entry TRUE)
        _zkc_changelog_trailer(${_zkc_entry_version} "${_zkc_entry_date}" "${_zkc_maintainer}" _zkc_trailer)
        string(APPEND _zkc_text "zkc (${_zkc_entry_version}) unstable; urgency=medium\n\n")
      endif()
      if(_zkc_entry_version VERSION_EQUAL _zkc_version)
        set(_zkc_found TRUE)
      endif()
    endif()
  elseif(_zkc_line MATCHES "^- (.*)$")
    set(_zkc_next_item "${CMAKE_MATCH_1}")
    _zkc_changelog_item_end()
    set(_zkc_item "${_zkc_next_item}")
  elseif(_zkc_line MATCHES "^  +(.*)$" AND NOT _zkc_item STREQUAL "")
    string(APPEND _zkc_item " ${CMAKE_MATCH_1}")
  endif()
endmacro()

# CHANGELOG.md (sections "## <version> (<date> [<time>])" holding "- " items, continued
# on indented lines) as the Debian changelog <out>: the released versions up
# to <version>, newest first; the Unreleased section is not part of it. Fails
# when <version> has no section, so that no package names a version its
# changelog does not know.
function(zkc_debian_changelog markdown version maintainer out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${markdown}")
  set(_zkc_text "")
  set(_zkc_item "")
  set(_zkc_in_entry FALSE)
  set(_zkc_found FALSE)
  set(_zkc_version "${version}")
  set(_zkc_maintainer "${maintainer}")
  file(READ "${markdown}" content)
  while(NOT content STREQUAL "")
    _zkc_next_line(content _zkc_line)
    _zkc_changelog_line()
  endwhile()
  _zkc_changelog_entry_end()
  if(NOT _zkc_found)
    message(FATAL_ERROR "${markdown} has no section '## ${version} (YYYY-MM-DD [HH:MM])' for the project's version")
  endif()
  string(REGEX REPLACE "\n+$" "\n" _zkc_text "${_zkc_text}")
  file(WRITE "${out}" "${_zkc_text}")
endfunction()

# LICENSE (an MIT license: a title, the copyright line, the text) as Debian's
# machine-readable copyright file <out>.
function(zkc_debian_copyright license out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${license}")
  file(READ "${license}" content)
  set(holder "")
  set(body "")
  set(started FALSE)
  while(NOT content STREQUAL "")
    _zkc_next_line(content line)
    if(line MATCHES "^Copyright \\(c\\) (.*)$")
      set(holder "${CMAKE_MATCH_1}")
      set(started TRUE)
    elseif(started AND line STREQUAL "")
      string(APPEND body " .\n")
    elseif(started)
      string(APPEND body " ${line}\n")
    endif()
  endwhile()
  if(holder STREQUAL "")
    message(FATAL_ERROR "${license}: no line 'Copyright (c) <year> <holder>'")
  endif()
  # the text after the copyright line begins with the blank line that separates them
  string(REGEX REPLACE "^ \\.\n" "" body "${body}")
  file(WRITE "${out}"
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: zkc\n"
       "\n"
       "Files: *\n"
       "Copyright: ${holder}\n"
       "License: Expat\n"
       "${body}")
endfunction()

# <file> compressed into <out> with gzip -9n; the file to install in <installed>:
# <out>, or <file> itself when there is no gzip.
function(zkc_gzip file out installed)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  find_program(ZKC_GZIP gzip)
  if(NOT ZKC_GZIP)
    set(${installed} "${file}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND "${ZKC_GZIP}" -9n -c "${file}" OUTPUT_FILE "${out}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
  set(${installed} "${out}" PARENT_SCOPE)
endfunction()
