// The game clock's text.
#pragma once

#include <QString>

#include <cstdint>

// "00h 01m 05s 42": two-digit hours, minutes and seconds, then the tenths
// and hundredths digits. Hours past 99 simply take more digits.
QString TextoReloj(int horas, int minutos, int segundos, int decimas, int centesimas);

// The same text for a time in hundredths of a second.
QString TextoReloj(int64_t centesimas);
