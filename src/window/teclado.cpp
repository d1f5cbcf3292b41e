// FormPrincipal: holding Space lights up the cards still in play.
#include "window/FormPrincipal.h"

namespace {
void PintarMarcosLibres(const std::vector<Forma*>& marcos, uint32_t color)
{
    // The hidden template is included, so later deals start in the colour
    // of the last press or release.
    for (Forma* marco : marcos)
        if (marco->BackColor() != RojoClaro)
            marco->setBackColor(color);
}
} // namespace

void FormPrincipal::Form_KeyDown(int tecla)
{
    if (tecla == Qt::Key_Space)
        PintarMarcosLibres(Shficha, Amarillo);
}

void FormPrincipal::Form_KeyUp(int tecla)
{
    if (tecla == Qt::Key_Space)
        PintarMarcosLibres(Shficha, Blanco);
}
