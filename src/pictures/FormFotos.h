// The built-in photo catalogue: number 0 is the card back, 1 to 50 the faces.
#pragma once

#include <QImage>
#include <QString>

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class Foto {
public:
    // A picture of the game's resources, decoded the first time it is
    // painted so that start-up does not wait for fifty JPEG decodes.
    static Foto DeRecurso(const QString& ruta, const QString& tag = {});
    static Foto DeImagen(const QImage& imagen, const QString& tag = {});

    const QImage& Picture() const;
    // Lets go of the decoded picture of a resource, which the next Picture()
    // decodes again; a picture given as an image is kept, having no source.
    void Soltar() const;
    bool Decodificada() const { return !imagen.isNull(); }

    // Pairing key of the associated-pairs game: two photos whose Tags are
    // equal form a pair. Empty in the built-in set.
    QString Tag;

private:
    QString recurso;
    mutable QImage imagen;
};

// Reads the photo descriptions: one "number<tab>description" line per photo;
// blank lines and lines starting with # are notes.
std::map<int16_t, QString> LeerDescripciones(const QByteArray& texto);

class FormFotos {
public:
    static FormFotos Integrado();

    // Photo numbers run from 0 to here with no gaps.
    int16_t UltimaFoto() const { return static_cast<int16_t>(Image1.size()) - 1; }

    // A short Spanish description of photo n, what a screen reader says of a
    // card's face; empty when the catalogue has none for it. The file is read
    // the first time a description is asked for, not at start-up.
    QString Descripcion(int16_t n) const;

    // The decoded pictures go when the cards that showed them do: a run of
    // many deals holds no more than one deal's photos.
    void SoltarDecodificadas() const;

    std::vector<Foto> Image1;
    // Resource holding the descriptions (see LeerDescripciones); a catalogue
    // built from other pictures leaves it empty.
    QString RecursoDescripciones;

private:
    mutable std::optional<std::map<int16_t, QString>> descripciones;
};
