// The hall of fame on disk: its folder, the save turn, pending records and the save itself.
#include "records/disco.h"

#include "platform/archivo.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <condition_variable>
#include <mutex>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace archivos;

namespace {

// Larger files are not ours: a table of hand-typed names is a few kilobytes,
// and the longest name the box takes keeps a full table well below this.
constexpr off_t TamanoMaximo = 8 * 1024 * 1024;
// A pending file holds a handful of lines.
constexpr off_t TamanoMaximoPendiente = 64 * 1024;

std::string PrefijoPendiente()
{
    return std::string(NombreArchivoRecords) + ".pendiente-";
}

// The turn within this process: a flag under a mutex rather than a timed
// mutex, whose timed lock ThreadSanitizer cannot see. Never destroyed: the
// exit handler may need it after static objects are gone.
class TurnoLocal {
public:
    bool Tomar(std::chrono::steady_clock::time_point limite)
    {
        std::unique_lock l(m);
        if (!libre.wait_until(l, limite, [this] { return !tomado; }))
            return false;
        tomado = true;
        return true;
    }
    void Soltar()
    {
        {
            std::lock_guard l(m);
            tomado = false;
        }
        libre.notify_one();
    }

private:
    std::mutex m;
    std::condition_variable libre;
    bool tomado = false;
};

TurnoLocal& TurnoDelProceso()
{
    static auto* turno = new TurnoLocal;
    return *turno;
}

// Reads a file just written back as a load would: the reader's own limits,
// and the very table meant. Anything else is removed and not put in place,
// since once there it would cost the player the whole hall of fame.
bool SeCargaComo(const std::string& temporal, const std::vector<EntradaRecord>& tabla, std::string& motivo,
                 const GanchosDisco& ganchos)
{
    const LecturaArchivo l = LeerArchivo(temporal, ganchos);
    if (l.estado == EstadoArchivo::Cargado && l.tabla == tabla)
        return true;
    ::unlink(temporal.c_str());
    motivo = l.estado == EstadoArchivo::Cargado ? "lo escrito no se lee como lo que se quería escribir"
                                                 : "lo escrito no se podría leer (" + l.motivo + ")";
    return false;
}

} // namespace

std::string CarpetaDeDatos()
{
    return rutas::Unir(rutas::CarpetaDatos(), "tolvin");
}

LecturaArchivo LeerArchivo(const std::string& ruta, const GanchosDisco& ganchos)
{
    LecturaArchivo l;
    ganchos.Abriendo(ruta);
    struct stat propio {};
    if (::lstat(ruta.c_str(), &propio) != 0) {
        if (errno != ENOENT) {
            l.estado = EstadoArchivo::Rechazado;
            l.motivo = Sistema(errno);
        }
        return l;
    }
    // A link is read only where a save would write through it.
    if (S_ISLNK(propio.st_mode)) {
        const Destino d = ExaminarDestino(ruta);
        if (d.tipo != Destino::Regular) {
            l.estado = EstadoArchivo::NoRegular;
            l.motivo = d.motivo;
            return l;
        }
    } else if (!S_ISREG(propio.st_mode)) {
        // A device is not even opened: opening some has effects of their own.
        l.estado = EstadoArchivo::NoRegular;
        l.motivo = "no es un archivo normal";
        return l;
    }
    const Descriptor fd(::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT)
            return l;
        l.estado = errno == ENXIO ? EstadoArchivo::NoRegular : EstadoArchivo::Rechazado;
        l.motivo = Sistema(errno);
        return l;
    }
    // Whatever was swapped in between the looks is caught here.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (S_ISLNK(propio.st_mode) && st.st_uid != ::geteuid())) {
        l.estado = EstadoArchivo::NoRegular;
        l.motivo = "no es un archivo normal";
        return l;
    }
    l.estado = EstadoArchivo::Rechazado;
    const auto bytes = LeerTodo(fd.get(), st.st_size, TamanoMaximo);
    const int numero = errno;
    if (!bytes) {
        l.motivo = numero == EFBIG ? "es demasiado grande" : Sistema(numero);
        return l;
    }
    if (auto tabla = LeerEntradas(*bytes)) {
        l.estado = EstadoArchivo::Cargado;
        l.tabla = std::move(*tabla);
        return l;
    }
    l.motivo = "no tiene la forma de un salón de la fama";
    return l;
}

TurnoGuardado::TurnoGuardado(const std::string& carpetaDatos, int esperaMs, const GanchosDisco& ganchos)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    propio = TurnoDelProceso().Tomar(limite);
    if (!propio) {
        // Another flock from this process would only wait on our own.
        motivo = "otra escritura de este juego no termina";
        return;
    }
    // A folder that cannot be made is the save's own failure, told by it.
    if (!CrearCarpetas(carpetaDatos).empty())
        return;
    const std::string ruta = carpetaDatos + "/" + std::string(NombreArchivoTurno);
    ganchos.Abriendo(ruta);
    // Something other than a regular file at its name is not even opened:
    // opening a device can have effects of its own.
    struct stat visto {};
    if (::lstat(ruta.c_str(), &visto) == 0 && !S_ISREG(visto.st_mode)) {
        motivo = ruta + (S_ISLNK(visto.st_mode) ? " es un enlace simbólico" : " no es un archivo normal");
        return;
    }
    // Non-blocking, and never through a link, so that nothing planted at
    // its name can hold the save up or steer it elsewhere.
    Descriptor fd(::open(ruta.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600));
    if (!fd) {
        const int numero = errno;
        motivo = ruta + (numero == ELOOP ? " es un enlace simbólico" : ": " + Sistema(numero));
        return;
    }
    // Another user's file, or one with a second name elsewhere, could be
    // locked by someone else for as long as they like.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        motivo = ruta + ": " + Sistema(errno);
    else if (!S_ISREG(st.st_mode))
        motivo = ruta + " no es un archivo normal";
    else if (st.st_uid != ::geteuid())
        motivo = ruta + " es de otro usuario";
    else if (st.st_nlink != 1)
        motivo = ruta + " tiene otros nombres (enlaces duros)";
    if (!motivo.empty())
        return;
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            turno = std::move(fd);
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            motivo = "no se puede bloquear " + ruta + ": " + Sistema(errno);
            return;
        }
        if (std::chrono::steady_clock::now() >= limite) {
            motivo = "otro proceso tiene ocupado " + ruta;
            return;
        }
        Dormir(5);
    }
}

TurnoGuardado::~TurnoGuardado()
{
    // The other processes' turn before this process's own.
    turno.Cerrar();
    if (propio)
        TurnoDelProceso().Soltar();
}

Pendientes LeerPendientes(const std::string& carpeta, const std::string& propio, int16_t numFotos,
                          const GanchosDisco& ganchos)
{
    Pendientes p;
    ganchos.Abriendo(carpeta);
    DIR* d = ::opendir(carpeta.c_str());
    if (!d)
        return p;
    const std::string prefijo = PrefijoPendiente();
    std::vector<std::string> nombres;
    while (const dirent* e = ::readdir(d))
        if (std::string_view(e->d_name).substr(0, prefijo.size()) == prefijo)
            nombres.emplace_back(e->d_name);
    ::closedir(d);
    // The same order whoever reads them, so that ties fall the same way.
    std::sort(nombres.begin(), nombres.end());
    for (const std::string& nombre : nombres) {
        const std::string ruta = carpeta + "/" + nombre;
        if (ruta == propio)
            continue;
        ganchos.Abriendo(ruta);
        const Descriptor fd(::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd)
            continue;
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // Its game holds it for as long as it lives.
        const bool vivo = ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        const auto bytes = LeerTodo(fd.get(), st.st_size, TamanoMaximoPendiente);
        if (!bytes)
            continue;
        const auto registros = LeerEntradas(*bytes);
        if (!registros || !std::all_of(registros->begin(), registros->end(),
                                       [&](const EntradaRecord& r) { return RecordPosible(r, numFotos); })) {
            // Written whole and renamed in place, so an empty one is a game
            // that died before it wrote; anything else is left for a person.
            if (!vivo && bytes->empty())
                p.rutasDeMuertos.push_back(ruta);
            continue;
        }
        auto& destino = vivo ? p.deVivos : p.deMuertos;
        destino.insert(destino.end(), registros->begin(), registros->end());
        if (!vivo)
            p.rutasDeMuertos.push_back(ruta);
    }
    return p;
}

Guardado GuardarEnDisco(const std::string& ruta, const std::vector<EntradaRecord>& tabla,
                        const std::vector<EntradaRecord>& nuevos, const std::string& propio, int16_t numFotos,
                        bool siempre, const GanchosDisco& ganchos)
{
    Guardado g;
    const std::string carpeta = CarpetaDe(ruta);
    if (std::string error = CrearCarpetas(carpeta); !error.empty()) {
        g.motivo = error;
        return g;
    }
    const Pendientes pendientes = LeerPendientes(carpeta, propio, numFotos, ganchos);
    std::vector<EntradaRecord> todos = pendientes.deMuertos;
    todos.insert(todos.end(), nuevos.begin(), nuevos.end());
    const auto quitarMuertos = [&] {
        for (const std::string& r : pendientes.rutasDeMuertos)
            ::unlink(r.c_str());
    };

    for (int intento = 1;; ++intento) {
        const Destino d = ExaminarDestino(ruta);
        if (d.tipo == Destino::Prohibido) {
            g.motivo = d.motivo;
            g.conservado = todos.empty();
            return g;
        }
        LimpiarTemporales(CarpetaDe(d.ruta), Base(d.ruta));
        const Huella visto = HuellaDe(d.ruta);
        std::vector<EntradaRecord> base = tabla;
        int modo = -1;
        bool apartar = false;
        bool hayArchivo = false;
        if (d.tipo == Destino::Regular) {
            LecturaArchivo l = LeerArchivo(d.ruta, ganchos);
            switch (l.estado) {
            case EstadoArchivo::Cargado:
                base = std::move(l.tabla);
                modo = static_cast<int>(d.modo);
                hayArchivo = true;
                break;
            case EstadoArchivo::Rechazado:
                if (todos.empty()) {
                    g.motivo = "no se pudo leer (" + l.motivo + "); se deja como está";
                    g.conservado = true;
                    return g;
                }
                apartar = true;
                break;
            case EstadoArchivo::NoRegular:
                g.motivo = l.motivo;
                g.conservado = todos.empty();
                return g;
            case EstadoArchivo::Falta:
                break;
            }
        }
        const std::vector<EntradaRecord> mezcla = MezclarEntradas(base, todos);
        if (!siempre && (hayArchivo ? mezcla == base : todos.empty())) {
            g.conservado = true;
            quitarMuertos();
            return g;
        }

        const std::string temporal = PrepararTemporal(d.ruta, EscribirEntradas(mezcla), modo, g.motivo);
        if (temporal.empty())
            return g;
        if (!SeCargaComo(temporal, mezcla, g.motivo, ganchos))
            return g;
        if (ganchos.antesDeReemplazar)
            ganchos.antesDeReemplazar();
        // Changed since it was read, by a hand edit or a game that could not
        // wait for its turn: read and merged again, so the change is kept.
        if (intento < 5 && !(HuellaDe(d.ruta) == visto)) {
            ::unlink(temporal.c_str());
            continue;
        }
        // Something put in its place meanwhile is not replaced.
        struct stat ahora {};
        if (::lstat(d.ruta.c_str(), &ahora) == 0 && !S_ISREG(ahora.st_mode)) {
            ::unlink(temporal.c_str());
            g.motivo = "ya no es un archivo normal";
            return g;
        }
        bool movido = false;
        if (apartar && !Apartar(d.ruta, g.apartado, movido, g.motivo)) {
            ::unlink(temporal.c_str());
            return g;
        }
        if (::rename(temporal.c_str(), d.ruta.c_str()) != 0) {
            const int numero = errno;
            ::unlink(temporal.c_str());
            if (movido)
                ::renameat2(AT_FDCWD, g.apartado.c_str(), AT_FDCWD, d.ruta.c_str(), RENAME_NOREPLACE);
            g.apartado.clear();
            g.motivo = "no se pudo reemplazar el archivo: " + Sistema(numero);
            return g;
        }
        SincronizarCarpeta(CarpetaDe(d.ruta));
        g.escrito = true;
        g.conservado = true;
        quitarMuertos();
        return g;
    }
}

RecordPendiente::~RecordPendiente() = default;

bool RecordPendiente::Escribir(const std::string& carpeta, const std::vector<EntradaRecord>& registros,
                               const GanchosDisco& ganchos)
{
    ganchos.Abriendo(carpeta);
    if (!CrearCarpetas(carpeta).empty())
        return false;
    std::string temporal;
    Descriptor nuevo(CrearTemporal(carpeta + "/" + std::string(NombreArchivoRecords), 0600, temporal));
    if (!nuevo)
        return false;
    // Locked before it takes its name: no other game ever finds it free
    // while this one lives.
    const std::string bytes = EscribirEntradas(registros);
    if (::flock(nuevo.get(), LOCK_EX | LOCK_NB) != 0 || !EscribirTodo(nuevo.get(), bytes) ||
        ::fdatasync(nuevo.get()) != 0) {
        ::unlink(temporal.c_str());
        return false;
    }
    bool colocado = false;
    if (fd)
        colocado = ::rename(temporal.c_str(), ruta.c_str()) == 0;
    else
        for (int n = 1; n < 1000 && !colocado; ++n) {
            const std::string nombre = carpeta + "/" + PrefijoPendiente() + std::to_string(::getpid()) +
                                       (n == 1 ? std::string() : "-" + std::to_string(n));
            if (::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, nombre.c_str(), RENAME_NOREPLACE) == 0) {
                ruta = nombre;
                colocado = true;
            } else if (errno != EEXIST)
                break;
        }
    if (!colocado) {
        ::unlink(temporal.c_str());
        return false;
    }
    SincronizarCarpeta(carpeta);
    fd = std::move(nuevo);
    contenido = registros;
    return true;
}

void RecordPendiente::Quitar()
{
    if (!fd)
        return;
    // Gone from the folder before the lock goes.
    ::unlink(ruta.c_str());
    fd.Cerrar();
    ruta.clear();
    contenido.clear();
}
