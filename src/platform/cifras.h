// A line of text whose digits change while the rest stays, such as a
// running clock, drawn without shaping it again at every change.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>

class QPainter;

// Draws a text exactly as QPainter::drawText(caja, alineacion |
// Qt::AlignTop | Qt::TextSingleLine, texto) does. Shaping a text (HarfBuzz,
// the line breaker, the font's tables) costs more than all the rest of
// drawing a small label, and a clock would pay it at every redraw. Here a
// text is shaped once for each arrangement of its non-digit characters (its
// mould: every digit read as "0"); a later text with the same mould reuses
// the glyphs and positions kept and only swaps the digits' glyphs.
//
// That is only the same drawing when the font lays every digit out alike:
// one advance for all ten, and no kerning or substitution between a digit
// and whatever stands next to it. This is checked, once per mould, by
// shaping the mould with each digit and one string holding every pair of
// digits; a font that fails draws every text the ordinary way. A text wider
// than its box, which drawText clips, is also drawn the ordinary way.
class RotuloDeCifras {
public:
    void Dibujar(QPainter& p, const QRect& caja, Qt::Alignment alineacion, const QString& texto);

    // Whether the last text drawn reused a mould instead of being shaped.
    bool UltimoReutilizado() const { return reutilizado; }

private:
    struct Clave {
        QString molde;
        QFont fuente;
        QRect caja;
        Qt::Alignment alineacion;
        bool operator==(const Clave&) const = default;
    };

    bool Preparar(QPainter& p, const Clave& clave);
    // The kept glyphs with the digits of texto in their places.
    QList<quint32> Sustituidos(const QString& texto) const;

    Clave clave;
    // A mould is prepared when a second, different text of it comes: a label
    // drawn once, or only redrawn as it was, shapes nothing more.
    enum class Estado { Nuevo, Listo, Imposible };
    Estado estado = Estado::Nuevo;
    QString ultimoTexto;
    QGlyphRun corrida;
    QList<int> huecos;                 // positions of the digits in the text
    std::array<quint32, 10> cifras{}; // the glyph of each digit
    QPointF origen;
    bool reutilizado = false;
};
