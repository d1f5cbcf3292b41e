// The hall of fame on disk, with system calls alone: its folder, the lock
// that makes the saves of every game sharing it take turns, the pending
// records of open name boxes, and the save itself. Nothing here calls the
// toolkit, so the save made inside exit() runs the same code as every other.
#pragma once

#include "platform/descriptor.h"
#include "records/formato.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a test may put between the hall of fame and the disk. The game
// passes none.
struct GanchosDisco {
    // Before a path in the data folder is opened or listed.
    std::function<void(const std::string& ruta)> antesDeAbrir;
    // Between a save writing its new file and putting it in place.
    std::function<void()> antesDeReemplazar;

    void Abriendo(const std::string& ruta) const
    {
        if (antesDeAbrir)
            antesDeAbrir(ruta);
    }
};

// The folder of the hall of fame, as the bytes the environment holds:
// $XDG_DATA_HOME/tolvin when that is an absolute path, otherwise
// $HOME/.local/share/tolvin, and with no usable HOME the home folder the
// system's user database gives.
std::string CarpetaDeDatos();

// The file's name in its folder; pending records live beside it as
// "<name>.pendiente-<id>".
inline constexpr std::string_view NombreArchivoRecords = "sco.sco";

// The file in the folder on which the games sharing it take turns, mode
// 0600 and never removed or replaced. Its name is neither a temporary
// file's (".sco.sco-XXXXXX") nor a pending record's, so nothing that clears
// those ever touches it.
inline constexpr std::string_view NombreArchivoTurno = "sco.sco.turno";

// What lies at the file's place when it is read.
enum class EstadoArchivo {
    Falta,     // nothing there
    Cargado,   // a regular file that loads
    Rechazado, // a regular file that does not load: malformed, too large, unreadable
    NoRegular, // a folder, FIFO, device, socket, a dangling link, a link to none of these,
               // or a link or target of another user
};

struct LecturaArchivo {
    EstadoArchivo estado = EstadoArchivo::Falta;
    std::vector<EntradaRecord> tabla; // the file's entries when Cargado
    std::string motivo;               // why it did not load
};

// Reads the file without ever blocking: only a regular file of the player's
// is read (through a link only when both it and its target are the
// player's), opened non-blocking and checked once open, so that a FIFO or a
// device put in its place is never waited on.
LecturaArchivo LeerArchivo(const std::string& ruta, const GanchosDisco& ganchos = {});

// A turn at the hall of fame's folder: within this process (the writer
// thread and the exit handler: flock would not keep apart two threads
// sharing one open file) and between the processes sharing the folder
// (flock on the turn file, which only the player can open: any user who can
// read the folder could lock the folder itself, or the hall of fame's file,
// and hold up every save). Waits at most `esperaMs`; past that, or where
// the turn file cannot be had (something else at its name: a link, a FIFO,
// another user's file), the holder goes on without the turn and `Motivo()`
// says why.
class TurnoGuardado {
public:
    TurnoGuardado(const std::string& carpeta, int esperaMs, const GanchosDisco& ganchos = {});
    ~TurnoGuardado();
    TurnoGuardado(const TurnoGuardado&) = delete;
    TurnoGuardado& operator=(const TurnoGuardado&) = delete;

    bool Tomado() const { return turno.valido(); }
    // Whether this process's own turn was had: without it, nothing this
    // process keeps for the folder may be touched.
    bool Propio() const { return propio; }
    const std::string& Motivo() const { return motivo; }

private:
    bool propio = false;
    Descriptor turno;
    std::string motivo;
};

// How long a save waits for its turn, and how long the record check at the
// end of a game does.
constexpr int EsperaGuardado = 2000;
constexpr int EsperaComprobacion = 200;

// Records pending in the folder beside the file, other than `propio`. A
// pending file that does not load, or holds a record the game could not
// have written (RecordPosible with `numFotos`), is left for a person.
struct Pendientes {
    std::vector<EntradaRecord> deMuertos; // their games are gone: to be merged
    std::vector<std::string> rutasDeMuertos;
    std::vector<EntradaRecord> deVivos; // name boxes still open in other games
};
Pendientes LeerPendientes(const std::string& carpeta, const std::string& propio,
                          int16_t numFotos, const GanchosDisco& ganchos = {});

// The result of a save.
struct Guardado {
    bool escrito = false;     // the file was written
    bool conservado = false;  // every record given is now in the file, or beaten there
    std::string apartado;     // where an unreadable file was renamed to
    std::string motivo;       // why nothing or not all was written
    std::string sinTurno;     // why it was written without its turn
};

// Saves the hall of fame at `ruta` (call it holding the turn, or having
// waited for it in vain): reads the file as it is, merges into it the
// records of dead games' pending files and `nuevos` (the records confirmed
// in this run), writes a temporary file beside it, flushes it to the disk
// and renames it over the file. With no file there, `tabla` (this run's
// table) is the base; a regular file that does not load is left alone
// unless there is a record to keep: then it is renamed aside to
// "<file>.bad-YYYYMMDD-HHMMSS" ("-2", "-3"... if taken) once the new file is
// written, so a failed write leaves it where it was. A new file takes mode
// 0666 less the umask; a file that loads keeps its mode. Pending files of
// dead games are removed once their records are written. `propio` is this
// game's own pending file, never merged here. `siempre`: write even when
// nothing changes (the save at close); otherwise a file that loads and
// already holds everything is left untouched. Before the rename the new
// file is read back as a load would read it: one that would not load (past
// the reader's limits) or would load as another table is not put in place,
// and the old file stays. `numFotos`: see LeerPendientes.
Guardado GuardarEnDisco(const std::string& ruta, const std::vector<EntradaRecord>& tabla,
                        const std::vector<EntradaRecord>& nuevos, const std::string& propio, int16_t numFotos,
                        bool siempre = true, const GanchosDisco& ganchos = {});

// This game's pending record: while a name box shows, the record (and any
// record of this run whose save failed) is kept in a file of its own beside
// the hall of fame, locked while the game lives, so that whatever ends the
// game, the next save or start of any game merges it. Written and removed
// only while holding the turn.
class RecordPendiente {
public:
    ~RecordPendiente();
    // Replaces the file's content: a new file renamed over the old one, then
    // locked anew before the turn ends.
    bool Escribir(const std::string& carpeta, const std::vector<EntradaRecord>& registros,
                  const GanchosDisco& ganchos = {});
    void Quitar();
    const std::string& Ruta() const { return ruta; }
    const std::vector<EntradaRecord>& Contenido() const { return contenido; }

private:
    Descriptor fd;
    std::string ruta;
    std::vector<EntradaRecord> contenido;
};

