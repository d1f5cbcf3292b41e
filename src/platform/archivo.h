// Files written so that no crash, power cut or planted link can cost what
// they held: the checks before a write, whole reads and writes, temporary
// files flushed and renamed into place. System calls alone, safe to use
// inside exit().
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

namespace archivos {

// strerror's text for an error number.
std::string Sistema(int error);

// The last part of a path.
std::string Base(const std::string& ruta);

// The folder part of a path ("." for a bare name).
std::string CarpetaDe(const std::string& ruta);

// Creates a folder and those above it; the reason of a failure, empty on
// success.
std::string CrearCarpetas(const std::string& carpeta);

// Sleeps, resuming after a signal.
void Dormir(int ms);

// Where a save may write, or why it may not. A link is followed only when
// both it and its target belong to the player and the target is a regular
// file: a link planted by someone else must not steer a save run with more
// rights than theirs.
struct Destino {
    enum { Falta, Regular, Prohibido } tipo = Falta;
    std::string ruta; // the file itself, the link resolved
    unsigned modo = 0;
    std::string motivo;
};
Destino ExaminarDestino(const std::string& ruta);

// fsync on a folder, so that a rename in it reaches the disk.
bool SincronizarCarpeta(const std::string& carpeta);

// Reads a whole regular file of at most `maximo` bytes from an open
// descriptor; nothing if it is larger or the read fails (errno says why).
std::optional<std::string> LeerTodo(int fd, off_t tamano, off_t maximo);

// A new file beside `destino`, named ".<name>-XXXXXX" and opened for
// writing, created with `modo` less the umask; -1 on failure.
int CrearTemporal(const std::string& destino, unsigned modo, std::string& temporal);

// write() until every byte is out; errno says why not.
bool EscribirTodo(int fd, const std::string& bytes);

// Writes `bytes` to a new temporary file beside `destino` and flushes it;
// the file's name, or empty with the reason in `motivo`. `modo` < 0: the
// usual mode of a new file, 0666 less the umask.
std::string PrepararTemporal(const std::string& destino, const std::string& bytes, int modo, std::string& motivo);

// Keeps an unreadable file under a free "<file>.bad-YYYYMMDD-HHMMSS[-n]",
// never over another, so earlier ones are all kept. A hard link keeps it at
// its own name too until the new file replaces it in one rename; where
// links cannot be made, it is renamed aside (`movido`).
bool Apartar(const std::string& ruta, std::string& apartado, bool& movido, std::string& motivo);

// Removes what a save killed halfway left behind: this program's own
// temporary files (".<name>-XXXXXX", regular, the player's), once old enough
// that no save still running can own them.
void LimpiarTemporales(const std::string& carpeta, const std::string& nombre);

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
Huella HuellaDe(const std::string& ruta);

} // namespace archivos
