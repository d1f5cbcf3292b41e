/*
 * Paints the game's pictures, labels, filled frames and outlines by hand, and turns Qt's mouse and
 * key events into signals or a callback. Setters store a value and ask for a repaint; the drawing
 * happens later in paintEvent, which reads whatever is stored by then. A click takes two events:
 * the press sets pulsada, and the release clears it and decides whether Click is emitted.
 */
#include "window/controles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

// Rounds the edges, not the size, so that neighbours sharing an edge in twips share it in pixels
// too. At 15 twips to a pixel, Left 20 and Width 20 give edges 1 and 3, two pixels wide, though 20
// twips alone would round to one.
QRect APixeles(const RectTwips& r)
{
    const int izquierda = static_cast<int>(std::lround(r.Left / TwipsPorPixel));
    const int arriba = static_cast<int>(std::lround(r.Top / TwipsPorPixel));
    const int derecha = static_cast<int>(std::lround((r.Left + r.Width) / TwipsPorPixel));
    const int abajo = static_cast<int>(std::lround((r.Top + r.Height) / TwipsPorPixel));
    return QRect(izquierda, arriba, std::max(0, derecha - izquierda), std::max(0, abajo - arriba));
}

// Red is in the lowest byte: 0xFF0000 is pure blue. CaraDeBoton is compared whole before any
// unpacking, as it stands for a palette colour.
QColor ColorDesdeBGR(uint32_t bgr, const QPalette& paleta)
{
    if (bgr == CaraDeBoton)
        return paleta.color(QPalette::Button);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Sized in pixels so that the text keeps its proportion to the layout whatever the screen's DPI:
// 12 points give 16 pixels.
QFont FuenteEtiqueta(float puntos, bool negrita)
{
    QFont f(QStringLiteral("Arial"));
    // 96 dots per inch, the resolution the twips layout was drawn for.
    f.setPixelSize(static_cast<int>(std::lround(puntos * 96.0f / 72.0f)));
    f.setBold(negrita);
    return f;
}

Imagen::Imagen(QWidget* padre)
    : EnTwips<QWidget>(padre)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void Imagen::setPicture(const QImage& imagen)
{
    picture = imagen;
    update();
}

void Imagen::paintEvent(QPaintEvent*)
{
    if (picture.isNull())
        return;
    QPainter p(this);
    if (Stretch)
        p.drawImage(rect(), picture);
    else
        p.drawImage(QPoint(0, 0), picture);
}

// Nothing here touches the object once the handlers of MouseDown have run.
void Imagen::mousePressEvent(QMouseEvent* e)
{
    pulsada = true;
    Q_EMIT MouseDown(e->button(), e->modifiers());
}

void Imagen::mouseReleaseEvent(QMouseEvent* e)
{
    // A handler may delete this control (the board is rebuilt on Play).
    QPointer<Imagen> yo(this);
    // Worked out before MouseUp goes out, while the members can still be read.
    const bool eraClick = pulsada && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pulsada = false;
    Q_EMIT MouseUp(e->button());
    if (yo && eraClick)
        Q_EMIT Click();
}

Etiqueta::Etiqueta(QWidget* padre)
    : EnTwips<QWidget>(padre)
{
    setFont(FuenteEtiqueta());
}

void Etiqueta::setCaption(const QString& texto)
{
    if (texto == caption)
        return;
    caption = texto;
    Redibujar();
}

// Limits how often the caption is repainted. With a minimum of 100 ms and the last redraw 30 ms
// ago, one timer is set for 70 ms; captions set meanwhile start no other, and the latest is
// painted when it fires.
void Etiqueta::Redibujar()
{
    if (redibujoMinimo <= 0 || !ultimoRedibujo.isValid() || ultimoRedibujo.elapsed() >= redibujoMinimo) {
        ultimoRedibujo.start();
        update();
        return;
    }
    if (redibujoPendiente)
        return;
    redibujoPendiente = true;
    // Having this as context cancels the call if the label is destroyed first.
    QTimer::singleShot(redibujoMinimo - ultimoRedibujo.elapsed(), this, [this] {
        redibujoPendiente = false;
        ultimoRedibujo.start();
        update();
    });
}

void Etiqueta::setBackColor(uint32_t bgr)
{
    // From here on paintEvent must fill the whole rectangle, since Qt no longer clears it.
    backColor = bgr;
    // Painting its own ground spares the widgets behind it a repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    update();
}

void Etiqueta::setForeColor(uint32_t bgr)
{
    foreColor = bgr;
    update();
}

void Etiqueta::setAlignment(Qt::Alignment a)
{
    alineacion = a;
    update();
}

void Etiqueta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (backColor)
        p.fillRect(rect(), ColorDesdeBGR(*backColor, palette()));
    p.setPen(ColorDesdeBGR(foreColor, palette()));
    // Only the drawn text is shortened; caption stays whole.
    const QString texto = Elidir ? fontMetrics().elidedText(caption, Qt::ElideRight, width()) : caption;
    p.drawText(rect(), static_cast<int>(alineacion | Qt::AlignTop | Qt::TextSingleLine), texto);
}

void Etiqueta::mousePressEvent(QMouseEvent*)
{
    pulsada = true;
}

void Etiqueta::mouseReleaseEvent(QMouseEvent* e)
{
    const bool eraClick = pulsada && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pulsada = false;
    if (eraClick)
        Q_EMIT Click();
}

void Etiqueta::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is not a click of its own.
    pulsada = false;
    if (e->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

Forma::Forma(QWidget* padre)
    : EnTwips<QWidget>(padre)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Forma::setBackColor(uint32_t bgr)
{
    if (bgr == backColor)
        return;
    backColor = bgr;
    update();
}

void Forma::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ColorDesdeBGR(backColor, palette()));
}

Contorno::Contorno(QWidget* padre)
    : EnTwips<QWidget>(padre)
{
    // Clicks pass through to the widgets underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Contorno::setBorderColor(uint32_t bgr)
{
    borderColor = bgr;
    update();
}

void Contorno::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(ColorDesdeBGR(borderColor, palette()));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height; without the
    // adjustment the right and bottom sides would be clipped.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

CajaTexto::CajaTexto(QWidget* padre)
    : EnTwips<QLineEdit>(padre)
{
    // Every character must pass the filter: no pasting by mouse, no drops,
    // no composed input that would skip it.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// KeyPress sees the character code first and drops the key by setting it to 0. Any other value
// lets the original event through, so a handler cannot swap one character for another.
void CajaTexto::keyPressEvent(QKeyEvent* e)
{
    int codigo = -1;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        codigo = 13;
        break;
    case Qt::Key_Backspace:
        codigo = 8;
        break;
    case Qt::Key_Escape:
        codigo = 27;
        break;
    default:
        if (!e->text().isEmpty())
            codigo = e->text().at(0).unicode();
    }
    // Keys that type nothing (arrows, Home, Delete) edit the box as usual.
    if (codigo >= 0 && KeyPress) {
        KeyPress(codigo);
        if (codigo == 0) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}
