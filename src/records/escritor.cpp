// The thread that does the hall of fame's disk work, and the save made as the process exits.
#include "records/escritor.h"

#include "platform/archivo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

// A name being typed reaches its pending file at most this often.
constexpr auto PausaEntreNombres = std::chrono::milliseconds(250);

extern "C" void GuardarAlSalirDelProceso()
{
    EscritorRecords::Unico().GuardarAlSalir();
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

} // namespace

EscritorRecords& EscritorRecords::Unico()
{
    static auto* unico = new EscritorRecords;
    return *unico;
}

void EscritorRecords::Configurar(const std::string& rutaArchivo, AlGuardar alTerminar)
{
    std::lock_guard l(m);
    ruta = rutaArchivo;
    alGuardar = std::move(alTerminar);
    static const bool registrado = std::atexit(GuardarAlSalirDelProceso) == 0;
    (void)registrado;
    if (!enMarcha)
        Arrancar();
}

void EscritorRecords::Arrancar()
{
    saliendo = false;
    enMarcha = true;
    // It may be waiting, or writing, when the process ends: exit() must not
    // wait for it, nor a thread object's destruction end the game.
    std::thread([this] { Trabajar(); }).detach();
}

void EscritorRecords::Guardar(std::vector<EntradaRecord> t, std::vector<EntradaRecord> n)
{
    std::lock_guard l(m);
    tabla = std::move(t);
    nuevos = std::move(n);
    sinGuardar = !nuevos.empty();
    ++pedidos;
    hayTrabajo.notify_all();
}

void EscritorRecords::Tecleado(std::optional<EntradaRecord> record, std::vector<EntradaRecord> tablaActual)
{
    std::lock_guard l(m);
    if (!tablaActual.empty())
        tabla = std::move(tablaActual);
    if (tecleado == record)
        return;
    tecleado = std::move(record);
    ++cambiosNombre;
    hayTrabajo.notify_all();
}

bool EscritorRecords::Ocioso() const
{
    return !ocupado && pedidos == hechos && cambiosNombre == nombresEscritos;
}

bool EscritorRecords::Esperar(int ms)
{
    std::unique_lock l(m);
    if (!enMarcha)
        return Ocioso();
    return terminado.wait_for(l, std::chrono::milliseconds(ms), [this] { return Ocioso(); });
}

std::vector<EntradaRecord> EscritorRecords::Pendiente() const
{
    std::vector<EntradaRecord> quedan;
    if (sinGuardar)
        quedan = nuevos;
    if (tecleado)
        quedan.push_back(*tecleado);
    return quedan;
}

std::string EscritorRecords::RutaPendiente()
{
    std::lock_guard l(m);
    return pendiente.Ruta();
}

void EscritorRecords::Trabajar()
{
    auto ultimoNombre = std::chrono::steady_clock::time_point();
    for (;;) {
        std::unique_lock l(m);
        hayTrabajo.wait(l, [this] { return saliendo || pedidos != hechos || cambiosNombre != nombresEscritos; });
        if (saliendo) {
            enMarcha = false;
            terminado.notify_all();
            return;
        }
        // Keys typed in a burst make one write, not one each.
        if (pedidos == hechos) {
            hayTrabajo.wait_until(l, ultimoNombre + PausaEntreNombres,
                                  [this] { return saliendo || pedidos != hechos; });
            if (saliendo) {
                enMarcha = false;
                terminado.notify_all();
                return;
            }
        }
        const unsigned pedido = pedidos;
        const unsigned cambio = cambiosNombre;
        const bool guardar = pedidos != hechos;
        const std::vector<EntradaRecord> t = tabla;
        const std::vector<EntradaRecord> n = nuevos;
        const std::string archivo = ruta;
        ocupado = true;
        l.unlock();

        Guardado g;
        {
            TurnoGuardado turno(archivos::CarpetaDe(archivo), EsperaGuardado);
            if (guardar) {
                g = GuardarEnDisco(archivo, t, n, pendiente.Ruta());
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
                    pendiente.Escribir(archivos::CarpetaDe(archivo), quedan);
            }
        }
        ultimoNombre = std::chrono::steady_clock::now();

        l.lock();
        if (guardar)
            hechos = pedido;
        nombresEscritos = cambio;
        const AlGuardar avisar = alGuardar;
        l.unlock();
        if (guardar && avisar)
            avisar(g);
        l.lock();
        ocupado = false;
        terminado.notify_all();
    }
}

void EscritorRecords::GuardarAlSalir()
{
    std::unique_lock l(m);
    saliendo = true;
    hayTrabajo.notify_all();
    const std::vector<EntradaRecord> quedan = Pendiente();
    if (ruta.empty() || quedan.empty())
        return;
    const std::vector<EntradaRecord> t = MezclarEntradas(tabla, quedan);
    const std::string archivo = ruta;
    l.unlock();

    // Waits, bounded, for a save the thread has under way: never a second
    // lock on what this process already holds.
    TurnoGuardado turno(archivos::CarpetaDe(archivo), EsperaGuardado);
    const Guardado g = GuardarEnDisco(archivo, t, quedan, turno.Propio() ? pendiente.Ruta() : std::string());
    if (!turno.Motivo().empty())
        Decir("se guarda el salón de la fama sin esperar turno", turno.Motivo());
    if (!g.conservado) {
        // The pending file stays: the next game to start keeps the record.
        Decir("no se pudo guardar el salón de la fama", g.motivo);
        return;
    }
    l.lock();
    sinGuardar = false;
    tecleado.reset();
    l.unlock();
    if (turno.Propio())
        pendiente.Quitar();
}

void EscritorRecords::Reiniciar()
{
    Esperar(5000);
    std::unique_lock l(m);
    tabla.clear();
    nuevos.clear();
    tecleado.reset();
    sinGuardar = false;
    pedidos = hechos = 0;
    cambiosNombre = nombresEscritos = 0;
    pendiente.Quitar();
    terminado.wait(l, [this] { return !saliendo || !enMarcha; });
    if (saliendo)
        // A test played the exit: the thread has ended and a new one starts.
        Arrancar();
}
