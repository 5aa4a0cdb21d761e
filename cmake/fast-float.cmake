# SPDX-License-Identifier: MIT
# fast_float (header-only), which converts the numbers' text, found as the
# package it installs itself as. A cross compiler, MinGW-w64 and em++ take
# its headers from the host, whose include folder holds the host's C
# library's too: each is given a folder in the build tree that holds a link
# to fast_float's headers alone.
#
# Its licence goes with every package, and is needed only there: read from
# FAST_FLOAT_LICENSE_FILE, or else from where the distributions put it, it
# gives fast_float_notice (the text of LICENSE-fast_float, also written in
# the build folder) and fast_float_paragraph (its paragraphs in the .deb's
# copyright file). Without it the program builds, and installing or packing
# it stops.
find_package(FastFloat CONFIG QUIET CMAKE_FIND_ROOT_PATH_BOTH)
if(NOT FastFloat_FOUND)
  message(FATAL_ERROR "fast_float is not installed. Install libfast-float-dev on Debian and \
Ubuntu (apt-get install libfast-float-dev), fast_float-devel on Fedora, fast_float on Arch, \
Alpine and Homebrew, or fast-float with vcpkg; or give the folder of its FastFloatConfig.cmake \
with -DFastFloat_DIR=FOLDER.")
endif()
get_target_property(include_dirs FastFloat::fast_float INTERFACE_INCLUDE_DIRECTORIES)
set(fast_float_dir "")
foreach(dir IN LISTS include_dirs)
  if(NOT fast_float_dir AND EXISTS ${dir}/fast_float/fast_float.h)
    set(fast_float_dir ${dir})
  endif()
endforeach()
if(NOT fast_float_dir)
  message(FATAL_ERROR "no fast_float/fast_float.h in the folders that ${FastFloat_DIR} names: ${include_dirs}")
endif()
if(CMAKE_CROSSCOMPILING)
  set(fast_float_include ${CMAKE_BINARY_DIR}/fast-float-include)
  file(MAKE_DIRECTORY ${fast_float_include})
  file(CREATE_LINK ${fast_float_dir}/fast_float ${fast_float_include}/fast_float SYMBOLIC)
else()
  set(fast_float_include ${fast_float_dir})
endif()
include_directories(SYSTEM ${fast_float_include})

set(FAST_FLOAT_LICENSE_FILE "" CACHE FILEPATH
  "fast_float's licence for the packages: its text, or Debian's copyright file of it")
set(licence_file "${FAST_FLOAT_LICENSE_FILE}")
if(licence_file AND NOT EXISTS "${licence_file}")
  message(FATAL_ERROR "FAST_FLOAT_LICENSE_FILE: no file ${licence_file}")
endif()
# Where the distributions put it, under the folder that holds the headers'
# folder, that of a Homebrew keg when they are reached through links.
get_filename_component(prefix "${fast_float_dir}/fast_float/fast_float.h" REALPATH)
get_filename_component(prefix "${prefix}/../../.." ABSOLUTE)
foreach(place
    share/doc/libfast-float-dev/copyright # Debian, Ubuntu
    share/licenses/fast_float*/LICENSE-MIT # Fedora, Arch
    share/licenses/fast_float*/LICENSE*
    share/fast-float/copyright # vcpkg
    LICENSE-MIT) # Homebrew
  if(NOT licence_file)
    file(GLOB found "${prefix}/${place}")
    list(SORT found)
    list(POP_FRONT found licence_file)
  endif()
endforeach()
set(fast_float_licence_wanted "give it to cmake with -DFAST_FLOAT_LICENSE_FILE=FILE \
(its LICENSE-MIT, or Debian's copyright file of it)")
if(NOT licence_file)
  message(STATUS "fast_float's licence is not found beside it: the program builds, and "
    "installing or packing it stops; ${fast_float_licence_wanted}")
  install(CODE "message(FATAL_ERROR \"fast_float's licence, which goes with the program, \
was not found: ${fast_float_licence_wanted}\")")
  set(fast_float_notice "")
  set(fast_float_paragraph "")
  return()
endif()
message(STATUS "fast_float's licence: ${licence_file}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence_file})
file(READ ${licence_file} text)

if(text MATCHES "^Format: [^\n]*copyright-format")
  # Debian's: its paragraph of Files: *, and the Expat licence's text.
  if(NOT text MATCHES "\nFiles: +\\*\nCopyright: +([^\n]*(\n +[^\n]+)*)\nLicense: +([^\n]+)")
    message(FATAL_ERROR "no Files: * paragraph in ${licence_file}")
  endif()
  set(licences "${CMAKE_MATCH_3}")
  string(REGEX REPLACE "\n +" "\n" holders "${CMAKE_MATCH_1}")
  if(NOT text MATCHES "\nLicense: +Expat\n(( [^\n]*\n)+)")
    message(FATAL_ERROR "no text of the Expat licence in ${licence_file}")
  endif()
  string(REGEX REPLACE "(^|\n) \\.?" "\\1" mit "${CMAKE_MATCH_1}")
  string(REPLACE "\n" "\n          " holders_indented "${holders}")
  set(fast_float_notice "\
float-inspector is built with fast_float
(https://github.com/fastfloat/fast_float), from Debian's libfast-float-dev,
whose code is compiled into the program. Its licence, as Debian states it,
is ${licences} (Expat is the MIT License; Apache is the Apache
License 2.0), at the user's choice. Under the MIT License:

Copyright ${holders_indented}

${mit}")
  string(REPLACE "\n" "\n " holders "${holders}")
  # The text of Expat is that of float-inspector's own paragraph.
  set(fast_float_paragraph "\
Files: fast_float/*
Copyright: ${holders}
License: ${licences}
Comment: fast_float, from Debian's libfast-float-dev, whose headers are
 compiled into the program.

License: Apache
 On Debian systems, the complete text of the Apache version 2.0 license can be
 found in `/usr/share/common-licenses/Apache-2.0'.
")
else()
  # A licence's own text, as fast_float's LICENSE-MIT.
  set(holders "fast_float's authors")
  if(text MATCHES "(^|\n)Copyright +(\\([cC]\\) +)?([^\n]+)")
    set(holders "${CMAKE_MATCH_3}")
  endif()
  set(fast_float_notice "\
float-inspector is built with fast_float
(https://github.com/fastfloat/fast_float), whose code is compiled into the
program. Its licence:

${text}")
  debian_paragraph("${text}" terms)
  set(fast_float_paragraph "\
Files: fast_float/*
Copyright: ${holders}
License: fast_float
${terms}
Comment: fast_float, whose headers are compiled into the program.
")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/LICENSE-fast_float "${fast_float_notice}")
