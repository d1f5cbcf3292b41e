// The hall of fame as the game holds it: its entries as text, the
// Windows-1252 codec and the name rules, on top of the file format.
#include "records/tabla.h"

#include <algorithm>
#include <array>

namespace {

// What 0x80 to 0x9F stand for. The unassigned bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) keep the C1 code point of their own value.
constexpr std::array<char16_t, 32> Altos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte for a character, or nothing if Windows-1252 has none.
std::optional<char> ByteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < Altos.size(); ++i)
        if (Altos[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

std::vector<TipoRecord> RecordsPorDefecto(int16_t numFotos)
{
    std::vector<TipoRecord> tabla;
    for (int n = 4; n <= numFotos; n += 2)
        tabla.push_back({Vacio, static_cast<int16_t>(n), Vacio});
    return tabla;
}

QString DesdeWindows1252(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* c = texto.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *c++ = (u >= 0x80 && u < 0xA0) ? QChar(Altos[u - 0x80]) : QChar(u);
    }
    return texto;
}

QByteArray AWindows1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto)
        bytes.append(ByteDe(c.unicode()).value_or('?'));
    return bytes;
}

bool CabeEnWindows1252(QChar c)
{
    return ByteDe(c.unicode()).has_value();
}

bool NombreGuardable(const QString& nombre)
{
    return std::all_of(nombre.begin(), nombre.end(), CabeEnWindows1252) &&
           NombreGuardableEnBytes(AWindows1252(nombre).toStdString());
}

EntradaRecord EntradaDe(const TipoRecord& r)
{
    return {r.NumFichas, AWindows1252(r.Nombre).toStdString(), AWindows1252(r.Tiempo).toStdString()};
}

TipoRecord RecordDe(const EntradaRecord& e)
{
    return {DesdeWindows1252(e.nombre), e.fichas, DesdeWindows1252(e.tiempo)};
}

std::vector<EntradaRecord> EntradasDe(const std::vector<TipoRecord>& tabla)
{
    std::vector<EntradaRecord> entradas;
    entradas.reserve(tabla.size());
    for (const TipoRecord& r : tabla)
        entradas.push_back(EntradaDe(r));
    return entradas;
}

std::vector<TipoRecord> RecordsDe(const std::vector<EntradaRecord>& tabla)
{
    std::vector<TipoRecord> records;
    records.reserve(tabla.size());
    for (const EntradaRecord& e : tabla)
        records.push_back(RecordDe(e));
    return records;
}
