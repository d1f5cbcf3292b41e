// The game clock's text.
#pragma once

#include <QString>

#include <cstdint>

// "00h 01m 05s 42": two-digit hours, minutes and seconds, then the tenths
// and hundredths digits. Hours past 99 simply take more digits.
QString TextoReloj(int horas, int minutos, int segundos, int decimas, int centesimas);

struct Reloj {
    int16_t horas = 0, minutos = 0, segundos = 0, decimas = 0, centesimas = 0;
};

// One hundredth more, carried up field by field.
void AvanzarReloj(Reloj& r);
