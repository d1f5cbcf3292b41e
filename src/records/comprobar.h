// Whether a finished game beats the hall of fame.
#pragma once

#include "game/reloj.h"
#include "records/ModuloGeneral.h"

#include <QString>

#include <optional>
#include <vector>

// A clock text ("00h 01m 05s 42") as hundredths of a second, or nothing if
// it is not one. Hours may take more than two digits.
std::optional<qint64> CentesimasDeReloj(const QString& reloj);

// True when a new time beats a stored one: a stored time that is empty
// ("<…") or unreadable is beaten by any time; equal is not better.
bool MejoraTiempo(const QString& nuevo, const QString& guardado);

// True when the clock text beats the time stored for the count shown. The
// first entry whose count reads exactly like `numFichas` is the one
// compared; a count with no entry is no record, and a stored time that is
// empty ("<…") or unreadable is beaten by any time. Equal is not better.
bool EsNuevoRecord(const std::vector<TipoRecord>& tabla, const QString& numFichas, const QString& reloj);
