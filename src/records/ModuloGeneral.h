// The hall of fame in memory and on disk: the table, its default, and the
// reader and writer of its file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct TipoRecord {
    QString Nombre;
    int16_t NumFichas = 0;
    QString Tiempo;

    friend bool operator==(const TipoRecord&, const TipoRecord&) = default;
};

// The whole run shares one table: the main window loads and saves it, the
// record check reads it and the hall-of-fame window writes a new record.
extern std::vector<TipoRecord> Records;

// The records confirmed during this run, one per count: what every save
// puts into the file as it then is.
extern std::vector<TipoRecord> RecordsNuevos;

// Stores a confirmed record in the table and among this run's records.
void AnotarRecord(const TipoRecord& record);

// The name and time of an entry that holds no record yet.
inline const QString Vacio = QStringLiteral("< Vacío >");

// The name a record keeps when its box is left empty.
inline const QString Anonimo = QStringLiteral("Anónimo");
inline QString NombreDelRecord(const QString& tecleado)
{
    return tecleado.isEmpty() ? Anonimo : tecleado;
}

// One empty entry per even count from 4 to numFotos.
std::vector<TipoRecord> RecordsPorDefecto(int16_t numFotos);

// The file's text, one byte per character. The five bytes that Windows-1252
// leaves unassigned are kept as the C1 characters of the same value, so any
// file that loads also saves back byte for byte.
QString DesdeWindows1252(QByteArrayView bytes);
QByteArray AWindows1252(const QString& texto);
bool CabeEnWindows1252(QChar c);

// A name that the file can hold and read back as written: no double quote
// (it would end the field), no control character (a line end would split
// the entry) and nothing Windows-1252 cannot encode.
bool NombreGuardable(const QString& nombre);

// The entries of a file, or nothing when any of it is malformed: an entry
// cut short, a count that is not a 16-bit whole number, anything after the
// last line end, no entry at all, or more than 32767 entries.
std::optional<std::vector<TipoRecord>> LeerRecords(QByteArrayView archivo);

// The file for a table: count,"name","time" and CR LF on every line.
QByteArray EscribirRecords(const std::vector<TipoRecord>& tabla);

// The folder that holds the file: the per-user data folder.
QString DirDatos();
QString RutaRecords();

// What lies at the file's place when it is read.
enum class EstadoArchivo {
    Falta,     // nothing there
    Cargado,   // a regular file that loads
    Rechazado, // a regular file that does not load: malformed, too large, unreadable
    NoRegular, // a folder, FIFO, device, socket or a link to none of these
};

struct LecturaRecords {
    EstadoArchivo estado = EstadoArchivo::Falta;
    std::vector<TipoRecord> tabla; // the file's entries when Cargado
    QString motivo;                // why it did not load
};

// Reads the file without ever blocking: only a regular file is read, and it
// is opened non-blocking and checked once open, so a FIFO or a device put in
// its place is never waited on.
LecturaRecords LeerArchivoRecords(const QString& ruta);

// Loads the table from a file, or the default table if it cannot be read;
// what kept it from loading goes to stderr.
std::vector<TipoRecord> CargarArchivoRecords(const QString& ruta, int16_t numFotos);

// The stored table with this run's records put in where each still beats
// the entry for its count; a count the table lacks is added in its place by
// count (before the first larger count). Nothing else changes.
std::vector<TipoRecord> MezclarRecords(std::vector<TipoRecord> guardada, const std::vector<TipoRecord>& nuevos);

// What a save will do, decided while everything is at hand; carrying it out
// needs nothing but system calls, so it can also run from an exit handler.
struct PlanGuardado {
    bool escribir = false;
    QByteArray destino; // the file replaced: the path, or the target of a link
    bool apartar = false; // rename the unreadable file at `destino` aside first
    QByteArray bytes;
    std::vector<TipoRecord> tabla; // what `bytes` holds
    unsigned modo = 0600;
    QString motivo; // why nothing is written; empty when there is nothing to report
};

// Decides the save of `tabla` (this run's table) and `nuevos` (the records
// this run confirmed) to `ruta`, reading the file as it is now:
// - no file: the whole table;
// - a file that loads: that file merged with `nuevos`;
// - a regular file that does not load: left alone, unless there are records
//   to keep; then it is renamed aside and the whole table written;
// - anything but a regular file, a link that is not the player's or whose
//   target is not a regular file of the player's, or a dangling link: refused.
PlanGuardado PlanearGuardado(const QString& ruta, const std::vector<TipoRecord>& tabla,
                             const std::vector<TipoRecord>& nuevos);

// Carries out a plan: the bytes go to a temporary file beside the target,
// flushed to the disk, and renamed over it; the folder is flushed after
// every rename. An unreadable file is renamed to "<name>.bad-YYYYMMDD-HHMMSS"
// (with "-2", "-3"... if taken), never over an earlier one. On failure the
// previous file is left whole and `error` (if given) says why, in a buffer
// of `tamError` bytes. Only system calls: safe in an exit handler.
bool EjecutarGuardado(const PlanGuardado& plan, char* error = nullptr, size_t tamError = 0);

// The save of the hall of fame: `tabla` (this run's table) and `nuevos`
// (the records this run confirmed) merged into the file at `ruta` as it is
// now; what went wrong goes to stderr. False when a record of `nuevos`
// could not be kept (it is tried again at the next save).
bool GuardarTablaRecords(const QString& ruta, const std::vector<TipoRecord>& tabla,
                         const std::vector<TipoRecord>& nuevos);

// Writes the whole table to `ruta` as a save with no file there would,
// refusing whatever is not a regular file of the player's. Creates the
// folder when missing. Returns whether the file now holds the table.
bool GuardarArchivoRecords(const QString& ruta, const std::vector<TipoRecord>& tabla);
