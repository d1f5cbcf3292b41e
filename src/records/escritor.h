// The thread that does the hall of fame's disk work, so that a slow or
// failing disk never holds up the window or the screen reader, and the save
// made inside exit() when the game ends with no event loop left (the X
// server gone). Standard C++ and system calls alone.
#pragma once

#include "records/disco.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class EscritorRecords {
public:
    // What the thread tells the window after a save: on the thread itself,
    // so the window must hand it over to its own.
    using AlGuardar = std::function<void(const Guardado&)>;

    // The one writer of the process, made at first use and never destroyed:
    // the exit handler needs it after static objects are gone.
    static EscritorRecords& Unico();

    // The file the writer keeps; set once, before any other call.
    void Configurar(const std::string& ruta, AlGuardar alGuardar);
    const std::string& Ruta() const { return ruta; }

    // Saves `tabla` (this run's table) and `nuevos` (every record confirmed
    // in this run) as soon as the thread can; requests that come while one
    // is being written are folded into the next.
    void Guardar(std::vector<EntradaRecord> tabla, std::vector<EntradaRecord> nuevos);

    // The record whose name is being typed, or nothing once the name is
    // stored or dropped. Its pending file follows within a quarter of a
    // second. `tablaActual`, when given, is this run's table as it now
    // stands: what the save at exit writes where no file is found.
    void Tecleado(std::optional<EntradaRecord> record, std::vector<EntradaRecord> tablaActual = {});

    // Waits until everything asked for has been done, at most `ms`; false if
    // the thread is still at work.
    bool Esperar(int ms);

    // The exit handler's work: whatever this run still has to keep (the
    // name being typed, a record whose save failed) is merged into the file
    // here and now, waiting at most the usual bounded time for the thread.
    void GuardarAlSalir();

    // The pending file of this game, empty while there is none.
    std::string RutaPendiente();

    // For tests: back to a writer with nothing asked of it and no file.
    void Reiniciar();

private:
    EscritorRecords() = default;
    void Trabajar();
    void Arrancar();
    bool Ocioso() const;
    std::vector<EntradaRecord> Pendiente() const;

    std::mutex m;
    std::condition_variable hayTrabajo;
    std::condition_variable terminado;
    bool enMarcha = false; // the thread runs
    std::string ruta;
    AlGuardar alGuardar;

    std::vector<EntradaRecord> tabla;
    std::vector<EntradaRecord> nuevos;
    unsigned pedidos = 0;   // saves asked for
    unsigned hechos = 0;    // saves done
    bool sinGuardar = false; // `nuevos` are not known to be on disk
    std::optional<EntradaRecord> tecleado;
    unsigned cambiosNombre = 0;
    unsigned nombresEscritos = 0;
    bool ocupado = false;
    bool saliendo = false;

    // Touched only by whoever holds this process's turn at the folder.
    RecordPendiente pendiente;
};
