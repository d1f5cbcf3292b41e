// What screen readers call the main window's controls and cards, and what
// pressing them does.
#pragma once

#include <cstdint>

class FormPrincipal;

// Names, descriptions and actions of the controls around the board.
void PrepararAccesibilidad(FormPrincipal& f);
// A dealt card: named from the model, and read again when its frame says a
// pair was found.
void PrepararFichaAccesible(FormPrincipal& f, int16_t index);
// Card index's name, read from the model whenever it is asked for: what the
// card's face is, never what its frame shows.
void NombrarFicha(FormPrincipal& f, int16_t index);
