# Run by cpack on the staged files before it packs them, for what only the
# Debian package has. Debian puts games in /usr/games, while `cmake --install`
# keeps bin/ for a user who installs into ~/.local; one configured build
# serves both, so the binary moves here. /usr/games is in a user's login PATH
# but not in root's nor in every session manager's, so the packaged menu entry
# names the binary by its full path.
# Other generators (cpack -G TGZ) take the install as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(prefijo "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(binario "${prefijo}/${CPACK_TOLVIN_BINDIR}/tolvin")
set(juegos "${CPACK_PACKAGING_INSTALL_PREFIX}/games")
set(escritorio "${prefijo}/${CPACK_TOLVIN_ESCRITORIO}")
if(NOT EXISTS "${binario}" OR NOT EXISTS "${escritorio}")
  message(FATAL_ERROR "tolvin or its desktop entry is not where the install put it: ${prefijo}")
endif()

file(MAKE_DIRECTORY "${prefijo}/games")
file(RENAME "${binario}" "${prefijo}/games/tolvin")
file(GLOB queda "${prefijo}/${CPACK_TOLVIN_BINDIR}/*")
if(NOT queda)
  file(REMOVE_RECURSE "${prefijo}/${CPACK_TOLVIN_BINDIR}")
endif()

# Only the two keys change; a key with arguments keeps them. The entry opens
# with its group header, so each key follows a newline.
file(READ "${escritorio}" texto)
foreach(clave Exec TryExec)
  set(patron "\n${clave}=tolvin([ \n])")
  string(REGEX MATCHALL "${patron}" halladas "${texto}")
  list(LENGTH halladas cuantas)
  if(NOT cuantas EQUAL 1)
    message(FATAL_ERROR "expected one ${clave}=tolvin in ${escritorio}")
  endif()
  string(REGEX REPLACE "${patron}" "\n${clave}=${juegos}/tolvin\\1" texto "${texto}")
endforeach()
file(WRITE "${escritorio}" "${texto}")

