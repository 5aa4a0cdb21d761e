# SPDX-License-Identifier: MIT
# Read by CPack as it makes the .deb of a cross build, after the settings
# libc6_sysroot (the folder of the cross compiler's C library), libc6_program
# and libc6_work (a folder of the build's own). Sets the .deb's dependency on
# the C library as dpkg-shlibdeps works it out from a symbols file of libc6
# for the target: the least libc6 that has every symbol the program takes,
# "libc6 (>= X)".
#
# The cross compiler's C library is a package of its own, whose shlibs file
# names the architecture and its own version, not the least one needed.
# Debian's libc6 symbols file gives each symbol the glibc version that
# brought it in, the name of its version node, but for a few older symbols
# raised to 2.34, which every program built against glibc 2.34 or later
# needs anyway: the same file is written here from the symbols that each
# library the program needs defines in the cross compiler's C library. So
# nothing is fetched, and a rebuild does not hang on what an archive holds.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root ${libc6_work}/root)
if(NOT EXISTS ${root}/DEBIAN/symbols)
  file(REMOVE_RECURSE ${libc6_work})
  execute_process(COMMAND readelf -d ${libc6_program} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
  set(symbols "")
  foreach(library IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[(.+)\\]" "\\1" library "${library}")
    execute_process(COMMAND readelf -W --dyn-syms ${libc6_sysroot}/${library}
      COMMAND awk "$7 != \"UND\" && $8 ~ /@GLIBC_[0-9]/ { sub(/@@/, \"@\", $8); v = $8; sub(/.*@GLIBC_/, \"\", v); print \" \" $8 \" \" v }"
      OUTPUT_VARIABLE defined COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND symbols "${library} libc6 #MINVER#\n${defined}")
    file(COPY ${libc6_sysroot}/${library} DESTINATION ${root}/lib)
  endforeach()
  file(WRITE ${root}/DEBIAN/symbols "${symbols}")
endif()

# dpkg-shlibdeps wants a debian/control, which may be empty; -S makes it
# look for the libraries, and their symbols file, in that folder.
# Its warning that the program is not in a package's folder is not shown.
file(WRITE ${libc6_work}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps -O -S${root} -e${libc6_program}
  WORKING_DIRECTORY ${libc6_work} RESULT_VARIABLE failed
  OUTPUT_VARIABLE depends ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed)
  message(FATAL_ERROR "dpkg-shlibdeps failed:\n${errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" depends "${depends}")
message(STATUS "Depends: ${depends}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
