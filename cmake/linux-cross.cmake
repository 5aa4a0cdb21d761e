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
# The target's C library: dpkg-shlibdeps finds it there, and takes the .deb's
# dependency on it from Debian's cross package of it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/${gnu_triplet}/lib)
# libgcc linked in, where a target needs it (armhf, for unwinding): the .deb
# would otherwise depend on Debian's cross package of libgcc_s, which no
# machine of that architecture has.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static-libgcc)
