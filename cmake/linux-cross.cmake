# SPDX-License-Identifier: MIT
# Cross build for Linux with Debian's cross compiler, included by the
# toolchain file of each target, which sets CMAKE_SYSTEM_PROCESSOR,
# gnu_triplet and CPACK_DEBIAN_PACKAGE_ARCHITECTURE (Debian's name for it).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${gnu_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${gnu_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# libgcc linked in, where a target needs it (armhf, for unwinding): the .deb
# depends on libc6 alone (cmake/libc6-depends.cmake).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static-libgcc)
