// Choosing the number of cards: the arrows' steps and the count editor's keys.
#include "window/selector.h"

#include "game/numeros.h"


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

TeclaEditor FiltrarTeclaEditor(const QString& texto, int codigo, int16_t numFotos)
{
    TeclaEditor t;
    // The first character is not filtered; Enter on an empty box does nothing.
    if (texto.isEmpty())
        return t;
    if (codigo == 13) {
        t.descartar = true;
        bool esNumero = false;
        const double valor = texto.toDouble(&esNumero);
        if (!esNumero)
            return t;
        if (valor >= 4 && valor <= numFotos && CInt(valor) % 2 == 0)
            t.aceptado = CInt(valor);
        else
            t.seleccionar = true;
        return t;
    }
    t.descartar = !((codigo >= '0' && codigo <= '9') || codigo == 8);
    return t;
}
