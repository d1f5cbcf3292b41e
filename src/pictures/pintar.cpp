// FormPrincipal: painting a photo onto a card.
#include "pictures/modImagen.h"
#include "window/FormPrincipal.h"

#include <cmath>

void FormPrincipal::PintarFicha(int16_t index, int16_t photo)
{
    Imagen* ficha = ImFicha[index];
    // Resampled at the screen's own resolution so that cards stay sharp on
    // HiDPI screens. Each card gets an image of its own; the catalogue's is
    // only read.
    const qreal escala = ficha->devicePixelRatioF();
    const QSize tamano(static_cast<int>(std::lround(ficha->width() * escala)),
                       static_cast<int>(std::lround(ficha->height() * escala)));
    QImage cara = AjustarImagen(Fotos.Image1[photo].Picture(), tamano);
    cara.setDevicePixelRatio(escala);
    // Named first: setting the picture tells screen readers to read it again.
    NombrarFicha(index);
    ficha->setPicture(cara);
}
