// Where the game's controls lie on the test's 1024 x 768 screen, for the
// end-to-end tests under X11 and under a Wayland compositor, which both
// watch the screen alone; the deal as the screen shows it is in tablero.h.
#pragma once

#include "e2e/tablero.h"
#include "window/disposicion.h"

namespace {

// A control's place on the screen, from its place in twips within a parent
// that lies `x` twips from the screen's left edge.
constexpr RectTwips Desplazado(RectTwips r, float x)
{
    return {r.Left + x, r.Top, r.Width, r.Height};
}

// The right-hand group, lined up against the right edge of the screen as the
// window's resize lines it up.
constexpr float IzquierdaCerrar = ServidorX::Ancho * TwipsPorPixel - Disposicion::ImCerrar.Width - Disposicion::MargenCerrar;
constexpr float IzquierdaAcercade = IzquierdaCerrar - Disposicion::ImAcercade.Width - Disposicion::HuecoAcercade;
constexpr float IzquierdaMarcador = IzquierdaAcercade - Disposicion::FrScore.Width - Disposicion::HuecoScore;

const QRect Cerrar = APixeles(Desplazado(Disposicion::ImCerrar, IzquierdaCerrar - Disposicion::ImCerrar.Left));
const QRect Acercade = APixeles(Desplazado(Disposicion::ImAcercade, IzquierdaAcercade - Disposicion::ImAcercade.Left));
const QRect Marcador = APixeles(Desplazado(Disposicion::FrScore, IzquierdaMarcador - Disposicion::FrScore.Left));
const QRect FlechaArriba = APixeles(Desplazado(Disposicion::ImUpDownArriba, IzquierdaMarcador));
const QRect FlechaAbajo = APixeles(Desplazado(Disposicion::ImUpDownAbajo, IzquierdaMarcador));
const QRect Reloj = APixeles(Desplazado(Disposicion::LBTempo, IzquierdaMarcador));
const QRect Jugar = APixeles(Disposicion::ImMenuJugar);
const QRect Detener = APixeles(Disposicion::ImMenuDetener);
const QRect Siguiente = APixeles(Disposicion::LBVoltear);
// The "Pausado" label, down to one pixel above where the cards begin.
const QRect Pausado = APixeles({Disposicion::LBPausado.Left, Disposicion::LBPausado.Top, Disposicion::LBPausado.Width,
                                Disposicion::Shficha0.Top - Disposicion::LBPausado.Top - TwipsPorPixel});

} // namespace
