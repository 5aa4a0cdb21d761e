# SPDX-License-Identifier: MIT
# Build for WebAssembly with Debian's Emscripten: the web page, and the same
# program for Node.js, which the suite tests.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Plain node runs what is built (emcmake would give it a flag that Node 20
# rejects). Debian's emcc runs acorn under node, and another node than
# Debian's own does not look for it in Debian's folder of Node.js modules.
set(CMAKE_CROSSCOMPILING_EMULATOR node)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
