# SPDX-License-Identifier: MIT
# Cross build for Linux on 32-bit x86, whose floating point is the x87's.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(gnu_triplet i686-linux-gnu)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
