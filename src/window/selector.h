// Choosing the number of cards: even counts from 4 to the number of photos.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The count after n going up (d = +1) or down (d = -1), wrapping around at
// both ends.
int16_t SiguienteNumero(int16_t n, int16_t d, int16_t numFotos);

// One auto-repeat step of an arrow (0 up, 1 down) from n.
int16_t PasoFlecha(int16_t n, int16_t flecha, int16_t numFotos);

// What a key typed into the count editor does, given the text before it.
struct TeclaEditor {
    bool descartar = false;         // the key does not reach the box
    std::optional<int16_t> aceptado; // Enter on a valid count
    bool seleccionar = false;        // Enter on a wrong count: select it for retyping
};
TeclaEditor FiltrarTeclaEditor(const QString& texto, int codigo, int16_t numFotos);
