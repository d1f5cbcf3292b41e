// The hall of fame in this run: loading it, saving it and the record check, with their messages.
#include "records/ModuloGeneral.h"

#include "records/escritor.h"
#include "platform/archivo.h"

#include <QFile>

#include <array>
#include <cstdio>

// Turns the record file on disk into tables in memory and back, with failures told as lines on
// stderr. Loading goes from a path through LeerArchivo to RecordsDe, and falls back to the default
// table; saving goes from tables through EntradasDe to GuardarEnDisco, whose outcome
// InformarGuardado prints. AnotarRecord alone touches the two global tables here: the loads return
// a table for the caller to store, and the saves and LeerVigente get theirs as arguments. A record
// therefore has to be noted before the globals are passed to a save.
std::vector<TipoRecord> Records;
std::vector<TipoRecord> RecordsNuevos;

// With no data folder the path stays empty; joining regardless would give a file name directly
// under the root.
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

// Reasons are decoded as UTF-8, while paths go through Mostrar in the locale's encoding.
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

// A missing file is not worth a message: it gives the default table silently. Only a rejected file
// or one that is not regular is reported.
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
    const std::string carpeta = archivos::CarpetaDe(ruta);
    if (!ruta.empty() && QFile::exists(QFile::decodeName(QByteArray::fromStdString(carpeta)))) {
        // The turn is held until this block ends, so it covers both the look at the pending files
        // and the merge. The load below comes after it and thus reads the merged file.
        const TurnoGuardado turno(carpeta, EsperaGuardado);
        if (!LeerPendientes(carpeta, {}, numFotos).rutasDeMuertos.empty()) {
            // The default table serves as this run's table and the list of new records is empty,
            // since nothing has been loaded or confirmed yet.
            Guardado g = GuardarEnDisco(ruta, EntradasDe(RecordsPorDefecto(numFotos)), {}, {}, false, numFotos);
            g.sinTurno = turno.Motivo();
            InformarGuardado(g, ruta);
        }
    }
    return CargarArchivoRecords(ruta, numFotos);
}

// Does not compare times, so the caller must already know the record is better. A count absent
// from Records is not added there, but it still enters RecordsNuevos.
void AnotarRecord(const TipoRecord& record)
{
    for (TipoRecord& r : Records)
        if (r.NumFichas == record.NumFichas) {
            r.Nombre = record.Nombre;
            r.Tiempo = record.Tiempo;
            // Only leaves the loop: the list of new records below must be updated too.
            break;
        }
    for (TipoRecord& r : RecordsNuevos)
        if (r.NumFichas == record.NumFichas) {
            r = record;
            return;
        }
    RecordsNuevos.push_back(record);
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
        // A reason can come with nothing lost: the file is then left unsaved, yet the result is
        // still true.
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
    // The save goes ahead even when the turn is not had; Motivo then says why, and
    // InformarGuardado prints it.
    const TurnoGuardado turno(archivos::CarpetaDe(archivo), EsperaGuardado);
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
    const std::string carpeta = archivos::CarpetaDe(ruta);
    const TurnoGuardado turno(carpeta, EsperaComprobacion);
    if (!turno.Tomado())
        return std::nullopt;
    const LecturaArchivo l = LeerArchivo(ruta);
    const Pendientes p = LeerPendientes(carpeta, EscritorRecords::Unico().RutaPendiente());
    // This run's records and those of dead games are merged as one list; live games' entries stay
    // out, as their names are still open.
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
