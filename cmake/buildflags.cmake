# Debian's build flags, every hardening feature asked for (dpkg-buildflags
# with hardening=+all): the stack protector, _FORTIFY_SOURCE, relocations
# read-only after start-up and bound at once (relro, bindnow).  They go in
# front of the build type's flags and of CXXFLAGS/LDFLAGS given to cmake,
# so that the optimisation level stays the build type's and a caller can
# still override any of them.  Left out of the sanitizer and fuzzer builds:
# _FORTIFY_SOURCE's checked copies hide accesses from AddressSanitizer.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
option(DORVEX_DEBIAN_BUILDFLAGS "Build with dpkg-buildflags' hardening flags" ON)
if(DORVEX_DEBIAN_BUILDFLAGS AND DPKG_BUILDFLAGS AND NOT DORVEX_SANITIZE AND NOT DORVEX_FUZZ)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, whose path -ffile-prefix-map then leaves out
    # of the binaries.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE dorvex_deb_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(PREPEND CMAKE_CXX_FLAGS "${dorvex_deb_CPPFLAGS} ${dorvex_deb_CXXFLAGS} ")
  string(PREPEND CMAKE_EXE_LINKER_FLAGS "${dorvex_deb_LDFLAGS} ")
endif()
