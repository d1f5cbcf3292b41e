// The words screen readers hear: cards, the deal, times, the state and the score strip.
// Times are said as the hall of fame says them, in records/.
#pragma once

#include "records/tiempo_hablado.h"

#include <QString>

#include <cstdint>

// Where a card lies, "fila 2, columna 3", then what shows: nothing more
// for the back (photo 0), "emparejada" for a found card, otherwise the
// photo's description ("fila 2, columna 3, faro en un puerto") or its number
// when the catalogue has none. A player moving over the board hears mostly
// backs and found cards, so those stay the shortest. A row or column of 0 is
// left unsaid: a step along a row says only "columna 3", as the player
// already knows the row.
QString NombreCarta(int16_t fila, int16_t columna, int16_t foto, bool emparejada, const QString& descripcion);
// What a face-up card shows, as NombreCarta says it.
QString CaraHablada(int16_t foto, const QString& descripcion);

// Row and column (from 1) of card i of a deal of n cards laid row by row.
struct Lugar {
    int16_t fila = 0;
    int16_t columna = 0;
    bool operator==(const Lugar&) const = default;
};
Lugar LugarDeCarta(int16_t n, int16_t i);

// The shape of a deal, said once as it is laid out: "16 cartas, 4 filas de
// 4"; a short last row is named after the others, "8 cartas, 3 filas de 3,
// la última de 2".
QString FormaDelReparto(int16_t n);

// What the state key says: the time, Vistas, the pairs found and left, and
// whether the game is paused or turns back by hand.
struct Situacion {
    int estado = 0; // an Estado of the game, as its number
    int64_t centesimas = 0;
    int16_t vistas = 0;
    int16_t parejas = 0;
    int16_t cartas = 0;        // on the board
    int16_t numeroElegido = 0; // the count Play would deal
    bool manual = false;
    bool siguiente = false; // a failed pair waits for "siguiente"
};
QString FraseEstado(const Situacion& s);

// The keys a blind player plays with, named in descriptions and messages.
inline constexpr char TeclaEstado = 'T';
inline constexpr char TeclaSiguiente = 'S';
inline constexpr char TeclaBocaAbajo = 'N';
// The way back to the previous face-down card without Shift: Orca echoes
// Shift by name before the letter.
inline constexpr char TeclaBocaAbajoAtras = 'P';
inline constexpr char TeclaMesa = 'M';
// A text with the keys named in braces filled in: {estado}, {siguiente},
// {bocaAbajo}, {bocaAbajoAtras} and {mesa}.
QString TextoConTeclas(const char* texto);

// "Vistas = 3" reads "Vistas: 3".
QString NombreVistas(const QString& caption);

