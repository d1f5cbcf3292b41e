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

// The name and time of an entry that holds no record yet.
inline const QString Vacio = QStringLiteral("< Vacío >");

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

// Loads the table from a file, or the default table if it cannot be read.
std::vector<TipoRecord> CargarArchivoRecords(const QString& ruta, int16_t numFotos);

// Writes the table through a temporary file that replaces the old one only
// once complete, so a failed write leaves the previous file whole. Creates
// the folder when missing. Returns whether the file now holds the table.
bool GuardarArchivoRecords(const QString& ruta, const std::vector<TipoRecord>& tabla);
