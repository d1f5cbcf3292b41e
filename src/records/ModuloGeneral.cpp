#include "records/ModuloGeneral.h"

#include "records/escritor.h"

#include <QFile>

#include <array>
#include <cstdio>

std::vector<TipoRecord> Records;
std::vector<TipoRecord> RecordsNuevos;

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
    if (nombre.size() > LargoMaximoNombre)
        return false;
    for (const QChar c : nombre)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control || !CabeEnWindows1252(c))
            return false;
    return true;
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

std::optional<std::vector<TipoRecord>> LeerRecords(QByteArrayView archivo)
{
    const auto entradas = LeerEntradas(std::string_view(archivo.data(), static_cast<size_t>(archivo.size())));
    if (!entradas)
        return std::nullopt;
    return RecordsDe(*entradas);
}

QByteArray EscribirRecords(const std::vector<TipoRecord>& tabla)
{
    return QByteArray::fromStdString(EscribirEntradas(EntradasDe(tabla)));
}

std::string RutaArchivoRecords()
{
    const std::string carpeta = CarpetaDeDatos();
    return carpeta.empty() ? std::string() : carpeta + "/" + std::string(NombreArchivoRecords);
}

QString RutaRecords()
{
    return QFile::decodeName(QByteArray::fromStdString(RutaArchivoRecords()));
}

namespace {

// A path for a message: the player's own bytes, shown as best they can be.
QString Mostrar(const std::string& ruta)
{
    return QString::fromLocal8Bit(ruta.data(), static_cast<qsizetype>(ruta.size()));
}

QString Texto(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

void Avisar(const QString& texto)
{
    std::fputs(("tolvin: " + texto + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

std::string Bytes(const QString& ruta)
{
    return QFile::encodeName(ruta).toStdString();
}

} // namespace

LecturaRecords LeerArchivoRecords(const QString& ruta)
{
    LecturaArchivo l = LeerArchivo(Bytes(ruta));
    return {l.estado, RecordsDe(l.tabla), Texto(l.motivo)};
}

std::vector<TipoRecord> CargarArchivoRecords(const std::string& ruta, int16_t numFotos)
{
    const LecturaArchivo l = LeerArchivo(ruta);
    if (l.estado == EstadoArchivo::Cargado)
        return RecordsDe(l.tabla);
    if (l.estado == EstadoArchivo::Rechazado)
        Avisar(QStringLiteral("no se pudo leer %1 (%2): se juega con el salón vacío y el archivo se deja como "
                              "está; si se bate un récord, se aparta con otro nombre")
                   .arg(Mostrar(ruta), Texto(l.motivo)));
    else if (l.estado == EstadoArchivo::NoRegular)
        Avisar(QStringLiteral("%1 %2: se juega con el salón vacío y no se guardará").arg(Mostrar(ruta), Texto(l.motivo)));
    return RecordsPorDefecto(numFotos);
}

std::vector<TipoRecord> CargarArchivoRecords(const QString& ruta, int16_t numFotos)
{
    return CargarArchivoRecords(Bytes(ruta), numFotos);
}

std::vector<TipoRecord> CargarRecordsAlEmpezar(const std::string& ruta, int16_t numFotos)
{
    // With no folder yet there is nothing pending either.
    const std::string carpeta = CarpetaDe(ruta);
    if (!ruta.empty() && QFile::exists(QFile::decodeName(QByteArray::fromStdString(carpeta)))) {
        const TurnoGuardado turno(carpeta, EsperaGuardado);
        if (!LeerPendientes(carpeta, {}).rutasDeMuertos.empty()) {
            Guardado g = GuardarEnDisco(ruta, EntradasDe(RecordsPorDefecto(numFotos)), {}, {}, false);
            g.sinTurno = turno.Motivo();
            InformarGuardado(g, ruta);
        }
    }
    return CargarArchivoRecords(ruta, numFotos);
}

void AnotarRecord(const TipoRecord& record)
{
    for (TipoRecord& r : Records)
        if (r.NumFichas == record.NumFichas) {
            r.Nombre = record.Nombre;
            r.Tiempo = record.Tiempo;
            break;
        }
    for (TipoRecord& r : RecordsNuevos)
        if (r.NumFichas == record.NumFichas) {
            r = record;
            return;
        }
    RecordsNuevos.push_back(record);
}

std::vector<TipoRecord> MezclarRecords(std::vector<TipoRecord> guardada, const std::vector<TipoRecord>& nuevos)
{
    return RecordsDe(MezclarEntradas(EntradasDe(guardada), EntradasDe(nuevos)));
}

bool InformarGuardado(const Guardado& g, const std::string& ruta)
{
    if (!g.sinTurno.empty())
        Avisar(QStringLiteral("se guarda el salón de la fama sin esperar turno: %1").arg(Texto(g.sinTurno)));
    if (!g.apartado.empty())
        Avisar(QStringLiteral("%1 no se podía leer: se ha apartado como %2 y se ha escrito el salón de la fama "
                              "de nuevo")
                   .arg(Mostrar(ruta), Mostrar(g.apartado)));
    if (!g.motivo.empty()) {
        if (g.conservado)
            Avisar(QStringLiteral("%1 %2; el salón de la fama no se guarda").arg(Mostrar(ruta), Texto(g.motivo)));
        else
            Avisar(QStringLiteral("no se pudo guardar el salón de la fama en %1: %2").arg(Mostrar(ruta), Texto(g.motivo)));
    }
    return g.conservado;
}

bool GuardarTablaRecords(const QString& ruta, const std::vector<TipoRecord>& tabla,
                         const std::vector<TipoRecord>& nuevos)
{
    const std::string archivo = Bytes(ruta);
    const TurnoGuardado turno(CarpetaDe(archivo), EsperaGuardado);
    Guardado g = GuardarEnDisco(archivo, EntradasDe(tabla), EntradasDe(nuevos), {});
    g.sinTurno = turno.Motivo();
    return InformarGuardado(g, archivo);
}

bool GuardarArchivoRecords(const QString& ruta, const std::vector<TipoRecord>& tabla)
{
    return EscribirArchivo(Bytes(ruta), EntradasDe(tabla));
}

std::optional<Vigente> LeerVigente(const std::string& ruta, const std::vector<TipoRecord>& tabla,
                                   const std::vector<TipoRecord>& nuevos, int16_t fichas)
{
    const std::string carpeta = CarpetaDe(ruta);
    const TurnoGuardado turno(carpeta, EsperaComprobacion);
    if (!turno.Tomado())
        return std::nullopt;
    const LecturaArchivo l = LeerArchivo(ruta);
    const Pendientes p = LeerPendientes(carpeta, EscritorRecords::Unico().RutaPendiente());
    std::vector<EntradaRecord> mios = EntradasDe(nuevos);
    mios.insert(mios.end(), p.deMuertos.begin(), p.deMuertos.end());
    Vigente v;
    // A file that is missing or does not load keeps the table in memory.
    v.tabla = RecordsDe(MezclarEntradas(l.estado == EstadoArchivo::Cargado ? l.tabla : EntradasDe(tabla), mios));
    for (const EntradaRecord& e : p.deVivos)
        if (e.fichas == fichas)
            v.pendienteAjeno = v.pendienteAjeno ? MejorDeDos(*v.pendienteAjeno, e) : e;
    return v;
}
