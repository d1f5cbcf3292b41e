// What screen readers call the dealt cards, read from the model.
#pragma once

#include <cstdint>

struct VistaPrincipal;
class Teclado;

// A dealt card: named from the model, and read again when its frame says a
// pair was found.
void PrepararFichaAccesible(const VistaPrincipal& v, const Teclado& teclado, int16_t index);
// Card index's name, read from the model whenever it is asked for: what the
// card's face is, never what its frame shows. Where it lies is the keyboard
// walk's to say (a step along a row names only the column).
void NombrarFicha(const VistaPrincipal& v, const Teclado& teclado, int16_t index);
