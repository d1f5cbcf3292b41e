#include "records/disco.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Larger files are not ours: a table of hand-typed names is a few kilobytes,
// and the longest name the box takes keeps a full table well below this.
constexpr off_t TamanoMaximo = 8 * 1024 * 1024;
// A pending file holds a handful of lines.
constexpr off_t TamanoMaximoPendiente = 64 * 1024;
// A temporary file this old belongs to a save that will never finish.
constexpr time_t EdadTemporalAbandonado = 60;

std::string Sistema(int error)
{
    return std::strerror(error);
}

std::string Base(const std::string& ruta)
{
    const size_t barra = ruta.rfind('/');
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

std::string PrefijoPendiente()
{
    return std::string(NombreArchivoRecords) + ".pendiente-";
}

// The turn within this process. Never destroyed: the exit handler may need
// it after static objects are gone.
std::timed_mutex& TurnoDelProceso()
{
    static auto* turno = new std::timed_mutex;
    return *turno;
}

void Dormir(int ms)
{
    timespec t{0, ms * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Where a save may write, or why it may not. A link is followed only when
// both it and its target belong to the player and the target is a regular
// file: a link planted by someone else must not steer a save run with more
// rights than theirs.
struct Destino {
    enum { Falta, Regular, Prohibido } tipo = Falta;
    std::string ruta;
    unsigned modo = 0;
    std::string motivo;
};

Destino ExaminarDestino(const std::string& ruta)
{
    Destino d;
    d.ruta = ruta;
    struct stat propio {};
    if (::lstat(ruta.c_str(), &propio) != 0) {
        if (errno == ENOENT)
            return d;
        d.tipo = Destino::Prohibido;
        d.motivo = Sistema(errno);
        return d;
    }
    d.tipo = Destino::Prohibido;
    if (S_ISLNK(propio.st_mode)) {
        struct stat objetivo {};
        if (propio.st_uid != ::geteuid())
            d.motivo = "es un enlace simbólico de otro usuario";
        else if (::stat(ruta.c_str(), &objetivo) != 0)
            d.motivo = "es un enlace simbólico roto";
        else if (!S_ISREG(objetivo.st_mode))
            d.motivo = "es un enlace simbólico a algo que no es un archivo normal";
        else if (objetivo.st_uid != ::geteuid())
            d.motivo = "es un enlace simbólico a un archivo de otro usuario";
        else if (char* real = ::realpath(ruta.c_str(), nullptr)) {
            d.tipo = Destino::Regular;
            d.ruta = real;
            d.modo = objetivo.st_mode & 07777;
            std::free(real);
        } else
            d.motivo = Sistema(errno);
        return d;
    }
    if (!S_ISREG(propio.st_mode)) {
        d.motivo = "no es un archivo normal";
        return d;
    }
    d.tipo = Destino::Regular;
    d.modo = propio.st_mode & 07777;
    return d;
}

bool SincronizarCarpeta(const std::string& carpeta)
{
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bien = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return bien;
}

// Reads a whole regular file of at most `maximo` bytes from an open
// descriptor; nothing if it is larger or the read fails (errno says why).
std::optional<std::string> LeerTodo(int fd, off_t tamano, off_t maximo)
{
    if (tamano > maximo) {
        errno = EFBIG;
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(tamano) + 1, '\0');
    size_t leidos = 0;
    while (leidos < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + leidos, bytes.size() - leidos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        leidos += static_cast<size_t>(n);
        if (leidos == bytes.size()) {
            if (static_cast<off_t>(leidos) > maximo) {
                errno = EFBIG;
                return std::nullopt;
            }
            bytes.resize(std::min<size_t>(leidos * 2, static_cast<size_t>(maximo) + 1));
        }
    }
    bytes.resize(leidos);
    if (static_cast<off_t>(leidos) > maximo) {
        errno = EFBIG;
        return std::nullopt;
    }
    return bytes;
}

// A new file beside `destino`, named ".<name>-XXXXXX" and opened for
// writing, created with `modo` less the umask; -1 on failure.
int CrearTemporal(const std::string& destino, unsigned modo, std::string& temporal)
{
    static constexpr char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string carpeta = CarpetaDe(destino);
    for (int intento = 0; intento < 100; ++intento) {
        unsigned char azar[6] = {};
        if (::getrandom(azar, sizeof azar, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof azar)) {
            const auto semilla = static_cast<unsigned long>(::getpid()) * 2654435761UL ^
                                 static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                 static_cast<unsigned long>(intento);
            for (size_t i = 0; i < sizeof azar; ++i)
                azar[i] = static_cast<unsigned char>(semilla >> (i * 5));
        }
        temporal = carpeta + "/." + Base(destino) + "-";
        for (const unsigned char a : azar)
            temporal += letras[a % (sizeof letras - 1)];
        const int fd =
            ::open(temporal.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(modo));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool EscribirTodo(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    size_t quedan = bytes.size();
    while (quedan > 0) {
        const ssize_t n = ::write(fd, p, quedan);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        quedan -= static_cast<size_t>(n);
    }
    return true;
}

// Writes `bytes` to a new temporary file beside `destino` and flushes it;
// the file's name, or empty with the reason in `motivo`. `modo` < 0: the
// usual mode of a new file, 0666 less the umask.
std::string PrepararTemporal(const std::string& destino, const std::string& bytes, int modo, std::string& motivo)
{
    std::string temporal;
    const int fd = CrearTemporal(destino, 0666, temporal);
    if (fd < 0) {
        motivo = "no se pudo crear el archivo: " + Sistema(errno);
        return {};
    }
    const auto fallar = [&](const char* que) {
        const int numero = errno;
        ::close(fd);
        ::unlink(temporal.c_str());
        motivo = std::string(que) + ": " + Sistema(numero);
        return std::string();
    };
    if (modo >= 0 && ::fchmod(fd, static_cast<mode_t>(modo)) != 0)
        return fallar("no se pudo dar permisos al archivo");
    if (!EscribirTodo(fd, bytes))
        return fallar("no se pudo escribir");
    // Without the flush a power cut after the rename can leave an empty file.
    if (::fdatasync(fd) != 0)
        return fallar("no se pudo escribir en el disco");
    if (::close(fd) != 0) {
        const int numero = errno;
        ::unlink(temporal.c_str());
        motivo = "no se pudo escribir: " + Sistema(numero);
        return {};
    }
    return temporal;
}

// Keeps the unreadable file under a free "<file>.bad-YYYYMMDD-HHMMSS[-n]",
// never over another, so earlier ones are all kept. A hard link keeps it at
// its own name too until the new file replaces it in one rename; where
// links cannot be made, it is renamed aside (`movido`).
bool Apartar(const std::string& ruta, std::string& apartado, bool& movido, std::string& motivo)
{
    char fecha[32] = "";
    const time_t ahora = ::time(nullptr);
    struct tm local {};
    if (::localtime_r(&ahora, &local))
        std::strftime(fecha, sizeof fecha, "%Y%m%d-%H%M%S", &local);
    movido = false;
    bool sinEnlaces = false;
    for (int n = 1; n < 1000; ++n) {
        apartado = ruta + ".bad-" + fecha + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (!sinEnlaces) {
            if (::link(ruta.c_str(), apartado.c_str()) == 0)
                return true;
            if (errno == EEXIST)
                continue;
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK)
                break;
            sinEnlaces = true;
        }
        if (::renameat2(AT_FDCWD, ruta.c_str(), AT_FDCWD, apartado.c_str(), RENAME_NOREPLACE) == 0) {
            movido = true;
            return true;
        }
        if (errno == EEXIST)
            continue;
        break;
    }
    motivo = "no se pudo apartar el archivo ilegible: " + Sistema(errno);
    apartado.clear();
    return false;
}

// Removes what a save killed halfway left behind: this program's own
// temporary files (".<name>-XXXXXX", regular, the player's), once old enough
// that no save still running can own them.
void LimpiarTemporales(const std::string& carpeta, const std::string& nombre)
{
    DIR* d = ::opendir(carpeta.c_str());
    if (!d)
        return;
    const std::string prefijo = "." + nombre + "-";
    const time_t ahora = ::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n.size() != prefijo.size() + 6 || n.substr(0, prefijo.size()) != prefijo)
            continue;
        if (!std::all_of(n.begin() + static_cast<long>(prefijo.size()), n.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && ahora - st.st_mtime > EdadTemporalAbandonado)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// What tells a file from its next version: a rename puts another inode in
// its place, an edit in place changes its size or its time.
struct Huella {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tamano = 0;
    timespec cambio{};

    bool operator==(const Huella& o) const
    {
        return existe == o.existe && dispositivo == o.dispositivo && nodo == o.nodo && tamano == o.tamano &&
               cambio.tv_sec == o.cambio.tv_sec && cambio.tv_nsec == o.cambio.tv_nsec;
    }
};

Huella HuellaDe(const std::string& ruta)
{
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

} // namespace

std::function<void()> AntesDeReemplazar;

std::string CarpetaDe(const std::string& ruta)
{
    const size_t barra = ruta.rfind('/');
    if (barra == std::string::npos)
        return ".";
    return barra == 0 ? "/" : ruta.substr(0, barra);
}

std::string CarpetaDeDatos()
{
    // The XDG rules: a relative value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/tolvin";
    std::string casa;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        casa = home;
    else {
        passwd pw {};
        passwd* hallado = nullptr;
        char memoria[4096];
        if (::getpwuid_r(::geteuid(), &pw, memoria, sizeof memoria, &hallado) == 0 && hallado && pw.pw_dir &&
            pw.pw_dir[0] == '/')
            casa = pw.pw_dir;
    }
    if (casa.empty())
        return {};
    while (casa.size() > 1 && casa.back() == '/')
        casa.pop_back();
    if (casa == "/")
        casa.clear();
    return casa + "/.local/share/tolvin";
}

std::string CrearCarpetas(const std::string& carpeta)
{
    if (carpeta.empty())
        return "no hay carpeta de datos (ni XDG_DATA_HOME ni HOME)";
    struct stat st {};
    if (::stat(carpeta.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::string() : carpeta + " no es una carpeta";
    for (size_t p = 1; p <= carpeta.size(); ++p) {
        if (p < carpeta.size() && carpeta[p] != '/')
            continue;
        const std::string parte = carpeta.substr(0, p);
        if (::mkdir(parte.c_str(), 0777) != 0 && errno != EEXIST)
            return "no se pudo crear la carpeta " + parte + ": " + Sistema(errno);
    }
    if (::stat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return carpeta + " no es una carpeta";
    return {};
}

LecturaArchivo LeerArchivo(const std::string& ruta)
{
    LecturaArchivo l;
    struct stat propio {};
    if (::lstat(ruta.c_str(), &propio) != 0) {
        if (errno != ENOENT) {
            l.estado = EstadoArchivo::Rechazado;
            l.motivo = Sistema(errno);
        }
        return l;
    }
    // A link is read only where a save would write through it.
    if (S_ISLNK(propio.st_mode)) {
        const Destino d = ExaminarDestino(ruta);
        if (d.tipo != Destino::Regular) {
            l.estado = EstadoArchivo::NoRegular;
            l.motivo = d.motivo;
            return l;
        }
    } else if (!S_ISREG(propio.st_mode)) {
        // A device is not even opened: opening some has effects of their own.
        l.estado = EstadoArchivo::NoRegular;
        l.motivo = "no es un archivo normal";
        return l;
    }
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return l;
        l.estado = errno == ENXIO ? EstadoArchivo::NoRegular : EstadoArchivo::Rechazado;
        l.motivo = Sistema(errno);
        return l;
    }
    // Whatever was swapped in between the looks is caught here.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (S_ISLNK(propio.st_mode) && st.st_uid != ::geteuid())) {
        ::close(fd);
        l.estado = EstadoArchivo::NoRegular;
        l.motivo = "no es un archivo normal";
        return l;
    }
    l.estado = EstadoArchivo::Rechazado;
    const auto bytes = LeerTodo(fd, st.st_size, TamanoMaximo);
    const int numero = errno;
    ::close(fd);
    if (!bytes) {
        l.motivo = numero == EFBIG ? "es demasiado grande" : Sistema(numero);
        return l;
    }
    if (auto tabla = LeerEntradas(*bytes)) {
        l.estado = EstadoArchivo::Cargado;
        l.tabla = std::move(*tabla);
        return l;
    }
    l.motivo = "no tiene la forma de un salón de la fama";
    return l;
}

TurnoGuardado::TurnoGuardado(const std::string& carpetaDatos, int esperaMs)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    propio = TurnoDelProceso().try_lock_until(limite);
    if (!propio) {
        // Another flock from this process would only wait on our own.
        motivo = "otra escritura de este juego no termina";
        return;
    }
    // A folder that cannot be made is the save's own failure, told by it.
    if (!CrearCarpetas(carpetaDatos).empty())
        return;
    const int fd = ::open(carpetaDatos.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        motivo = carpetaDatos + ": " + Sistema(errno);
        return;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            carpeta = fd;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            motivo = "no se puede bloquear " + carpetaDatos + ": " + Sistema(errno);
            break;
        }
        if (std::chrono::steady_clock::now() >= limite) {
            motivo = "otro proceso tiene ocupado " + carpetaDatos;
            break;
        }
        Dormir(5);
    }
    ::close(fd);
}

TurnoGuardado::~TurnoGuardado()
{
    if (carpeta >= 0)
        ::close(carpeta);
    if (propio)
        TurnoDelProceso().unlock();
}

Pendientes LeerPendientes(const std::string& carpeta, const std::string& propio)
{
    Pendientes p;
    DIR* d = ::opendir(carpeta.c_str());
    if (!d)
        return p;
    const std::string prefijo = PrefijoPendiente();
    std::vector<std::string> nombres;
    while (const dirent* e = ::readdir(d))
        if (std::string_view(e->d_name).substr(0, prefijo.size()) == prefijo)
            nombres.emplace_back(e->d_name);
    ::closedir(d);
    // The same order whoever reads them, so that ties fall the same way.
    std::sort(nombres.begin(), nombres.end());
    for (const std::string& nombre : nombres) {
        const std::string ruta = carpeta + "/" + nombre;
        if (ruta == propio)
            continue;
        const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        // Its game holds it for as long as it lives.
        const bool vivo = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        const auto bytes = LeerTodo(fd, st.st_size, TamanoMaximoPendiente);
        ::close(fd);
        if (!bytes)
            continue;
        const auto registros = LeerEntradas(*bytes);
        if (!registros) {
            // Written whole and renamed in place, so an empty one is a game
            // that died before it wrote; anything else is left for a person.
            if (!vivo && bytes->empty())
                p.rutasDeMuertos.push_back(ruta);
            continue;
        }
        auto& destino = vivo ? p.deVivos : p.deMuertos;
        destino.insert(destino.end(), registros->begin(), registros->end());
        if (!vivo)
            p.rutasDeMuertos.push_back(ruta);
    }
    return p;
}

Guardado GuardarEnDisco(const std::string& ruta, const std::vector<EntradaRecord>& tabla,
                        const std::vector<EntradaRecord>& nuevos, const std::string& propio, bool siempre)
{
    Guardado g;
    const std::string carpeta = CarpetaDe(ruta);
    if (std::string error = CrearCarpetas(carpeta); !error.empty()) {
        g.motivo = error;
        return g;
    }
    const Pendientes pendientes = LeerPendientes(carpeta, propio);
    std::vector<EntradaRecord> todos = pendientes.deMuertos;
    todos.insert(todos.end(), nuevos.begin(), nuevos.end());
    const auto quitarMuertos = [&] {
        for (const std::string& r : pendientes.rutasDeMuertos)
            ::unlink(r.c_str());
    };

    for (int intento = 1;; ++intento) {
        const Destino d = ExaminarDestino(ruta);
        if (d.tipo == Destino::Prohibido) {
            g.motivo = d.motivo;
            g.conservado = todos.empty();
            return g;
        }
        LimpiarTemporales(CarpetaDe(d.ruta), Base(d.ruta));
        const Huella visto = HuellaDe(d.ruta);
        std::vector<EntradaRecord> base = tabla;
        int modo = -1;
        bool apartar = false;
        bool hayArchivo = false;
        if (d.tipo == Destino::Regular) {
            LecturaArchivo l = LeerArchivo(d.ruta);
            switch (l.estado) {
            case EstadoArchivo::Cargado:
                base = std::move(l.tabla);
                modo = static_cast<int>(d.modo);
                hayArchivo = true;
                break;
            case EstadoArchivo::Rechazado:
                if (todos.empty()) {
                    g.motivo = "no se pudo leer (" + l.motivo + "); se deja como está";
                    g.conservado = true;
                    return g;
                }
                apartar = true;
                break;
            case EstadoArchivo::NoRegular:
                g.motivo = l.motivo;
                g.conservado = todos.empty();
                return g;
            case EstadoArchivo::Falta:
                break;
            }
        }
        const std::vector<EntradaRecord> mezcla = MezclarEntradas(base, todos);
        if (!siempre && (hayArchivo ? mezcla == base : todos.empty())) {
            g.conservado = true;
            quitarMuertos();
            return g;
        }

        const std::string temporal = PrepararTemporal(d.ruta, EscribirEntradas(mezcla), modo, g.motivo);
        if (temporal.empty())
            return g;
        if (AntesDeReemplazar)
            AntesDeReemplazar();
        // Changed since it was read, by a hand edit or a game that could not
        // wait for its turn: read and merged again, so the change is kept.
        if (intento < 5 && !(HuellaDe(d.ruta) == visto)) {
            ::unlink(temporal.c_str());
            continue;
        }
        // Something put in its place meanwhile is not replaced.
        struct stat ahora {};
        if (::lstat(d.ruta.c_str(), &ahora) == 0 && !S_ISREG(ahora.st_mode)) {
            ::unlink(temporal.c_str());
            g.motivo = "ya no es un archivo normal";
            return g;
        }
        bool movido = false;
        if (apartar && !Apartar(d.ruta, g.apartado, movido, g.motivo)) {
            ::unlink(temporal.c_str());
            return g;
        }
        if (::rename(temporal.c_str(), d.ruta.c_str()) != 0) {
            const int numero = errno;
            ::unlink(temporal.c_str());
            if (movido)
                ::renameat2(AT_FDCWD, g.apartado.c_str(), AT_FDCWD, d.ruta.c_str(), RENAME_NOREPLACE);
            g.apartado.clear();
            g.motivo = "no se pudo reemplazar el archivo: " + Sistema(numero);
            return g;
        }
        SincronizarCarpeta(CarpetaDe(d.ruta));
        g.escrito = true;
        g.conservado = true;
        quitarMuertos();
        return g;
    }
}

bool EscribirArchivo(const std::string& ruta, const std::vector<EntradaRecord>& tabla)
{
    if (!CrearCarpetas(CarpetaDe(ruta)).empty())
        return false;
    const Destino d = ExaminarDestino(ruta);
    if (d.tipo == Destino::Prohibido)
        return false;
    std::string motivo;
    const std::string temporal = PrepararTemporal(
        d.ruta, EscribirEntradas(tabla), d.tipo == Destino::Regular ? static_cast<int>(d.modo) : -1, motivo);
    if (temporal.empty())
        return false;
    if (::rename(temporal.c_str(), d.ruta.c_str()) != 0) {
        ::unlink(temporal.c_str());
        return false;
    }
    SincronizarCarpeta(CarpetaDe(d.ruta));
    return true;
}

RecordPendiente::~RecordPendiente()
{
    if (fd >= 0)
        ::close(fd);
}

bool RecordPendiente::Escribir(const std::string& carpeta, const std::vector<EntradaRecord>& registros)
{
    if (!CrearCarpetas(carpeta).empty())
        return false;
    std::string temporal;
    const int nuevo = CrearTemporal(carpeta + "/" + std::string(NombreArchivoRecords), 0600, temporal);
    if (nuevo < 0)
        return false;
    // Locked before it takes its name: no other game ever finds it free
    // while this one lives.
    const std::string bytes = EscribirEntradas(registros);
    if (::flock(nuevo, LOCK_EX | LOCK_NB) != 0 || !EscribirTodo(nuevo, bytes) || ::fdatasync(nuevo) != 0) {
        ::close(nuevo);
        ::unlink(temporal.c_str());
        return false;
    }
    bool colocado = false;
    if (fd >= 0)
        colocado = ::rename(temporal.c_str(), ruta.c_str()) == 0;
    else
        for (int n = 1; n < 1000 && !colocado; ++n) {
            const std::string nombre = carpeta + "/" + PrefijoPendiente() + std::to_string(::getpid()) +
                                       (n == 1 ? std::string() : "-" + std::to_string(n));
            if (::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, nombre.c_str(), RENAME_NOREPLACE) == 0) {
                ruta = nombre;
                colocado = true;
            } else if (errno != EEXIST)
                break;
        }
    if (!colocado) {
        ::close(nuevo);
        ::unlink(temporal.c_str());
        return false;
    }
    SincronizarCarpeta(carpeta);
    if (fd >= 0)
        ::close(fd);
    fd = nuevo;
    contenido = registros;
    return true;
}

void RecordPendiente::Quitar()
{
    if (fd < 0)
        return;
    // Gone from the folder before the lock goes.
    ::unlink(ruta.c_str());
    ::close(fd);
    fd = -1;
    ruta.clear();
    contenido.clear();
}
