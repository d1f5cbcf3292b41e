// The names screen readers give the cards and the score strip.
#pragma once

#include <QString>

#include <cstdint>

// "Carta 7, boca abajo" for the back (photo 0); otherwise "descubierta" or
// "emparejada" and the photo's description ("Carta 7, descubierta: faro en
// un puerto"), or its number when the catalogue has no description.
QString NombreCarta(int16_t indice, int16_t foto, bool emparejada, const QString& descripcion);

// "Vistas = 3" reads "Vistas: 3".
QString NombreVistas(const QString& caption);

// A hall-of-fame row, "16 cartas, Anónimo, 00h 01m 05s 42", from the captions
// of its three cells; an entry without a record reads "6 cartas, vacío".
QString NombreFilaRecord(const QString& numero, const QString& nombre, const QString& tiempo);
