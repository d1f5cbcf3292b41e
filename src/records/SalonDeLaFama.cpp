// The hall of fame of this run: its table, its writer thread and the save made as the process exits.
#include "records/SalonDeLaFama.h"

#include "game/reloj.h"
#include "platform/archivo.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name being typed reaches its pending file at most this often.
constexpr auto PausaEntreNombres = std::chrono::milliseconds(250);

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

// What a save did, told on stderr in one line each.
void InformarGuardado(const Guardado& g, const std::string& ruta)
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
}

// One line on stderr, put together on the stack: this runs inside exit().
void Decir(const char* que, const std::string& motivo)
{
    char linea[1024];
    const int largo = std::snprintf(linea, sizeof linea, "tolvin: %s: %s\n", que, motivo.c_str());
    if (largo <= 0)
        return;
    [[maybe_unused]] const auto escrito =
        ::write(STDERR_FILENO, linea, std::min(static_cast<size_t>(largo), sizeof linea - 1));
}

const TipoRecord* PrimeroDe(const std::vector<TipoRecord>& tabla, int16_t cartas)
{
    const auto r = std::find_if(tabla.begin(), tabla.end(), [&](const TipoRecord& e) { return e.NumFichas == cartas; });
    return r == tabla.end() ? nullptr : &*r;
}

} // namespace

std::string RutaArchivoRecords()
{
    const std::string carpeta = CarpetaDeDatos();
    return carpeta.empty() ? std::string() : carpeta + "/" + std::string(NombreArchivoRecords);
}

bool EsNuevoRecord(const std::vector<TipoRecord>& tabla, int16_t cartas, int64_t centesimas)
{
    const TipoRecord* guardado = PrimeroDe(tabla, cartas);
    return guardado && BateTiempo(centesimas, AWindows1252(guardado->Tiempo).toStdString());
}

// The writer's state, shared by the store, its thread and the exit handler.
struct SalonDeLaFama::Escritor {
    Escritor(std::string r, int16_t n, GanchosDisco g, AlGuardar a)
        : ruta(std::move(r))
        , carpeta(archivos::CarpetaDe(ruta))
        , numFotos(n)
        , ganchos(std::move(g))
        , alGuardar(std::move(a))
    {
    }

    // Set once, before the thread starts: read by every thread without the
    // mutex.
    const std::string ruta;
    const std::string carpeta;
    const int16_t numFotos;
    const GanchosDisco ganchos;
    const AlGuardar alGuardar;

    struct Comprobacion {
        int16_t cartas = 0;
        int64_t centesimas = 0;
        std::function<void(Respuesta)> responder;
    };

    // Guarded by m.
    std::mutex m;
    std::condition_variable hayTrabajo;
    std::condition_variable terminado;
    bool enMarcha = false;
    bool saliendo = false;
    bool ocupado = false;
    std::vector<EntradaRecord> tabla;
    std::vector<EntradaRecord> nuevos;
    unsigned pedidos = 0;    // saves asked for
    unsigned hechos = 0;     // saves done
    bool sinGuardar = false; // `nuevos` are not known to be on disk
    std::optional<EntradaRecord> tecleado;
    unsigned cambiosNombre = 0;
    unsigned nombresEscritos = 0;
    std::deque<Comprobacion> comprobaciones;
    // The store is gone: no callback of its owner may run any more.
    bool callado = false;
    unsigned llamando = 0;

    // Runs a callback of the store's owner, unless the store is gone; the
    // store's end waits for one under way. Called without the mutex.
    template <class Llamar>
    void LlamarAlDueno(Llamar llamar)
    {
        {
            std::lock_guard l(m);
            if (callado)
                return;
            ++llamando;
        }
        llamar();
        std::lock_guard l(m);
        --llamando;
        terminado.notify_all();
    }

    // Touched only by whoever holds this process's turn at the folder.
    RecordPendiente pendiente;

    bool HayTrabajo() const
    {
        return pedidos != hechos || cambiosNombre != nombresEscritos || !comprobaciones.empty();
    }
    bool Ocioso() const { return !ocupado && !HayTrabajo(); }

    // What this run still has to keep on disk.
    std::vector<EntradaRecord> Pendiente() const
    {
        std::vector<EntradaRecord> quedan;
        if (sinGuardar)
            quedan = nuevos;
        if (tecleado)
            quedan.push_back(*tecleado);
        return quedan;
    }

    void Arrancar(const std::shared_ptr<Escritor>& yo)
    {
        enMarcha = true;
        // It may be waiting, or writing, when the process ends: exit() must
        // not wait for it, nor a thread object's destruction end the game.
        std::thread([yo] { yo->Trabajar(); }).detach();
    }

    void Trabajar();
    Respuesta Responder(const Comprobacion& c, const std::vector<EntradaRecord>& t,
                        const std::vector<EntradaRecord>& n);
    void GuardarAlSalir();
};

void SalonDeLaFama::Escritor::Trabajar()
{
    auto ultimoNombre = std::chrono::steady_clock::time_point();
    for (;;) {
        std::unique_lock l(m);
        hayTrabajo.wait(l, [this] { return saliendo || HayTrabajo(); });
        // Keys typed in a burst make one write, not one each.
        if (pedidos == hechos && comprobaciones.empty())
            hayTrabajo.wait_until(l, ultimoNombre + PausaEntreNombres,
                                  [this] { return saliendo || pedidos != hechos || !comprobaciones.empty(); });
        if (saliendo) {
            enMarcha = false;
            terminado.notify_all();
            return;
        }
        ocupado = true;
        const std::vector<EntradaRecord> t = tabla;
        const std::vector<EntradaRecord> n = nuevos;

        if (!comprobaciones.empty()) {
            const Comprobacion c = std::move(comprobaciones.front());
            comprobaciones.pop_front();
            l.unlock();
            const Respuesta r = Responder(c, t, n);
            if (c.responder)
                LlamarAlDueno([&] { c.responder(r); });
            l.lock();
            ocupado = false;
            terminado.notify_all();
            continue;
        }

        const unsigned pedido = pedidos;
        const unsigned cambio = cambiosNombre;
        const bool guardar = pedidos != hechos;
        l.unlock();

        Guardado g;
        {
            TurnoGuardado turno(carpeta, EsperaGuardado, ganchos);
            if (guardar) {
                g = GuardarEnDisco(ruta, t, n, pendiente.Ruta(), numFotos, true, ganchos);
                g.sinTurno = turno.Motivo();
            }
            l.lock();
            if (guardar && g.conservado && pedido == pedidos)
                sinGuardar = false;
            const std::vector<EntradaRecord> quedan = Pendiente();
            l.unlock();
            // Without this process's turn the exit handler is at work.
            if (turno.Propio()) {
                if (quedan.empty())
                    pendiente.Quitar();
                else if (quedan != pendiente.Contenido())
                    pendiente.Escribir(carpeta, quedan, ganchos);
            }
        }
        ultimoNombre = std::chrono::steady_clock::now();
        if (guardar) {
            InformarGuardado(g, ruta);
            if (alGuardar)
                LlamarAlDueno([&] { alGuardar(g); });
        }

        l.lock();
        if (guardar)
            hechos = pedido;
        nombresEscritos = cambio;
        ocupado = false;
        terminado.notify_all();
    }
}

SalonDeLaFama::Respuesta SalonDeLaFama::Escritor::Responder(const Comprobacion& c, const std::vector<EntradaRecord>& t,
                                                           const std::vector<EntradaRecord>& n)
{
    Respuesta r;
    const TurnoGuardado turno(carpeta, EsperaComprobacion, ganchos);
    if (turno.Tomado()) {
        const LecturaArchivo l = LeerArchivo(ruta, ganchos);
        const Pendientes p = LeerPendientes(carpeta, pendiente.Ruta(), numFotos, ganchos);
        std::vector<EntradaRecord> mios = n;
        mios.insert(mios.end(), p.deMuertos.begin(), p.deMuertos.end());
        // A file that is missing or does not load keeps the table in memory.
        r.vigente = RecordsDe(MezclarEntradas(l.estado == EstadoArchivo::Cargado ? l.tabla : t, mios));
        // Another game's name box open on a time at least as good: that
        // one is the record.
        for (const EntradaRecord& e : p.deVivos)
            if (e.fichas == c.cartas && !BateTiempo(c.centesimas, e.tiempo))
                return r;
    }
    r.record = ::EsNuevoRecord(r.vigente ? *r.vigente : RecordsDe(t), c.cartas, c.centesimas);
    return r;
}

void SalonDeLaFama::Escritor::GuardarAlSalir()
{
    std::unique_lock l(m);
    saliendo = true;
    hayTrabajo.notify_all();
    const std::vector<EntradaRecord> quedan = Pendiente();
    if (ruta.empty() || quedan.empty())
        return;
    const std::vector<EntradaRecord> t = MezclarEntradas(tabla, quedan);
    l.unlock();

    // Waits, bounded, for a save the thread has under way: never a second
    // lock on what this process already holds.
    TurnoGuardado turno(carpeta, EsperaGuardado, ganchos);
    const Guardado g = GuardarEnDisco(ruta, t, quedan, turno.Propio() ? pendiente.Ruta() : std::string(), numFotos, true,
                                      ganchos);
    if (!turno.Motivo().empty())
        Decir("se guarda el salón de la fama sin esperar turno", turno.Motivo());
    if (!g.conservado) {
        // The pending file stays: the next game to start keeps the record.
        Decir("no se pudo guardar el salón de la fama", g.motivo);
        return;
    }
    if (turno.Propio())
        pendiente.Quitar();
    l.lock();
    sinGuardar = false;
    tecleado.reset();
}

namespace {

// The store whose save runs inside exit(): never freed, since the handler
// may run after every static is gone.
std::shared_ptr<SalonDeLaFama::Escritor>* alSalir = nullptr;

extern "C" void GuardarAlSalirDelProceso()
{
    if (alSalir)
        (*alSalir)->GuardarAlSalir();
}

} // namespace

SalonDeLaFama::SalonDeLaFama(std::string rutaArchivo, int16_t numFotos, GanchosDisco ganchos, AlGuardar alGuardar)
    : ruta(std::move(rutaArchivo))
    , escritor(std::make_shared<Escritor>(ruta, numFotos, std::move(ganchos), std::move(alGuardar)))
{
    std::lock_guard l(escritor->m);
    escritor->Arrancar(escritor);
}

SalonDeLaFama::~SalonDeLaFama()
{
    // What was asked is done, within bounds; a thread still held by the
    // disk then keeps its own share of the state and ends when it can.
    Esperar(EsperaGuardado + 3000);
    {
        // The owner's callbacks hold on to the owner: none runs once the
        // store has gone.
        std::unique_lock l(escritor->m);
        escritor->callado = true;
        escritor->terminado.wait(l, [this] { return escritor->llamando == 0; });
    }
    escritor->GuardarAlSalir();
}

void SalonDeLaFama::GuardarAlSalirDelProceso()
{
    if (alSalir)
        return;
    alSalir = new std::shared_ptr<Escritor>(escritor);
    std::atexit(::GuardarAlSalirDelProceso);
}

void SalonDeLaFama::CargarRecords()
{
    const int16_t numFotos = escritor->numFotos;
    const GanchosDisco& ganchos = escritor->ganchos;
    const std::string& carpeta = escritor->carpeta;
    // With no folder yet there is nothing pending either. The folder is
    // looked at by its bytes: its name need not be text.
    struct stat st {};
    if (!ruta.empty() && ::stat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        const TurnoGuardado turno(carpeta, EsperaGuardado, ganchos);
        if (!LeerPendientes(carpeta, {}, numFotos, ganchos).rutasDeMuertos.empty()) {
            Guardado g = GuardarEnDisco(ruta, EntradasDe(RecordsPorDefecto(numFotos)), {}, {}, numFotos, false, ganchos);
            g.sinTurno = turno.Motivo();
            InformarGuardado(g, ruta);
        }
    }
    const LecturaArchivo l = LeerArchivo(ruta, ganchos);
    if (l.estado == EstadoArchivo::Cargado) {
        Records = RecordsDe(l.tabla);
        return;
    }
    if (l.estado == EstadoArchivo::Rechazado)
        Avisar(QStringLiteral("no se pudo leer %1 (%2): se juega con el salón vacío y el archivo se deja como "
                              "está; si se bate un récord, se aparta con otro nombre")
                   .arg(Mostrar(ruta), Texto(l.motivo)));
    else if (l.estado == EstadoArchivo::NoRegular)
        Avisar(QStringLiteral("%1 %2: se juega con el salón vacío y no se guardará").arg(Mostrar(ruta), Texto(l.motivo)));
    Records = RecordsPorDefecto(numFotos);
}

void SalonDeLaFama::AnotarRecord(const TipoRecord& record)
{
    for (TipoRecord& r : Records)
        if (r.NumFichas == record.NumFichas) {
            r.Nombre = record.Nombre;
            r.Tiempo = record.Tiempo;
            break;
        }
    for (TipoRecord& r : nuevos)
        if (r.NumFichas == record.NumFichas) {
            r = record;
            return;
        }
    nuevos.push_back(record);
}

void SalonDeLaFama::GuardarRecords()
{
    std::vector<EntradaRecord> t = EntradasDe(Records);
    std::vector<EntradaRecord> n = EntradasDe(nuevos);
    std::lock_guard l(escritor->m);
    escritor->tabla = std::move(t);
    escritor->nuevos = std::move(n);
    escritor->sinGuardar = !escritor->nuevos.empty();
    ++escritor->pedidos;
    escritor->hayTrabajo.notify_all();
}

void SalonDeLaFama::Tecleado(std::optional<TipoRecord> record)
{
    std::optional<EntradaRecord> entrada;
    if (record)
        entrada = EntradaDe(*record);
    // The table as it stands goes with a name box that opens: what the
    // save at exit writes where no file is found.
    std::vector<EntradaRecord> t;
    {
        std::lock_guard l(escritor->m);
        if (escritor->tecleado == entrada)
            return;
        if (!entrada || escritor->tecleado) {
            escritor->tecleado = std::move(entrada);
            ++escritor->cambiosNombre;
            escritor->hayTrabajo.notify_all();
            return;
        }
    }
    t = EntradasDe(Records);
    std::lock_guard l(escritor->m);
    escritor->tabla = std::move(t);
    escritor->tecleado = std::move(entrada);
    ++escritor->cambiosNombre;
    escritor->hayTrabajo.notify_all();
}

void SalonDeLaFama::Comprobar(int16_t cartas, int64_t centesimas, std::function<void(Respuesta)> responder)
{
    std::vector<EntradaRecord> t = EntradasDe(Records);
    std::vector<EntradaRecord> n = EntradasDe(nuevos);
    std::lock_guard l(escritor->m);
    escritor->tabla = std::move(t);
    escritor->nuevos = std::move(n);
    escritor->comprobaciones.push_back({cartas, centesimas, std::move(responder)});
    escritor->hayTrabajo.notify_all();
}

bool SalonDeLaFama::EsNuevoRecord(int16_t cartas, int64_t centesimas) const
{
    return ::EsNuevoRecord(Records, cartas, centesimas);
}

bool SalonDeLaFama::Esperar(int ms)
{
    std::unique_lock l(escritor->m);
    if (!escritor->enMarcha)
        return escritor->Ocioso();
    return escritor->terminado.wait_for(l, std::chrono::milliseconds(ms), [this] { return escritor->Ocioso(); });
}
