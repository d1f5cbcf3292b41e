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
