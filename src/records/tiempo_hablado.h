// Times as a screen reader says them, for the game and the hall of fame.
#pragma once

#include <QString>

#include <cstdint>

// A time as a player says it, "1 minuto 5 segundos"; with hundredths, as a
// record is read, "1 minuto 5,42 segundos".
QString TiempoHablado(int64_t centesimas, bool conCentesimas = false);

// A clock text, "00h 01m 05s 42", said with its hundredths: "1 minuto 5,42
// segundos". Read letter by letter it takes several seconds. A text that is
// not exactly what the clock would show for its time (a hand-edited file can
// hold anything) is said as it is written.
QString RelojHablado(const QString& reloj);
