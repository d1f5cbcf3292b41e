#include "pictures/modImagen.h"

QImage AjustarImagen(const QImage& picture, QSize tamano)
{
    if (picture.isNull() || tamano.isEmpty())
        return {};
    return picture.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
