#include "records/ModuloGeneral.h"

#include "records/comprobar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

QString Sistema(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void Avisar(const QString& texto)
{
    std::fputs(("tolvin: " + texto + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// Where a save may write, or why it may not. A link is followed only when
// both it and its target belong to the player and the target is a regular
// file: a link planted by someone else must not steer a save run with more
// rights than theirs.
struct Destino {
    enum { Falta, Regular, Prohibido } tipo = Falta;
    QByteArray ruta;
    unsigned modo = 0;
    QString motivo;
};

Destino ExaminarDestino(const QByteArray& ruta)
{
    Destino d;
    d.ruta = ruta;
    struct stat propio {};
    if (::lstat(ruta.constData(), &propio) != 0) {
        if (errno == ENOENT)
            return d;
        d.tipo = Destino::Prohibido;
        d.motivo = Sistema(errno);
        return d;
    }
    d.tipo = Destino::Prohibido;
    if (S_ISLNK(propio.st_mode)) {
        struct stat objetivo {};
        if (propio.st_uid != ::geteuid())
            d.motivo = QStringLiteral("es un enlace simbólico de otro usuario");
        else if (::stat(ruta.constData(), &objetivo) != 0)
            d.motivo = QStringLiteral("es un enlace simbólico roto");
        else if (!S_ISREG(objetivo.st_mode))
            d.motivo = QStringLiteral("es un enlace simbólico a algo que no es un archivo normal");
        else if (objetivo.st_uid != ::geteuid())
            d.motivo = QStringLiteral("es un enlace simbólico a un archivo de otro usuario");
        else if (char* real = ::realpath(ruta.constData(), nullptr)) {
            d.tipo = Destino::Regular;
            d.ruta = real;
            d.modo = objetivo.st_mode & 07777;
            std::free(real);
        } else
            d.motivo = Sistema(errno);
        return d;
    }
    if (!S_ISREG(propio.st_mode)) {
        d.motivo = QStringLiteral("no es un archivo normal");
        return d;
    }
    d.tipo = Destino::Regular;
    d.modo = propio.st_mode & 07777;
    return d;
}

// A file created with the usual rights for the user's mask.
unsigned ModoNuevo()
{
    const mode_t mascara = ::umask(022);
    ::umask(mascara);
    return 0666 & ~mascara;
}

// The folder part of a path ("." for a bare name).
void Carpeta(const char* ruta, char* carpeta, size_t tam)
{
    const char* barra = std::strrchr(ruta, '/');
    if (!barra) {
        std::snprintf(carpeta, tam, ".");
        return;
    }
    const auto largo = static_cast<int>(barra == ruta ? 1 : barra - ruta);
    std::snprintf(carpeta, tam, "%.*s", largo, ruta);
}

bool SincronizarCarpeta(const char* carpeta)
{
    const int fd = ::open(carpeta, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bien = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return bien;
}

void Error(char* error, size_t tam, const char* que, int numero)
{
    if (error && tam)
        std::snprintf(error, tam, "%s: %s", que, std::strerror(numero));
}

// Renames the file to a free "<file>.bad-YYYYMMDD-HHMMSS[-n]": never over
// another file, so earlier ones are all kept.
bool Apartar(const char* ruta, char* error, size_t tam)
{
    char fecha[32] = "";
    const time_t ahora = ::time(nullptr);
    struct tm local {};
    if (::localtime_r(&ahora, &local))
        std::strftime(fecha, sizeof fecha, "%Y%m%d-%H%M%S", &local);
    char nombre[PATH_MAX];
    for (int n = 1; n < 1000; ++n) {
        if (n == 1)
            std::snprintf(nombre, sizeof nombre, "%s.bad-%s", ruta, fecha);
        else
            std::snprintf(nombre, sizeof nombre, "%s.bad-%s-%d", ruta, fecha, n);
        if (::renameat2(AT_FDCWD, ruta, AT_FDCWD, nombre, RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // File systems without RENAME_NOREPLACE: a hard link fails just the
        // same when the name is taken.
        if (errno == EINVAL || errno == ENOSYS) {
            if (::link(ruta, nombre) == 0) {
                ::unlink(ruta);
                return true;
            }
            if (errno == EEXIST)
                continue;
        }
        Error(error, tam, "no se pudo apartar el archivo ilegible", errno);
        return false;
    }
    Error(error, tam, "no se pudo apartar el archivo ilegible", EEXIST);
    return false;
}

} // namespace

LecturaRecords LeerArchivoRecords(const QString& ruta)
{
    LecturaRecords l;
    const QByteArray nombre = QFile::encodeName(ruta);
    // A device is not even opened: opening some has effects of its own.
    struct stat st {};
    if (::stat(nombre.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        l.estado = EstadoArchivo::NoRegular;
        l.motivo = QStringLiteral("no es un archivo normal");
        return l;
    }
    const int fd = ::open(nombre.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            struct stat enlace {};
            if (::lstat(nombre.constData(), &enlace) == 0) {
                l.estado = EstadoArchivo::NoRegular;
                l.motivo = QStringLiteral("es un enlace simbólico roto");
            }
            return l;
        }
        l.estado = errno == ENXIO ? EstadoArchivo::NoRegular : EstadoArchivo::Rechazado;
        l.motivo = Sistema(errno);
        return l;
    }
    // Whatever was swapped in between the two looks is caught here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        l.estado = EstadoArchivo::NoRegular;
        l.motivo = QStringLiteral("no es un archivo normal");
        return l;
    }
    l.estado = EstadoArchivo::Rechazado;
    QByteArray bytes;
    if (st.st_size <= TamanoMaximo) {
        bytes.resize(static_cast<qsizetype>(st.st_size) + 1);
        qsizetype leidos = 0;
        while (leidos < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + leidos, static_cast<size_t>(bytes.size() - leidos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                l.motivo = Sistema(errno);
                ::close(fd);
                return l;
            }
            if (n == 0)
                break;
            leidos += n;
            if (leidos == bytes.size() && leidos <= TamanoMaximo)
                bytes.resize(std::min<qsizetype>(leidos * 2, TamanoMaximo + 1));
        }
        bytes.resize(leidos);
    }
    ::close(fd);
    if (st.st_size > TamanoMaximo || bytes.size() > TamanoMaximo) {
        l.motivo = QStringLiteral("es demasiado grande");
        return l;
    }
    if (auto tabla = LeerRecords(bytes)) {
        l.estado = EstadoArchivo::Cargado;
        l.tabla = std::move(*tabla);
        return l;
    }
    l.motivo = QStringLiteral("no tiene la forma de un salón de la fama");
    return l;
}

std::vector<TipoRecord> CargarArchivoRecords(const QString& ruta, int16_t numFotos)
{
    LecturaRecords l = LeerArchivoRecords(ruta);
    if (l.estado == EstadoArchivo::Cargado)
        return std::move(l.tabla);
    if (l.estado == EstadoArchivo::Rechazado)
        Avisar(QStringLiteral("no se pudo leer %1 (%2): se juega con el salón vacío y el archivo se deja como "
                              "está; si se bate un récord, se aparta con otro nombre")
                   .arg(ruta, l.motivo));
    else if (l.estado == EstadoArchivo::NoRegular)
        Avisar(QStringLiteral("%1 %2: se juega con el salón vacío y no se guardará").arg(ruta, l.motivo));
    return RecordsPorDefecto(numFotos);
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
    for (const TipoRecord& r : nuevos) {
        const auto igual = std::find_if(guardada.begin(), guardada.end(),
                                        [&](const TipoRecord& e) { return e.NumFichas == r.NumFichas; });
        if (igual != guardada.end()) {
            if (MejoraTiempo(r.Tiempo, igual->Tiempo)) {
                igual->Nombre = r.Nombre;
                igual->Tiempo = r.Tiempo;
            }
            continue;
        }
        // A file that could hold no more would not load again.
        if (guardada.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            continue;
        const auto mayor = std::find_if(guardada.begin(), guardada.end(),
                                        [&](const TipoRecord& e) { return e.NumFichas > r.NumFichas; });
        guardada.insert(mayor, r);
    }
    return guardada;
}

PlanGuardado PlanearGuardado(const QString& ruta, const std::vector<TipoRecord>& tabla,
                             const std::vector<TipoRecord>& nuevos)
{
    PlanGuardado plan;
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const Destino d = ExaminarDestino(QFile::encodeName(ruta));
    plan.destino = d.ruta;
    if (d.tipo == Destino::Prohibido) {
        plan.motivo = d.motivo;
        return plan;
    }
    plan.modo = d.modo;
    plan.tabla = tabla;
    if (d.tipo == Destino::Regular) {
        LecturaRecords l = LeerArchivoRecords(QFile::decodeName(d.ruta));
        switch (l.estado) {
        case EstadoArchivo::Cargado:
            plan.tabla = MezclarRecords(std::move(l.tabla), nuevos);
            break;
        case EstadoArchivo::Rechazado:
            if (nuevos.empty()) {
                plan.motivo = QStringLiteral("no se pudo leer (%1); se deja como está").arg(l.motivo);
                plan.tabla.clear();
                return plan;
            }
            plan.apartar = true;
            break;
        case EstadoArchivo::NoRegular:
            plan.motivo = l.motivo;
            plan.tabla.clear();
            return plan;
        case EstadoArchivo::Falta:
            plan.modo = ModoNuevo();
            break;
        }
    } else {
        plan.modo = ModoNuevo();
    }
    plan.escribir = true;
    plan.bytes = EscribirRecords(plan.tabla);
    return plan;
}

bool EjecutarGuardado(const PlanGuardado& plan, char* error, size_t tamError)
{
    if (!plan.escribir) {
        if (error && tamError)
            std::snprintf(error, tamError, "%s", "no se escribe");
        return false;
    }
    const char* destino = plan.destino.constData();
    char carpeta[PATH_MAX];
    Carpeta(destino, carpeta, sizeof carpeta);
    if (plan.apartar) {
        if (!Apartar(destino, error, tamError))
            return false;
        SincronizarCarpeta(carpeta);
    }
    // Something put in its place since the plan was made is not replaced.
    struct stat st {};
    if (::lstat(destino, &st) == 0 && !S_ISREG(st.st_mode)) {
        Error(error, tamError, "ya no es un archivo normal", EEXIST);
        return false;
    }

    const char* base = std::strrchr(destino, '/');
    base = base ? base + 1 : destino;
    char temporal[2 * PATH_MAX];
    std::snprintf(temporal, sizeof temporal, "%s/.%s-XXXXXX", carpeta, base);
    const int fd = ::mkostemp(temporal, O_CLOEXEC);
    if (fd < 0) {
        Error(error, tamError, "no se pudo crear el archivo", errno);
        return false;
    }
    const auto fallar = [&](const char* que) {
        const int numero = errno;
        ::close(fd);
        ::unlink(temporal);
        Error(error, tamError, que, numero);
        return false;
    };
    if (::fchmod(fd, static_cast<mode_t>(plan.modo)) != 0)
        return fallar("no se pudo dar permisos al archivo");
    const char* p = plan.bytes.constData();
    auto quedan = static_cast<size_t>(plan.bytes.size());
    while (quedan > 0) {
        const ssize_t n = ::write(fd, p, quedan);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return fallar("no se pudo escribir");
        }
        p += n;
        quedan -= static_cast<size_t>(n);
    }
    // Without the flush a power cut after the rename can leave an empty file.
    if (::fdatasync(fd) != 0)
        return fallar("no se pudo escribir en el disco");
    if (::close(fd) != 0) {
        const int numero = errno;
        ::unlink(temporal);
        Error(error, tamError, "no se pudo escribir", numero);
        return false;
    }
    if (::rename(temporal, destino) != 0) {
        const int numero = errno;
        ::unlink(temporal);
        Error(error, tamError, "no se pudo reemplazar el archivo", numero);
        return false;
    }
    SincronizarCarpeta(carpeta);
    return true;
}

bool GuardarTablaRecords(const QString& ruta, const std::vector<TipoRecord>& tabla,
                         const std::vector<TipoRecord>& nuevos)
{
    const PlanGuardado plan = PlanearGuardado(ruta, tabla, nuevos);
    if (!plan.escribir) {
        if (!plan.motivo.isEmpty())
            Avisar(QStringLiteral("%1 %2; el salón de la fama no se guarda").arg(ruta, plan.motivo));
        // With no record of this run to keep, nothing is lost.
        return nuevos.empty();
    }
    char error[512] = "";
    // A failed write leaves the previous file as it was.
    if (!EjecutarGuardado(plan, error, sizeof error)) {
        Avisar(QStringLiteral("no se pudo guardar el salón de la fama en %1: %2")
                   .arg(QFile::decodeName(plan.destino), QString::fromLocal8Bit(error)));
        return false;
    }
    if (plan.apartar)
        Avisar(QStringLiteral("%1 no se podía leer: se ha apartado como %1.bad-… y se ha escrito el salón de "
                              "la fama de nuevo")
                   .arg(QFile::decodeName(plan.destino)));
    return true;
}

bool GuardarArchivoRecords(const QString& ruta, const std::vector<TipoRecord>& tabla)
{
    PlanGuardado plan;
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return false;
    const Destino d = ExaminarDestino(QFile::encodeName(ruta));
    if (d.tipo == Destino::Prohibido)
        return false;
    plan.escribir = true;
    plan.destino = d.ruta;
    plan.modo = d.tipo == Destino::Regular ? d.modo : ModoNuevo();
    plan.bytes = EscribirRecords(tabla);
    return EjecutarGuardado(plan);
}
