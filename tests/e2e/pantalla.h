// Where the game's controls lie on the test's 1024 x 768 screen, for the
// end-to-end tests under X11 and under a Wayland compositor, which both
// watch the screen alone; the deal as the screen shows it is in tablero.h.
#pragma once

#include "e2e/tablero.h"
#include "window/ControlesPrincipal.h"

namespace {

// A control's place on the screen, from its place in twips within a parent
// that lies `x` twips from the screen's left edge.
constexpr RectTwips Desplazado(RectTwips r, float x)
{
    return {r.Left + x, r.Top, r.Width, r.Height};
}

// The right-hand group, lined up against the right edge of the screen as the
// window's resize lines it up.
constexpr float IzquierdaCerrar = ServidorX::Ancho * TwipsPorPixel - LugarDe(Pieza::ImCerrar).Width - Disposicion::MargenCerrar;
constexpr float IzquierdaAcercade = IzquierdaCerrar - LugarDe(Pieza::ImAcercade).Width - Disposicion::HuecoAcercade;
constexpr float IzquierdaMarcador = IzquierdaAcercade - LugarDe(Pieza::FrScore).Width - Disposicion::HuecoScore;

const QRect Cerrar = APixeles(Desplazado(LugarDe(Pieza::ImCerrar), IzquierdaCerrar - LugarDe(Pieza::ImCerrar).Left));
const QRect Acercade = APixeles(Desplazado(LugarDe(Pieza::ImAcercade), IzquierdaAcercade - LugarDe(Pieza::ImAcercade).Left));
const QRect Marcador = APixeles(Desplazado(LugarDe(Pieza::FrScore), IzquierdaMarcador - LugarDe(Pieza::FrScore).Left));
const QRect FlechaArriba = APixeles(Desplazado(LugarDe(Pieza::ImUpDownArriba), IzquierdaMarcador));
const QRect FlechaAbajo = APixeles(Desplazado(LugarDe(Pieza::ImUpDownAbajo), IzquierdaMarcador));
const QRect Reloj = APixeles(Desplazado(LugarDe(Pieza::LBTempo), IzquierdaMarcador));
const QRect Jugar = APixeles(LugarDe(Pieza::ImMenuJugar));
const QRect Detener = APixeles(LugarDe(Pieza::ImMenuDetener));
const QRect Siguiente = APixeles(LugarDe(Pieza::LBVoltear));
// The "Pausado" label, down to one pixel above where the cards begin.
const QRect Pausado = APixeles({LugarDe(Pieza::LBPausado).Left, LugarDe(Pieza::LBPausado).Top, LugarDe(Pieza::LBPausado).Width,
                                LugarDe(Pieza::Shficha0).Top - LugarDe(Pieza::LBPausado).Top - TwipsPorPixel});

} // namespace
