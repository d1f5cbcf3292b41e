// The hall of fame as the game holds it: entries with their names and
// times as text, the Windows-1252 codec the file is written in, the name
// rules, and the file read and written through the byte format.
#pragma once

#include "records/formato.h"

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

// The longest name the box takes. A name any longer would be no player's,
// and an endless one (pasted, or set through the accessibility interface)
// would make a file too large to load.
constexpr qsizetype LargoMaximoNombre = LargoMaximoNombreEnBytes;

// A name that the file can hold and read back as written: no double quote
// (it would end the field), no control character (a line end would split
// the entry), nothing Windows-1252 cannot encode, and no longer than the
// limit above. The rules themselves are NombreGuardableEnBytes's, so that a
// record file is held to what the box let through.
bool NombreGuardable(const QString& nombre);

// One line of the table as the file holds it, and back.
EntradaRecord EntradaDe(const TipoRecord& r);
TipoRecord RecordDe(const EntradaRecord& e);
std::vector<EntradaRecord> EntradasDe(const std::vector<TipoRecord>& tabla);
std::vector<TipoRecord> RecordsDe(const std::vector<EntradaRecord>& tabla);
