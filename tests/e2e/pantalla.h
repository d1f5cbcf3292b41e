// Where the game's controls lie on the test's 1024 x 768 screen, for the
// end-to-end tests under X11 and under a Wayland compositor, which both
// watch the screen alone; the deal as the screen shows it is in tablero.h.
#pragma once

#include "e2e/tablero.h"

namespace {

// Where the layout puts things on a 1024 × 768 screen (15360 twips wide).
const QRect Cerrar = APixeles({15005, 120, 255, 255});
const QRect Acercade = APixeles({14565, 120, 240, 240});
const QRect Marcador = APixeles({10490, 0, 3975, 375});
const QRect FlechaArriba = APixeles({10490, 120, 240, 120});
const QRect FlechaAbajo = APixeles({10490, 240, 240, 120});
const QRect Reloj = APixeles({10490 + 2400, 120, 1575, 255});
const QRect Jugar = APixeles({120, 120, 240, 240});
const QRect Detener = APixeles({480, 120, 240, 240});
const QRect Siguiente = APixeles({960, 120, 1215, 255});
// The "Pausado" label, down to where the cards begin.
const QRect Pausado = APixeles({80, 330, 855, 180});

} // namespace
