// Files written so that no crash, power cut or planted link can cost what
// they held.
#include "platform/archivo.h"

#include "platform/descriptor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivos {

namespace {
// A temporary file this old belongs to a save that will never finish.
constexpr time_t EdadTemporalAbandonado = 60;
} // namespace

std::string Sistema(int error)
{
    return std::strerror(error);
}

// A path without a slash is returned whole, and one ending in a slash gives an empty name.
std::string Base(const std::string& ruta)
{
    const size_t barra = ruta.rfind('/');
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

void Dormir(int ms)
{
    timespec t{0, ms * 1000000L};
    // nanosleep writes the time left back into t, so an interrupted sleep goes on for the
    // remainder only. All of ms goes into the nanoseconds field, so it must stay between 0 and
    // 999.
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}


// Classifies the path with lstat first, so that a link is seen as a link and not as its target. A
// missing file gives Falta, ready to be created under the path as given.
Destino ExaminarDestino(const std::string& ruta)
{
    Destino d;
    d.ruta = ruta;
    struct stat propio {};
    if (::lstat(ruta.c_str(), &propio) != 0) {
        // Only ENOENT proves that nothing is there. After another error, such as a folder that may
        // not be searched, the state is unknown and the write is refused.
        if (errno == ENOENT)
            return d;
        d.tipo = Destino::Prohibido;
        d.motivo = Sistema(errno);
        return d;
    }
    // Refusal is the starting point: the branches below only add a reason, and the two accepted
    // cases set Regular explicitly.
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
            // The resolved path is handed back so that a rename onto it replaces the target and
            // leaves the link in place. The mode comes from the target too, for a new file to take
            // over.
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
    const Descriptor fd(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return false;
    // EINVAL is how a file system says it cannot sync a folder, so it counts as success; other
    // errors are real failures.
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

std::optional<std::string> LeerTodo(int fd, off_t tamano, off_t maximo)
{
    if (tamano > maximo) {
        errno = EFBIG;
        return std::nullopt;
    }
    // The size is only a first guess, as the file may grow meanwhile. The extra byte lets an
    // unchanged file end without growing the buffer: 10 bytes go into a buffer of 11, and the next
    // read returns 0.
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
            // The buffer doubles but never passes maximo + 1 bytes. That one byte over the limit
            // is enough to tell a file that is too large from one that fits exactly.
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

// Tries up to 100 random names. O_EXCL makes the open fail if the name is already taken, even by a
// link, so an existing file is never opened or truncated. Only EEXIST leads to another name; other
// errors return at once with errno intact.
int CrearTemporal(const std::string& destino, unsigned modo, std::string& temporal)
{
    static constexpr char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string carpeta = CarpetaDe(destino);
    for (int intento = 0; intento < 100; ++intento) {
        unsigned char azar[6] = {};
        // With GRND_NONBLOCK the call fails rather than waits when the system has no randomness
        // ready. The name is then mixed from process number, clock and attempt; it need not be
        // secret, since O_EXCL settles a clash.
        if (::getrandom(azar, sizeof azar, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof azar)) {
            const auto semilla = static_cast<unsigned long>(::getpid()) * 2654435761UL ^
                                 static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                 static_cast<unsigned long>(intento);
            for (size_t i = 0; i < sizeof azar; ++i)
                azar[i] = static_cast<unsigned char>(semilla >> (i * 5));
        }
        temporal = carpeta + "/." + Base(destino) + "-";
        // The subtraction leaves out the terminating nul, so 62 characters remain: a byte of 200
        // gives index 14, the letter O. LimpiarTemporales relies on these six letters or digits.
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

// One write may take only part of the data: if 60 of 100 bytes go out, p moves on by 60 and the
// loop writes the other 40.
bool EscribirTodo(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    size_t quedan = bytes.size();
    while (quedan > 0) {
        const ssize_t n = ::write(fd, p, quedan);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        quedan -= static_cast<size_t>(n);
    }
    return true;
}

// Sets the mode, writes, flushes and closes, in that order, and deletes the temporary file if a
// step fails. On success the file stays under its temporary name, and the caller must rename or
// remove it.
std::string PrepararTemporal(const std::string& destino, const std::string& bytes, int modo, std::string& motivo)
{
    std::string temporal;
    Descriptor fd(CrearTemporal(destino, 0666, temporal));
    if (!fd) {
        motivo = "no se pudo crear el archivo: " + Sistema(errno);
        return {};
    }
    const auto fallar = [&](const char* que) {
        // errno is saved first because unlink may overwrite it before the message is built.
        const int numero = errno;
        ::unlink(temporal.c_str());
        motivo = std::string(que) + ": " + Sistema(numero);
        return std::string();
    };
    // The umask cuts the mode given to open but not the one given to fchmod, so an existing file's
    // permissions can be carried over exactly.
    if (modo >= 0 && ::fchmod(fd.get(), static_cast<mode_t>(modo)) != 0)
        return fallar("no se pudo dar permisos al archivo");
    if (!EscribirTodo(fd.get(), bytes))
        return fallar("no se pudo escribir");
    // Without the flush a power cut after the rename can leave an empty file.
    if (::fdatasync(fd.get()) != 0)
        return fallar("no se pudo escribir en el disco");
    // Some file systems report a failed write only at close.
    if (!fd.Cerrar())
        return fallar("no se pudo escribir");
    return temporal;
}

bool Apartar(const std::string& ruta, std::string& apartado, bool& movido, std::string& motivo)
{
    char fecha[32] = "";
    const time_t ahora = ::time(nullptr);
    struct tm local {};
    if (::localtime_r(&ahora, &local))
        std::strftime(fecha, sizeof fecha, "%Y%m%d-%H%M%S", &local);
    movido = false;
    bool sinEnlaces = false;
    // The date only goes down to seconds, so a second file set aside within the same second finds
    // the name taken and gets "-2", then "-3".
    for (int n = 1; n < 1000; ++n) {
        apartado = ruta + ".bad-" + fecha + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (!sinEnlaces) {
            if (::link(ruta.c_str(), apartado.c_str()) == 0)
                return true;
            if (errno == EEXIST)
                continue;
            // These errors mean that a link cannot be made here, though a rename still may. The
            // same name is then tried with renameat2 at once, and later rounds skip the link.
            // Other errors end the loop with errno kept for the message.
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK)
                break;
            sinEnlaces = true;
        }
        // RENAME_NOREPLACE fails with EEXIST where a plain rename would silently overwrite an
        // earlier kept file.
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

void LimpiarTemporales(const std::string& carpeta, const std::string& nombre)
{
    DIR* d = ::opendir(carpeta.c_str());
    if (!d)
        return;
    const std::string prefijo = "." + nombre + "-";
    const time_t ahora = ::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        // For "datos.txt" the prefix ".datos.txt-" has 11 characters, so only names of exactly 17
        // go on to the next checks.
        if (n.size() != prefijo.size() + 6 || n.substr(0, prefijo.size()) != prefijo)
            continue;
        if (!std::all_of(n.begin() + static_cast<long>(prefijo.size()), n.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        struct stat st {};
        // The link itself is examined, not its target, so a link with a matching name is not a
        // regular file and stays. The age must exceed 60 seconds.
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && ahora - st.st_mtime > EdadTemporalAbandonado)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}


// Describes a link itself, not the file it points to. Any lstat failure gives the default value,
// so two failed looks compare as equal.
Huella HuellaDe(const std::string& ruta)
{
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

std::string CarpetaDe(const std::string& ruta)
{
    const size_t barra = ruta.rfind('/');
    if (barra == std::string::npos)
        return ".";
    // A slash at position 0 is the root itself: "/a" gives "/", not an empty string.
    return barra == 0 ? "/" : ruta.substr(0, barra);
}

std::string CrearCarpetas(const std::string& carpeta)
{
    if (carpeta.empty())
        return "no hay carpeta de datos (ni XDG_DATA_HOME ni HOME)";
    struct stat st {};
    if (::stat(carpeta.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::string() : carpeta + " no es una carpeta";
    // Each prefix that ends before a slash is created in turn, then the whole path: "/a/b" makes
    // "/a" at p = 2 and "/a/b" at p = 4. Starting at 1 skips the leading slash.
    for (size_t p = 1; p <= carpeta.size(); ++p) {
        if (p < carpeta.size() && carpeta[p] != '/')
            continue;
        const std::string parte = carpeta.substr(0, p);
        // EEXIST is accepted because upper folders usually exist and another process may create
        // one meanwhile. It also comes back when the name is a plain file, which the final stat
        // catches.
        if (::mkdir(parte.c_str(), 0777) != 0 && errno != EEXIST)
            return "no se pudo crear la carpeta " + parte + ": " + Sistema(errno);
    }
    if (::stat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return carpeta + " no es una carpeta";
    return {};
}

} // namespace archivos
