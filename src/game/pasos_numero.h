// The card-count selector's steps: even counts from 4 to the number of photos.
#pragma once

#include <cstdint>

// The count after n going up (d = +1) or down (d = -1), wrapping around at
// both ends.
int16_t SiguienteNumero(int16_t n, int16_t d, int16_t numFotos);

// One auto-repeat step of an arrow (0 up, 1 down) from n.
int16_t PasoFlecha(int16_t n, int16_t flecha, int16_t numFotos);
