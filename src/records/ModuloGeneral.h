// The hall of fame in this run: its table and the records it confirmed,
// and the game's use of the file (load, save, record check) with its messages.
#pragma once

#include "records/disco.h"
#include "records/tabla.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The whole run shares one table: the main window loads and saves it, the
// record check reads it and the hall-of-fame window writes a new record.
extern std::vector<TipoRecord> Records;

// The records confirmed during this run, one per count: what every save
// puts into the file as it then is.
extern std::vector<TipoRecord> RecordsNuevos;

// Stores a confirmed record in the table and among this run's records.
void AnotarRecord(const TipoRecord& record);

// The file's path, as the bytes the environment gives (see CarpetaDeDatos),
// and the same for display and for tests, whose paths are plain text.
std::string RutaArchivoRecords();
QString RutaRecords();

struct LecturaRecords {
    EstadoArchivo estado = EstadoArchivo::Falta;
    std::vector<TipoRecord> tabla; // the file's entries when Cargado
    QString motivo;                // why it did not load
};
LecturaRecords LeerArchivoRecords(const QString& ruta);

// Loads the table from a file, or the default table if it cannot be read;
// what kept it from loading goes to stderr.
std::vector<TipoRecord> CargarArchivoRecords(const std::string& ruta, int16_t numFotos);
std::vector<TipoRecord> CargarArchivoRecords(const QString& ruta, int16_t numFotos);

// The load at start: the records that games which ended with a name box
// open left pending are merged into the file first, taking turns with any
// other game saving.
std::vector<TipoRecord> CargarRecordsAlEmpezar(const std::string& ruta, int16_t numFotos);

// What a save did, told on stderr in one line each; false when a record of
// the run could not be kept.
bool InformarGuardado(const Guardado& g, const std::string& ruta);

// The save of the hall of fame here and now, taking its turn with the other
// games: `tabla` (this run's table) and `nuevos` (the records this run
// confirmed) merged into the file at `ruta` as it is now; what went wrong
// goes to stderr. False when a record of `nuevos` could not be kept (it is
// tried again at the next save).
bool GuardarTablaRecords(const QString& ruta, const std::vector<TipoRecord>& tabla,
                         const std::vector<TipoRecord>& nuevos);

// Writes the whole table to `ruta` as a save with no file there would,
// refusing whatever is not a regular file of the player's. Creates the
// folder when missing. Returns whether the file now holds the table.
bool GuardarArchivoRecords(const QString& ruta, const std::vector<TipoRecord>& tabla);

// The table as the file holds it now, with this run's records and those of
// dead games put in, and the best pending time of another live game for
// `fichas`; read in its turn, or nothing if the turn is not had within the
// check's short wait (the table in memory then stands).
struct Vigente {
    std::vector<TipoRecord> tabla;
    std::optional<EntradaRecord> pendienteAjeno;
};
std::optional<Vigente> LeerVigente(const std::string& ruta, const std::vector<TipoRecord>& tabla,
                                   const std::vector<TipoRecord>& nuevos, int16_t fichas);
