# Writes the installed README, at install time (cmake/package.cmake): the
# opening paragraph of the source tree's README.md, then the installed files
# under the prefix of this installation (cpack's is /usr).
#   DORVEX_README_SOURCE, DORVEX_README_TEMPLATE, DORVEX_README_OUTPUT,
#   DORVEX_VERSION; DORVEX_BINDIR, DORVEX_DATADIR, DORVEX_MANDIR,
#   DORVEX_DOCDIR, DORVEX_UNITDIR: relative to the prefix or absolute.
foreach(dir BINDIR DATADIR MANDIR DOCDIR UNITDIR)
  cmake_path(ABSOLUTE_PATH DORVEX_${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
endforeach()
file(READ "${DORVEX_README_SOURCE}" readme)
string(FIND "${readme}" "\n## " end)
string(SUBSTRING "${readme}" 0 ${end} DORVEX_INTRO)
string(REGEX REPLACE "^# [^\n]*\n\n" "" DORVEX_INTRO "${DORVEX_INTRO}")
configure_file("${DORVEX_README_TEMPLATE}" "${DORVEX_README_OUTPUT}" @ONLY)
