# SPDX-License-Identifier: MIT
# Cross build for Linux on 32-bit ARM with software floating point, ARMv5TE:
# statically linked, its program runs on every 32-bit ARM Linux, the ARMv6
# of the Raspberry Pi 1 and Zero among them, where armhf's ARMv7 code does not.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(gnu_triplet arm-linux-gnueabi)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
