// The hall of fame of this run as one store: the table, the records this run
// confirmed, the record whose name is being typed, and the thread that does
// every piece of its disk work in order.
//
// Who runs what:
// - The window's thread (the one that draws) owns `Records` and `Nuevos()`;
//   no other thread reads them. It hands copies to the writer and never
//   waits on the disk, except for the bounded waits of Esperar (a game
//   ending) and of the load at start, before any window shows.
// - The writer's thread does all disk work in the order asked: saves, the
//   pending file of the name being typed, and the record check. It answers
//   through the callbacks given with each request, on its own thread; the
//   window hands those answers over to its own thread. No callback runs
//   once the store's destructor has returned, which waits for one under way:
//   a callback may hold on to the store's owner.
// - The exit handler (GuardarAlSalir, run inside exit() when the display is
//   gone) touches only the writer's state, under its mutex, and the disk
//   under this process's turn. That state is never freed once the handler
//   is armed, since the handler may run after every static is gone.
//
// One mutex, the writer's, guards every field of the writer's state that two
// threads can reach. The pending file itself (RecordPendiente) is touched
// only by whoever holds this process's turn at the folder (TurnoGuardado):
// the writer's thread, or the exit handler when the writer cannot finish in
// time; no other thread reads even its path.
#pragma once

#include "records/disco.h"
#include "records/tabla.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The file's path in the data folder, as the bytes the environment gives.
std::string RutaArchivoRecords();

// True when a finished game of `cartas` cards, played in `centesimas`, beats
// the table: the first entry of that count is the one compared; a count with
// no entry is no record, and a stored time that is empty ("<…") or
// unreadable is beaten by any time. Equal is not better.
bool EsNuevoRecord(const std::vector<TipoRecord>& tabla, int16_t cartas, int64_t centesimas);

class SalonDeLaFama {
public:
    // What the disk said about a save: whether it wrote the file and kept
    // every record of this run.
    using AlGuardar = std::function<void(const Guardado&)>;

    // `ruta`: the file; `numFotos`: the catalogue's largest count, which
    // bounds the records a pending file may hold; `ganchos`: what tests put
    // between the store and the disk. `alGuardar` hears the outcome of every save, on the writer's
    // thread. The store's end waits, within bounds, for what it asked of the
    // writer, and keeps on disk whatever this run still has to keep.
    SalonDeLaFama(std::string ruta, int16_t numFotos, GanchosDisco ganchos = {}, AlGuardar alGuardar = nullptr);
    ~SalonDeLaFama();
    SalonDeLaFama(const SalonDeLaFama&) = delete;
    SalonDeLaFama& operator=(const SalonDeLaFama&) = delete;

    // This run's table: what the window shows and the record check reads.
    std::vector<TipoRecord> Records;

    // The load at start: the records that games which ended with a name box
    // open left pending are merged into the file first, taking turns with
    // any other game saving; then the file, or the default table if it does
    // not load (what kept it from loading goes to stderr).
    void CargarRecords();

    // Stores a confirmed record in the table and among this run's records.
    void AnotarRecord(const TipoRecord& record);

    // Saves the table merged into the file as it is then, on the writer's
    // thread; requests that come while one is written fold into the next.
    void GuardarRecords();

    // The record whose name is being typed, or nothing once the name is
    // stored or dropped. Its pending file follows within a quarter of a
    // second; the table as it stands goes with it, for the save at exit.
    void Tecleado(std::optional<TipoRecord> record);

    // The record check, as one more job of the writer: whether a finished
    // game beats the hall of fame as the file holds it now, other games'
    // open name boxes included. `responder` gets the answer on the writer's
    // thread, with the table as the file then held it (nothing when the
    // turn could not be had: the table in memory then stands).
    struct Respuesta {
        bool record = false;
        std::optional<std::vector<TipoRecord>> vigente;
    };
    void Comprobar(int16_t cartas, int64_t centesimas, std::function<void(Respuesta)> responder);
    // The same answer from the table in memory alone.
    bool EsNuevoRecord(int16_t cartas, int64_t centesimas) const;

    // Waits until everything asked of the writer has been done, at most `ms`;
    // false if it is still at work.
    bool Esperar(int ms);

    // Whatever this run still has to keep (the name being typed, a record
    // whose save failed) is merged into the file as the store goes, or inside
    // exit() once armed here: for the game's own store, once per process.
    void GuardarAlSalirDelProceso();

    struct Escritor;

private:
    std::string ruta;
    std::vector<TipoRecord> nuevos;
    std::shared_ptr<Escritor> escritor;
};
