// The built-in photo catalogue: number 0 is the card back, 1 to 50 the faces.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class Foto {
public:
    // A picture of the compiled-in resources, decoded the first time it is
    // painted so that start-up does not wait for fifty JPEG decodes.
    static Foto DeRecurso(const QString& ruta, const QString& tag = {});
    static Foto DeImagen(const QImage& imagen, const QString& tag = {});

    const QImage& Picture() const;

    // Pairing key of the associated-pairs game: two photos whose Tags are
    // equal form a pair. Empty in the built-in set.
    QString Tag;

private:
    QString recurso;
    mutable QImage imagen;
};

class FormFotos {
public:
    static FormFotos Integrado();

    // Photo numbers run from 0 to here with no gaps.
    int16_t UltimaFoto() const { return static_cast<int16_t>(Image1.size()) - 1; }

    std::vector<Foto> Image1;
};
