# SPDX-License-Identifier: MIT
# Cross build for Linux on 64-bit ARM.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(gnu_triplet aarch64-linux-gnu)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
