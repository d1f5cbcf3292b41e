// The window's building blocks: controls placed in twips, pictures, labels
// and filled shapes, each reporting its mouse events like the game expects.
#pragma once

#include <QAccessible>
#include <QColor>
#include <QCursor>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

// The whole layout is measured in twips; one logical pixel is 15 of them.
inline constexpr float TwipsPorPixel = 15.0f;

struct RectTwips {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

// Both edges are rounded separately so that neighbouring controls that touch
// in twips also touch on screen.
QRect APixeles(const RectTwips& r);

// Colours are kept as 0x00BBGGRR so that the rules can compare them as numbers.
inline constexpr uint32_t AzulClaro = 0x00FF8080;
inline constexpr uint32_t RojoClaro = 0x008080FF;
inline constexpr uint32_t Blanco = 0x00FFFFFF;
inline constexpr uint32_t Amarillo = 0x0000FFFF;
inline constexpr uint32_t Negro = 0x00000000;
// A system colour, resolved against the palette when painted: button face.
inline constexpr uint32_t CaraDeBoton = 0x8000000F;

QColor ColorDesdeBGR(uint32_t bgr, const QPalette& paleta);

// Labels use Arial bold 9.75 pt; pixel sizes keep the text in step with the
// twips geometry whatever DPI the X server reports.
QFont FuenteEtiqueta(float puntos = 9.75f, bool negrita = true);

// A picture of the resources, in its @2x version (name@2x.tir, twice the
// pixels, device pixel ratio 2) when a screen has more than one pixel per
// logical pixel and the version exists; drawn at a point it keeps its
// logical size either way.
QImage CargarDibujo(const QString& recurso);

// A picture of the game's own, read as the format its name ends in (tir,
// png, jpg). Qt would otherwise load every image plugin to guess the format
// from the bytes, which costs a quarter of a megabyte of memory for good.
QImage LeerDibujo(const QString& recurso);

// An icon drawn from square pictures of the resources, one a size, that
// decodes a picture each time one is asked for and keeps none: the window
// system takes a copy of a window's icon when it is set, and the largest
// picture would otherwise stay decoded for as long as the window lives.
QIcon IconoSinCopias(const QStringList& recursos);

// The 32 x 32 pointing hand, its hot spot at the fingertip (12, 1), in its
// @2x version on a high-density screen.
QCursor CursorMano();

// Adds twips geometry to any widget.
template <class Base>
class EnTwips : public Base {
public:
    using Base::Base;

    float Left() const { return geo.Left; }
    float Top() const { return geo.Top; }
    float Width() const { return geo.Width; }
    float Height() const { return geo.Height; }
    RectTwips Geometria() const { return geo; }

    void Move(float left, float top, float width, float height)
    {
        geo = {left, top, width, height};
        this->setGeometry(APixeles(geo));
    }
    void setLeft(float v) { Move(v, geo.Top, geo.Width, geo.Height); }
    void setTop(float v) { Move(geo.Left, v, geo.Width, geo.Height); }
    void setWidth(float v) { Move(geo.Left, geo.Top, v, geo.Height); }
    void setHeight(float v) { Move(geo.Left, geo.Top, geo.Width, v); }

private:
    RectTwips geo;
};

// A plain container, such as the score strip.
using Marco = EnTwips<QWidget>;

// What pressing a control through assistive technology (a screen reader or a
// switch device) does: nothing, the same as a left click, or the same as a
// double click. Controls with an action are buttons to those tools; those
// without are pictures or static text.
enum class Accion { Ninguna, Click, DobleClick };

// The part of a picture or label that screen readers see. Window code fills
// it in; the controls' accessible interfaces (platform/interfaz_accesible.cpp) read it.
class ControlAccesible {
public:
    virtual ~ControlAccesible() = default;

    // Computes the spoken name from the current state. Without it a picture
    // is named by its tooltip and a label by its caption.
    std::function<QString()> NombreAccesible;
    Accion AccionAccesible = Accion::Ninguna;
    // What a control with an action is to those tools: a button, unless it
    // is one of many alike, such as a cell of a grid.
    QAccessible::Role RolConAccion = QAccessible::Button;
    // What a reader says after the name; without it a control's tooltip,
    // which names only the mouse.
    QString Descripcion;
    // The description is heard with the name at the first arrival of the
    // focus only. At every later arrival it is held back for a moment, for
    // a reader to say the name alone; asked later ("where am I"), the
    // control reads it again.
    bool DescripcionUnaVez = false;
    static constexpr int RetenerDescripcion = 1500; // ms
    // The description a reader is given now.
    QString DescripcionDada() const { return descripcionRetenida ? QString() : Descripcion; }
    // The end of the moment of holding it back, and the reader told that
    // the description is there again.
    void SoltarDescripcion();

    QString Nombre() const;
    // Left out of what a screen reader walks through: a cell whose text
    // another control already reads.
    bool OcultoAlLector = false;
    // Name notices come at most once per this many ms (0: every change); the
    // last one always follows, so a reader never keeps a stale name.
    int AvisoMinimo = 0;
    // Whether a click could reach the control now: it is shown and enabled,
    // and no modal window stands between it and the player. A press from a
    // screen reader acts only then, never on a control the rules hid.
    bool Alcanzable();
    // Does what AccionAccesible says, once control returns to the event loop:
    // the action may open a modal window, and the tool that asked for it
    // must get its answer first. Whether the control can be reached is asked
    // again then, since anything may have happened in between.
    void Pulsar();
    // Tells screen readers to read the name again; call it when something
    // the name depends on changed outside the control.
    void AvisarNombre();
    // While positive, changed names are not sent as text: whoever set it
    // says in one message of its own what changed. Readers still learn that
    // the name changed, so none keeps a stale one.
    static inline int NombresCallados = 0;

private:
    QElapsedTimer ultimoAviso;
    bool avisoPendiente = false;
    QString ultimoNombre;
    bool yaLlegoElFoco = false;
    bool descripcionRetenida = false;
    unsigned retenciones = 0;

protected:
    // The focus arrived at the control.
    void LlegaElFoco();
    virtual QWidget* Widget() = 0;
    virtual QString NombrePorDefecto() const = 0;
    virtual void Hacer(Accion a) = 0;
};

// A picture control. Without Stretch it shows its picture at the picture's
// own size from the top-left corner; with Stretch it fills the control.
// Any button presses it; only the left button clicks it, on release over it.
// A double click reports press, release, click, then only the last release:
// its second press is neither a press nor a click of its own.
class Imagen : public EnTwips<QWidget>, public ControlAccesible {
    Q_OBJECT
public:
    explicit Imagen(QWidget* padre);

    void setPicture(const QImage& imagen);
    const QImage& Picture() const { return picture; }

    bool Stretch = false;
    QString Tag;
    // Makes the second press of a double click a press and a click like the
    // first, for controls where every press counts.
    bool CadaPulsacionCuenta = false;

    // Enter on the focused picture: the whole left click, with the
    // modifiers of the key.
    void PulsarConTeclado(Qt::KeyboardModifiers teclas);

Q_SIGNALS:
    void MouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers modificadores);
    void MouseUp(Qt::MouseButton boton);
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    QWidget* Widget() override { return this; }
    QString NombrePorDefecto() const override { return toolTip(); }
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void Hacer(Accion a) override;

private:
    QImage picture;
    bool pulsada = false;
};

// A label: text drawn from the top of its box, transparent unless given a
// back colour.
class Etiqueta : public EnTwips<QWidget>, public ControlAccesible {
    Q_OBJECT
public:
    explicit Etiqueta(QWidget* padre);

    void setCaption(const QString& texto);
    const QString& Caption() const { return caption; }

    void setForeColor(uint32_t bgr);
    uint32_t ForeColor() const { return foreColor; }
    void setBackColor(uint32_t bgr);
    void setAlignment(Qt::Alignment a);
    Qt::Alignment Alignment() const { return alineacion; }

    // A caption wider than the box ends in "…" instead of being cut off
    // at both edges.
    bool Elidir = false;
    // A caption wider than the box goes on over more lines, broken between
    // words; whoever places the box makes it tall enough (AltoDelTexto).
    bool Ajustar = false;
    // The height the caption takes at this width, in pixels, as painted.
    int AltoDelTexto(int ancho) const;

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    QWidget* Widget() override { return this; }
    QString NombrePorDefecto() const override { return caption; }
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void Hacer(Accion a) override;

private:
    QString caption;
    uint32_t foreColor = AzulClaro;
    std::optional<uint32_t> backColor;
    Qt::Alignment alineacion = Qt::AlignLeft;
    bool pulsada = false;
};

// A filled rectangle without outline; its back colour is the card's frame.
class Forma : public EnTwips<QWidget> {
    Q_OBJECT
public:
    explicit Forma(QWidget* padre);

    void setBackColor(uint32_t bgr);
    uint32_t BackColor() const { return backColor; }

Q_SIGNALS:
    // A card's frame colour tells whether it is matched, which its spoken
    // name says.
    void CambioColor();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint32_t backColor = CaraDeBoton;
};

// An outline without fill, such as a window's frame. Clicks pass through
// it to whatever lies below.
class Contorno : public EnTwips<QWidget> {
    Q_OBJECT
public:
    explicit Contorno(QWidget* padre);

    void setBorderColor(uint32_t bgr);
    uint32_t BorderColor() const { return borderColor; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint32_t borderColor = Negro;
};

// Whether the player's last input was a key rather than the mouse; the
// focus ring shows only then, so mouse play looks as it always did.
bool UltimaEntradaTeclado();

// The focus ring of one window: a band of AnilloColor around the focused
// control (around a card's frame, in the gap between cards), drawn above
// everything and transparent for the mouse, shown only while the last input
// was a key.
inline constexpr uint32_t AnilloColor = 0x0000E000; // green, a colour no frame uses
inline constexpr int AnilloGrosor = 3;
class AnilloFoco : public Contorno {
    Q_OBJECT
public:
    explicit AnilloFoco(QWidget* ventana);
    // The rectangle to ring for a focused control, in its own coordinates;
    // by default the control's own.
    std::function<QRect(QWidget*)> Rodear;
    void Seguir();

protected:
    void paintEvent(QPaintEvent*) override;
};

// A one-line text box whose typed characters pass through a filter first.
// The filter gets the character code (13 for Enter, 8 for Backspace) and
// sets it to 0 to discard the key.
class CajaTexto : public EnTwips<QLineEdit> {
    Q_OBJECT
public:
    explicit CajaTexto(QWidget* padre);

    std::function<void(int& codigo)> KeyPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
