/*
 * Keeps a save ready while a record's name is being typed, and runs it if the process leaves
 * through exit() before it is discarded. Preparing plans the save with the record in it and
 * encodes the table in two halves around the record's row; each new name then re-encodes that row
 * alone. All the functions share one pointer, null when nothing is prepared.
 */
#include "records/emergencia.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

struct Emergencia {
    PlanGuardado plan;
    TipoRecord record;
    // The file around the record's line, so that a key rewrites one line.
    QByteArray antesDelRecord;
    QByteArray trasElRecord;
    size_t fila = 0;
    // Whether the merge put the record in: a better time found on disk
    // stays as it was, whatever the name.
    bool conRecord = false;
};

Emergencia* preparada = nullptr;

} // namespace

extern "C" void GuardarDeEmergencia()
{
    Emergencia* e = preparada;
    // Cleared before the save runs, so a further call finds nothing and the plan is freed once.
    preparada = nullptr;
    if (!e)
        return;
    char error[512] = "";
    if (!EjecutarGuardado(e->plan, error, sizeof error)) {
        const char inicio[] = "tolvin: no se pudo guardar el salón de la fama: ";
        [[maybe_unused]] auto a = ::write(STDERR_FILENO, inicio, sizeof inicio - 1);
        [[maybe_unused]] auto b = ::write(STDERR_FILENO, error, std::strlen(error));
        [[maybe_unused]] auto c = ::write(STDERR_FILENO, "\n", 1);
    }
    delete e;
}

void DescartarGuardadoDeEmergencia()
{
    delete preparada;
    preparada = nullptr;
}

void PrepararGuardadoDeEmergencia(const std::vector<TipoRecord>& tabla, const std::vector<TipoRecord>& nuevos,
                                  const TipoRecord& record, const QString& ruta)
{
    DescartarGuardadoDeEmergencia();
    // A static initialiser runs once, so repeated preparations register a single handler; if
    // atexit refuses, no plan is kept.
    static const bool registrado = std::atexit(GuardarDeEmergencia) == 0;
    if (!registrado)
        return;
    std::vector<TipoRecord> conEste = tabla;
    for (TipoRecord& r : conEste)
        if (r.NumFichas == record.NumFichas) {
            r.Nombre = record.Nombre;
            r.Tiempo = record.Tiempo;
            break;
        }
    std::vector<TipoRecord> nuevosConEste = nuevos;
    // Earlier records of this count are dropped, leaving the one being typed as its only entry.
    std::erase_if(nuevosConEste, [&](const TipoRecord& r) { return r.NumFichas == record.NumFichas; });
    nuevosConEste.push_back(record);
    auto* e = new Emergencia{PlanearGuardado(ruta, conEste, nuevosConEste), record, {}, {}, false};
    if (!e->plan.escribir) {
        delete e;
        return;
    }
    const auto fila = std::find_if(e->plan.tabla.begin(), e->plan.tabla.end(),
                                   [&](const TipoRecord& r) { return r.NumFichas == record.NumFichas; });
    if (fila != e->plan.tabla.end() && *fila == record) {
        // With the record at row 2, this half holds rows 0 and 1, and the other starts at row 3.
        e->antesDelRecord = EscribirRecords({e->plan.tabla.begin(), fila});
        e->trasElRecord = EscribirRecords({fila + 1, e->plan.tabla.end()});
        e->fila = static_cast<size_t>(fila - e->plan.tabla.begin());
        e->conRecord = true;
    }
    preparada = e;
}

void ActualizarGuardadoDeEmergencia(const QString& nombre)
{
    if (!preparada || !preparada->conRecord)
        return;
    preparada->record.Nombre = NombreDelRecord(nombre);
    // The row and the encoded bytes change together, so the plan's table and its bytes keep the
    // same name.
    preparada->plan.tabla[preparada->fila].Nombre = preparada->record.Nombre;
    preparada->plan.bytes = preparada->antesDelRecord + EscribirRecords({preparada->record}) + preparada->trasElRecord;
}

const PlanGuardado* GuardadoDeEmergencia()
{
    return preparada ? &preparada->plan : nullptr;
}
