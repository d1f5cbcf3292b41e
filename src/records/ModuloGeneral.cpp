#include "records/ModuloGeneral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>
#include <limits>

std::vector<TipoRecord> Records;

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

// Larger files are not ours: a table of hand-typed names is a few kilobytes.
constexpr qint64 TamanoMaximo = 8 * 1024 * 1024;

// Reads the fields of the file one by one.
class Lector {
public:
    explicit Lector(QByteArrayView texto)
        : t(texto)
    {
    }

    bool AlFinal() const { return p >= t.size(); }

    // The next field, or nothing if the file ends before it or it is
    // malformed.
    std::optional<QByteArrayView> Campo()
    {
        while (p < t.size() && t[p] == ' ')
            ++p;
        if (p >= t.size())
            return std::nullopt;
        if (t[p] == '"') {
            const qsizetype inicio = ++p;
            const qsizetype cierre = t.indexOf('"', inicio);
            if (cierre < 0)
                return std::nullopt;
            p = cierre + 1;
            // Whatever follows the closing quote up to the separator is not
            // part of the value.
            while (p < t.size() && !EsSeparador(t[p]))
                ++p;
            Separador();
            return t.sliced(inicio, cierre - inicio);
        }
        const qsizetype inicio = p;
        while (p < t.size() && !EsSeparador(t[p])) {
            // The writer would quote it and the quote would end the field:
            // such a file could never be saved back as it was read.
            if (t[p] == '"')
                return std::nullopt;
            ++p;
        }
        qsizetype fin = p;
        while (fin > inicio && t[fin - 1] == ' ')
            --fin;
        Separador();
        return t.sliced(inicio, fin - inicio);
    }

private:
    static bool EsSeparador(char c) { return c == ',' || c == '\r' || c == '\n'; }

    // A comma, or one line end: CR LF, CR or LF.
    void Separador()
    {
        if (p >= t.size())
            return;
        if (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n')
            ++p;
        ++p;
    }

    QByteArrayView t;
    qsizetype p = 0;
};

std::optional<int16_t> NumeroEntero(QByteArrayView campo)
{
    qsizetype i = 0;
    const bool negativo = !campo.isEmpty() && campo[0] == '-';
    if (!campo.isEmpty() && (campo[0] == '-' || campo[0] == '+'))
        ++i;
    if (i == campo.size())
        return std::nullopt;
    long valor = 0;
    for (; i < campo.size(); ++i) {
        if (campo[i] < '0' || campo[i] > '9')
            return std::nullopt;
        valor = valor * 10 + (campo[i] - '0');
        if (valor > 32768)
            return std::nullopt;
    }
    if (negativo)
        valor = -valor;
    if (valor < std::numeric_limits<int16_t>::min() || valor > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(valor);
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
    for (const QChar c : nombre)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control || !CabeEnWindows1252(c))
            return false;
    return true;
}

std::optional<std::vector<TipoRecord>> LeerRecords(QByteArrayView archivo)
{
    std::vector<TipoRecord> tabla;
    Lector lector(archivo);
    while (!lector.AlFinal()) {
        if (tabla.size() == static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            return std::nullopt;
        const auto numero = lector.Campo();
        if (!numero)
            return std::nullopt;
        const auto fichas = NumeroEntero(*numero);
        if (!fichas)
            return std::nullopt;
        const auto nombre = lector.Campo();
        if (!nombre)
            return std::nullopt;
        const auto tiempo = lector.Campo();
        if (!tiempo)
            return std::nullopt;
        tabla.push_back({DesdeWindows1252(*nombre), *fichas, DesdeWindows1252(*tiempo)});
    }
    // Every reader of the table expects at least one entry.
    if (tabla.empty())
        return std::nullopt;
    return tabla;
}

QByteArray EscribirRecords(const std::vector<TipoRecord>& tabla)
{
    QByteArray archivo;
    for (const TipoRecord& r : tabla) {
        archivo += QByteArray::number(r.NumFichas);
        archivo += ",\"";
        archivo += AWindows1252(r.Nombre);
        archivo += "\",\"";
        archivo += AWindows1252(r.Tiempo);
        archivo += "\"\r\n";
    }
    return archivo;
}

QString DirDatos()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString RutaRecords()
{
    return DirDatos() + QStringLiteral("/sco.sco");
}

std::vector<TipoRecord> CargarArchivoRecords(const QString& ruta, int16_t numFotos)
{
    QFile archivo(ruta);
    if (archivo.open(QIODevice::ReadOnly) && archivo.size() <= TamanoMaximo) {
        const QByteArray bytes = archivo.read(TamanoMaximo + 1);
        if (bytes.size() <= TamanoMaximo)
            if (auto tabla = LeerRecords(bytes))
                return std::move(*tabla);
    }
    return RecordsPorDefecto(numFotos);
}

bool GuardarArchivoRecords(const QString& ruta, const std::vector<TipoRecord>& tabla)
{
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return false;
    QSaveFile archivo(ruta);
    // Unbuffered, so that a short write (a full disk, a size limit) shows
    // here: a buffered one is lost in the flush and the cut file committed.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = EscribirRecords(tabla);
    if (archivo.write(bytes) != bytes.size()) {
        archivo.cancelWriting();
        archivo.commit();
        return false;
    }
    return archivo.commit();
}
