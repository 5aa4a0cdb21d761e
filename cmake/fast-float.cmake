# SPDX-License-Identifier: MIT
# fast_float, Debian's libfast-float-dev (header-only), which converts the
# numbers' text. A cross compiler, MinGW-w64 and em++ search no
# /usr/include: each is given a folder in the build tree that holds a link
# to fast_float's headers alone. Its licence, as Debian's package states it,
# goes with every package: fast_float_copyright (the lines of its holders),
# fast_float_licence (the licences it is under) and LICENSE-fast_float in
# the build folder, its copyright notice and the MIT License's text.
find_path(FAST_FLOAT_INCLUDE_DIR fast_float/fast_float.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
set(fast_float_debian_copyright /usr/share/doc/libfast-float-dev/copyright)
if(NOT FAST_FLOAT_INCLUDE_DIR OR NOT EXISTS ${fast_float_debian_copyright})
  message(FATAL_ERROR "fast_float is not installed: apt-get install libfast-float-dev")
endif()
set(fast_float_include ${CMAKE_BINARY_DIR}/fast-float-include)
file(MAKE_DIRECTORY ${fast_float_include})
file(CREATE_LINK ${FAST_FLOAT_INCLUDE_DIR}/fast_float ${fast_float_include}/fast_float SYMBOLIC)
include_directories(SYSTEM ${fast_float_include})

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fast_float_debian_copyright})
file(READ ${fast_float_debian_copyright} text)
if(NOT text MATCHES "\nFiles: +\\*\nCopyright: +([^\n]*(\n +[^\n]+)*)\nLicense: +([^\n]+)")
  message(FATAL_ERROR "no Files: * paragraph in ${fast_float_debian_copyright}")
endif()
set(fast_float_licence "${CMAKE_MATCH_3}")
string(REGEX REPLACE "\n +" "\n" fast_float_copyright "${CMAKE_MATCH_1}")
if(NOT text MATCHES "\nLicense: +Expat\n(( [^\n]*\n)+)")
  message(FATAL_ERROR "no text of the Expat licence in ${fast_float_debian_copyright}")
endif()
string(REGEX REPLACE "(^|\n) \\.?" "\\1" mit "${CMAKE_MATCH_1}")
string(REPLACE "\n" "\n          " holders "${fast_float_copyright}")
file(WRITE ${CMAKE_BINARY_DIR}/LICENSE-fast_float "\
float-inspector is built with fast_float
(https://github.com/fastfloat/fast_float), from Debian's libfast-float-dev,
whose code is compiled into the program. Its licence, as Debian states it,
is ${fast_float_licence} (Expat is the MIT License; Apache is the Apache
License 2.0), at the user's choice. Under the MIT License:

Copyright ${holders}

${mit}")
