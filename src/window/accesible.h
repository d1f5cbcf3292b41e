// What screen readers and switch devices see of the game's own controls.
#pragma once

#include <QAccessible>

// Gives pictures and labels their accessible interfaces (name, role, press
// action) and keeps card frames out of the windows' accessible children.
// Cheap and idempotent; the controls call it as they are built, because an
// interface, once asked for, is kept for the control's whole life.
void InstalarInterfacesAccesibles();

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
