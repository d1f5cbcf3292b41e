// The card-count selector's steps: even counts from 4 to the number of photos.
#include "game/pasos_numero.h"

int16_t SiguienteNumero(int16_t n, int16_t d, int16_t numFotos)
{
    if (n <= 4 && d == -1)
        return numFotos;
    if (n == numFotos && d == 1)
        return 4;
    return static_cast<int16_t>(n + 2 * d);
}

int16_t PasoFlecha(int16_t n, int16_t flecha, int16_t numFotos)
{
    int c = flecha == 0 ? n + 2 : n - 2;
    if (c < 4)
        c = numFotos;
    if (c > numFotos)
        c = 4;
    return static_cast<int16_t>(c);
}
