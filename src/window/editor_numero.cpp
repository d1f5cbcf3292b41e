// The card-count editor's keys.
#include "window/editor_numero.h"

#include "game/numeros.h"

TeclaEditor FiltrarTeclaEditor(const QString& texto, int codigo, int16_t numFotos)
{
    TeclaEditor t;
    // The first character is not filtered; Enter on an empty box does nothing.
    if (texto.isEmpty())
        return t;
    if (codigo == CodigoIntro) {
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
    t.descartar = !((codigo >= '0' && codigo <= '9') || codigo == CodigoRetroceso);
    return t;
}
