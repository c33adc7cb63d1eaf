# Installation (cmake --install) and the Debian package (cpack -G DEB).
#
#   bin/                         dorvexrun, dorvexcfg, dorvexdb, dorvexreport, dorvexaudit
#   share/dorvexrun/db/<server>/ schema.sql and basis.sql of each server
#   share/dorvexrun/examples/    the demo's data (data.sql), the guide's worked example
#   share/man/man1/, man5/       the manual pages (man/CMakeLists.txt)
#   share/doc/dorvexrun/         README.md naming the installed paths, the
#                                data-source guide, the table guide, the
#                                scheduling guide, changelog.gz, copyright
#                                (from packaging/)
#   lib/systemd/system/          the template units of scheduled runs, disabled
#
# Only the programs for users are installed; the test helpers, the benchmark
# and whatever else tools/ builds stay in the build tree.

set(DORVEX_USER_PROGRAMS dorvexrun dorvexcfg dorvexdb dorvexreport dorvexaudit)
install(TARGETS ${DORVEX_USER_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(server sqlserver postgresql sqlite)
  install(FILES ${CMAKE_SOURCE_DIR}/db/${server}/schema.sql ${CMAKE_SOURCE_DIR}/db/${server}/basis.sql
          DESTINATION ${CMAKE_INSTALL_DATADIR}/dorvexrun/db/${server})
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/scripts/demo.d/data.sql
        DESTINATION ${CMAKE_INSTALL_DATADIR}/dorvexrun/examples)

# The README of the source tree names the source tree's paths; the installed
# one names the installed paths, so it is written when installing, under
# the prefix of that installation.
set(dorvex_readme ${CMAKE_CURRENT_BINARY_DIR}/packaging/README.md)
# Where systemd looks for the units of packages, under the prefix.
set(dorvex_unitdir lib/systemd/system)
install(CODE "
  set(DORVEX_README_SOURCE \"${CMAKE_SOURCE_DIR}/README.md\")
  set(DORVEX_README_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/README.md.in\")
  set(DORVEX_README_OUTPUT \"${dorvex_readme}\")
  set(DORVEX_VERSION \"${PROJECT_VERSION}\")
  set(DORVEX_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(DORVEX_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(DORVEX_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(DORVEX_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(DORVEX_UNITDIR \"${dorvex_unitdir}\")
  include(\"${CMAKE_SOURCE_DIR}/packaging/installed_readme.cmake\")")

# The changelog, compressed as Debian wants it (-9, no name or time stamp).
# The package is native, its own upstream: changelog.gz, not
# changelog.Debian.gz.
set(dorvex_changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${dorvex_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${dorvex_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package_changelog ALL DEPENDS ${dorvex_changelog})

install(FILES ${dorvex_readme} ${CMAKE_SOURCE_DIR}/docs/data-sources.md ${dorvex_changelog}
              ${CMAKE_SOURCE_DIR}/docs/tables.md ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Scheduled runs (docs/scheduling.md): the guide, and the service and timer
# templates.  Installed disabled: no link enables them, no script starts them.
install(FILES ${CMAKE_SOURCE_DIR}/docs/scheduling.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/systemd/dorvexrun@.service ${CMAKE_SOURCE_DIR}/systemd/dorvexrun@.timer
        DESTINATION ${dorvex_unitdir})

set(CPACK_PACKAGE_NAME dorvexrun)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dorvexrun")
# A project address that takes no mail (GitHub's no-reply host): the
# package names no person, and a site that ships its own build puts its
# own address here and in packaging/changelog.
set(CPACK_PACKAGE_CONTACT "Dorvexrun maintainers <dorvexrun@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch program that builds staff deployment plans")
# One string: CPack puts each of its lines into the extended description.
set(CPACK_PACKAGE_DESCRIPTION
"dorvexrun reads a workforce planning database through ODBC and writes staff
deployment plans, occupancy summaries and an error log into it.  dorvexcfg
writes its enciphered configuration file, dorvexdb creates the schemas,
dorvexreport writes the occupancy report of a plan group, dorvexaudit
checks its stored plan for inconsistencies.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The drivers are recommended, not required: a site needs only the one of
# its server (SQL Server's come from FreeTDS or the vendor).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "odbc-postgresql, libsqliteodbc")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tdsodbc, unixodbc")

# Run-time dependencies.  dpkg-shlibdeps (package dpkg-dev) reads them from
# the programs themselves, with versions.  Without it they are the packages
# that own the libraries linked here: unixODBC's driver manager, OpenSSL's
# libcrypto, the C++ and C run-time libraries.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  find_program(DPKG_QUERY dpkg-query)
  set(dorvex_runtime_libs ${ODBC_LIBRARIES} ${OPENSSL_CRYPTO_LIBRARY})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so.6
                  OUTPUT_VARIABLE dorvex_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libc.so.6
                  OUTPUT_VARIABLE dorvex_libc OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND dorvex_runtime_libs ${dorvex_libstdcxx} ${dorvex_libc})
  set(dorvex_depends "")
  foreach(lib ${dorvex_runtime_libs})
    get_filename_component(real ${lib} REALPATH)
    # With merged /usr a package may have registered the /lib path.
    string(REGEX REPLACE "^/usr/" "/" unmerged "${real}")
    foreach(path ${real} ${unmerged})
      if(DPKG_QUERY AND EXISTS ${real})
        execute_process(COMMAND ${DPKG_QUERY} -S ${path} OUTPUT_VARIABLE owner
                        RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(rc EQUAL 0)
          string(REGEX REPLACE ":.*" "" owner "${owner}")
          list(APPEND dorvex_depends ${owner})
          break()
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES dorvex_depends)
  string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${dorvex_depends}")
endif()

include(CPack)
