// The player's folders as the environment names them, as bytes: a folder
// name may hold any byte but '/' and NUL, and a name that is not UTF-8 must
// reach open() exactly as the environment gave it. Standard C++ and POSIX
// only, so that code running inside exit() or a signal's aftermath can use it.
#pragma once

#include <string>

namespace rutas {

// $HOME when it is an absolute path; otherwise (unset, empty or relative)
// the home folder the password database gives this user. Empty when neither
// gives one.
std::string CarpetaPersonal();

// An XDG base folder: the variable's value when it is an absolute path (the
// XDG rules say a relative value is ignored), otherwise the home folder plus
// `reserva` (such as "/.local/share"). Empty when there is no home folder
// either.
std::string CarpetaXdg(const char* variable, const char* reserva);

// $XDG_DATA_HOME, or ~/.local/share.
std::string CarpetaDatos();
// $XDG_CACHE_HOME, or ~/.cache.
std::string CarpetaCache();
// $XDG_RUNTIME_DIR when absolute; empty otherwise, since it has no fallback
// of its own (the caller picks one).
std::string CarpetaEnEjecucion();

// `carpeta` + '/' + `nombre`, with no doubled slash; empty when `carpeta`
// is (no folder, no path in it).
std::string Unir(const std::string& carpeta, const std::string& nombre);

} // namespace rutas
