// What screen readers and switch devices see of the game's own controls.
#pragma once

#include <QAccessible>

// Gives pictures and labels their accessible interfaces (name, role, press
// action) and keeps card frames out of the windows' accessible children.
// Cheap and idempotent; the controls call it as they are built, because an
// interface, once asked for, is kept for the control's whole life.
void InstalarInterfacesAccesibles();

// Whether a screen reader may hear of a change to the control. No reader
// can hold anything of the game before one of its windows has been shown,
// and asking Qt whether one listens brings up its connection to the
// session bus, which the main window would otherwise wait for before it maps.
bool AlguienEscucha(const QWidget* control);

// Tells screen readers that a control was shown or hidden. Qt's AT-SPI
// bridge (6.4) reports only the "showing" state on both, and a reader that
// keeps the "visible" state it first saw leaves a control shown later out of
// its review for good; this sends the "visible" change itself, on Qt's own
// connection to the accessibility bus. Nothing happens without a reader.
void AvisarVisibilidad(QWidget* control, bool visible);

// Sends a changed name or description ("accessible-name",
// "accessible-description") with the new text. Qt's bridge (6.4) sends these
// changes with the object in place of the text, which a screen reader then
// cannot speak; this sends them as readers expect them.
void AvisarTexto(QWidget* control, const QString& propiedad, const QString& texto);

// Qt's bridge to screen readers switches on only once it has heard back
// from the session bus, and drops what was sent before: a window that was
// already up and active then tells its activation and its focus again, so
// that a slow start is heard like a quick one.
void ReavisarAlEncenderse(QWidget* ventana);

// A short spoken message: announced as a change of the focused control's
// description, with the text, which a screen reader reads out for the
// object in focus (Qt has no call of its own for an announcement). The
// description reads the message only while the change is sent.
void Anunciar(QWidget* foco, const QString& texto);
// The same message, read as part of the control when it next takes the
// focus: for a control that gets the focus in a window still opening, whose
// changes a reader does not follow yet.
void PrepararAnuncio(QWidget* control, const QString& texto);
// The message a control last carried, what its description reads.
QString AnuncioDe(const QWidget* control);

// Where the controls send their notices of change (a new name, a card turned).
// Qt drops them unless a screen reader listens; tests put their own
// recorder here to see them.
extern QAccessible::UpdateHandler EnviarAvisoAccesible;

// The span of a one-line text a screen reader asks for, from inicio to fin:
// the character (grapheme), word, sentence or whole line at the offset
// (lado 0), the one before it (-1) or the one after it (+1). At the end of the
// text a word or sentence is the last one, a character is empty. An offset
// outside the text, or no piece on that side, gives -1 for both. One pass
// over the text, whatever it holds.
struct Tramo {
    int inicio = -1;
    int fin = -1;
    bool operator==(const Tramo&) const = default;
};
Tramo TramoDeTexto(const QString& texto, int offset, QAccessible::TextBoundaryType tipo, int lado);
