// The built-in photo catalogue: the game's photos and their descriptions, read from its data file.
#include "pictures/FormFotos.h"

#include "platform/controles.h"
#include "platform/datos.h"

#include <QFile>

// Builds a catalogue of pictures by resource path and delays the costly work until it is needed. A
// picture is decoded at its first Picture(), and the description file is parsed at the first
// Descripcion(). Both results sit in mutable members, so const calls fill them. Soltar() empties
// only pictures that have a path to decode again, which also empties the image behind a reference
// Picture() returned earlier.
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
        imagen = LeerDibujo(recurso).convertToFormat(QImage::Format_RGB32);
    return imagen;
}

void Foto::Soltar() const
{
    if (!recurso.isEmpty())
        imagen = QImage();
}

void FormFotos::SoltarDecodificadas() const
{
    for (const Foto& f : Image1)
        f.Soltar();
}

FormFotos FormFotos::Integrado()
{
    FormFotos catalogo;
    // The number is padded to two digits, so 7 gives foto07.jpg; the position in Image1 is the
    // photo number.
    for (int n = 0; n <= 50; ++n)
        catalogo.Image1.push_back(
            Foto::DeRecurso(QStringLiteral(":/fotos/foto%1.jpg").arg(n, 2, 10, QLatin1Char('0'))));
    catalogo.RecursoDescripciones = QStringLiteral(":/DESCRIPCIONES.txt");
    return catalogo;
}

std::map<int16_t, QString> LeerDescripciones(const QByteArray& texto)
{
    std::map<int16_t, QString> d;
    for (const QByteArray& linea : texto.split('\n')) {
        const QString l = QString::fromUtf8(linea).trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        // A tab at 0 would leave no number and -1 means no tab; either way the line is skipped.
        const qsizetype tab = l.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool esNumero = false;
        const int n = l.left(tab).toInt(&esNumero);
        const QString descripcion = l.mid(tab + 1).trimmed();
        // A number that appears twice keeps its last description.
        if (esNumero && n >= 0 && n <= INT16_MAX && !descripcion.isEmpty())
            d[static_cast<int16_t>(n)] = descripcion;
    }
    return d;
}

QString FormFotos::Descripcion(int16_t n) const
{
    // A failed open stores an empty map, so later calls do not try the file again.
    if (!descripciones) {
        AbrirDatos();
        QFile archivo(RecursoDescripciones);
        descripciones = !RecursoDescripciones.isEmpty() && archivo.open(QIODevice::ReadOnly)
                            ? LeerDescripciones(archivo.readAll())
                            : std::map<int16_t, QString>{};
    }
    const auto it = descripciones->find(n);
    return it == descripciones->end() ? QString() : it->second;
}
