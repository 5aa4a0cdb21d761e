# SPDX-License-Identifier: MIT
# Cross build for Windows on 32-bit x86 with MinGW-w64, linked against the
# Universal C runtime, as current MSYS2 and llvm-mingw toolchains and every
# Visual Studio build are. Debian's i686 MinGW-w64 links msvcrt by default:
# its specs, with ucrt in place of msvcrt, link the Universal CRT instead.
include(${CMAKE_CURRENT_LIST_DIR}/i686-w64-mingw32.cmake)
set(ucrt_specs ${CMAKE_BINARY_DIR}/ucrt.specs)
if(NOT EXISTS ${ucrt_specs})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpspecs
    OUTPUT_VARIABLE specs COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "-lmsvcrt" "-lucrt" specs "${specs}")
  file(WRITE ${ucrt_specs} "${specs}")
endif()
add_compile_definitions(_UCRT)
set(CMAKE_CXX_FLAGS_INIT "-specs=${ucrt_specs}")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -specs=${ucrt_specs}")
