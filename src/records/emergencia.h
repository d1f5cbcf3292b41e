// The save made if the process ends while a record's name is being typed
// and no event handler runs any more: X11 gone takes the program through
// exit(). Prepared while everything is at hand, carried out at exit with
// system calls alone, and freed once written.
#pragma once

#include "records/ModuloGeneral.h"

#include <QString>

#include <vector>

// Prepares the save of `tabla` (this run's table) and `nuevos` (the records
// this run confirmed) with `record` put in, merged once with the file at
// `ruta` as it is now. Replaces any save prepared before.
void PrepararGuardadoDeEmergencia(const std::vector<TipoRecord>& tabla, const std::vector<TipoRecord>& nuevos,
                                  const TipoRecord& record, const QString& ruta = RutaRecords());

// The name now in the box ("Anónimo" while it is empty): only the record's
// line is written again.
void ActualizarGuardadoDeEmergencia(const QString& nombre);

// The name was stored or dropped: nothing is left to save at exit.
void DescartarGuardadoDeEmergencia();

// What the exit would do now; null when nothing is prepared.
const PlanGuardado* GuardadoDeEmergencia();

// Carries out the prepared save and frees it, as the exit does.
extern "C" void GuardarDeEmergencia();
