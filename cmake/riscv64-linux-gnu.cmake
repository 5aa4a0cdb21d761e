# SPDX-License-Identifier: MIT
# Cross build for Linux on 64-bit RISC-V.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(gnu_triplet riscv64-linux-gnu)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
