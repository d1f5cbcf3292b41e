#include "pictures/FormFotos.h"

Foto Foto::DeRecurso(const QString& ruta, const QString& tag)
{
    Foto f;
    f.recurso = ruta;
    f.Tag = tag;
    return f;
}

Foto Foto::DeImagen(const QImage& imagen, const QString& tag)
{
    Foto f;
    f.imagen = imagen.convertToFormat(QImage::Format_RGB32);
    f.Tag = tag;
    return f;
}

const QImage& Foto::Picture() const
{
    if (imagen.isNull() && !recurso.isEmpty())
        imagen = QImage(recurso).convertToFormat(QImage::Format_RGB32);
    return imagen;
}

FormFotos FormFotos::Integrado()
{
    FormFotos catalogo;
    for (int n = 0; n <= 50; ++n)
        catalogo.Image1.push_back(
            Foto::DeRecurso(QStringLiteral(":/fotos/foto%1.jpg").arg(n, 2, 10, QLatin1Char('0'))));
    return catalogo;
}
