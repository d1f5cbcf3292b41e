// FormPrincipal: holding Space lights up the cards still in play.
#include "window/FormPrincipal.h"

void FormPrincipal::PintarMarcosLibres(uint32_t color)
{
    // The hidden template is included, so later deals start in the colour
    // of the last press or release. Found cards keep their frames.
    for (size_t k = 0; k < Shficha.size(); ++k)
        if (k == 0 || juego.CartaEn(static_cast<int16_t>(k)).cara != Cara::Encontrada)
            Shficha[k]->setBackColor(color);
}

void FormPrincipal::Form_KeyDown(int tecla)
{
    if (tecla == Qt::Key_Space)
        PintarMarcosLibres(Amarillo);
}

void FormPrincipal::Form_KeyUp(int tecla)
{
    if (tecla == Qt::Key_Space)
        PintarMarcosLibres(Blanco);
}
