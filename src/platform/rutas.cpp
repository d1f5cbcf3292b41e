// Folders from the environment, read with getenv() so that no decoding
// stands between the variable and the file system.
#include "platform/rutas.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace rutas {

namespace {

bool Absoluta(const char* valor)
{
    return valor && valor[0] == '/';
}

std::string DelSistema()
{
    // getpwuid_r, not getpwuid: this may run beside other threads that
    // look up users too.
    long tam = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> memoria(size_t(tam > 0 ? tam : 16384));
    passwd pw{};
    passwd* encontrado = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, memoria.data(), memoria.size(), &encontrado) != 0 || !encontrado ||
        !Absoluta(encontrado->pw_dir))
        return {};
    return encontrado->pw_dir;
}

} // namespace

std::string CarpetaPersonal()
{
    const char* home = std::getenv("HOME");
    if (Absoluta(home))
        return home;
    return DelSistema();
}

std::string CarpetaXdg(const char* variable, const char* reserva)
{
    const char* valor = std::getenv(variable);
    if (Absoluta(valor))
        return valor;
    const std::string home = CarpetaPersonal();
    return home.empty() ? std::string() : Unir(home, reserva);
}

std::string CarpetaDatos()
{
    return CarpetaXdg("XDG_DATA_HOME", ".local/share");
}

std::string CarpetaCache()
{
    return CarpetaXdg("XDG_CACHE_HOME", ".cache");
}

std::string CarpetaEnEjecucion()
{
    const char* valor = std::getenv("XDG_RUNTIME_DIR");
    return Absoluta(valor) ? std::string(valor) : std::string();
}

std::string Unir(const std::string& carpeta, const std::string& nombre)
{
    if (carpeta.empty())
        return {};
    std::string r = carpeta;
    while (r.size() > 1 && r.back() == '/')
        r.pop_back();
    size_t i = 0;
    while (i < nombre.size() && nombre[i] == '/')
        ++i;
    if (r != "/")
        r += '/';
    return r + nombre.substr(i);
}

} // namespace rutas
