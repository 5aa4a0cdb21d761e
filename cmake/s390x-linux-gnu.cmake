# SPDX-License-Identifier: MIT
# Cross build for Linux on IBM Z, which is big-endian.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(gnu_triplet s390x-linux-gnu)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
