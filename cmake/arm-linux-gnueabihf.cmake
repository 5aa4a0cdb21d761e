# SPDX-License-Identifier: MIT
# Cross build for Linux on 32-bit ARM with hardware floating point, as on a Raspberry Pi.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(gnu_triplet arm-linux-gnueabihf)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
