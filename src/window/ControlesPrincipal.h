// The main window's controls, each described once in a row: where it lies,
// what it shows, what the mouse and screen readers are told, where Tab stops
// and in which states it shows. The window builds them from the rows; the
// keyboard walk, the accessible names and the layout read the rows too.
#pragma once

#include "game/estado.h"
#include "platform/controles.h"
#include "window/textos_hablados.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

class QCursor;
class QWidget;

// One to each row, in the window's stacking order, top first.
enum class Pieza : uint8_t {
    TB,
    FrScore,
    ImUpDownAbajo,
    ImUpDownArriba,
    LBNumTit,
    LBNum,
    LBTempo,
    LBVistas,
    LBVoltear,
    ImAcercade,
    LBPausado,
    ImMenuDetener,
    ImMenuJugar,
    ImFicha0,
    Shficha0,
    ImCerrar,
    ImMenuPausar,
};

// The two arrows, by their index in the window's ImUpDown array.
enum Flecha : int16_t { FlechaSube = 0, FlechaBaja = 1 };

enum class Clase : uint8_t { Imagen, Etiqueta, Marco, Forma, CajaTexto };

// When a control shows.
enum class Cuando : uint8_t {
    Siempre,
    // In the states of its row (and never over the open count editor).
    SegunEstado,
    // While the count editor is open: the editor itself, which shows and
    // hides with its own toggle so that the keys are placed first.
    ConEditor,
    // While a failed pair waits for "siguiente".
    ConSiguiente,
    // From the first layout on: the score strip, never at its design place.
    TrasDisponer,
    // The hidden templates of the cards.
    Nunca,
};

constexpr uint8_t EnEstado(Estado e)
{
    return static_cast<uint8_t>(1u << static_cast<unsigned>(e));
}

struct FilaControl {
    Pieza control;
    const char* nombre; // as the game's design names it
    Clase clase;
    bool enMarcador = false; // inside FrScore, placed from its corner
    RectTwips lugar;
    const char* dibujo = nullptr; // a built-in picture
    const char* texto = nullptr;  // a label's caption
    const char* ayuda = nullptr;  // the tooltip
    bool mano = false;            // the hand pointer
    bool estirar = false;         // the picture fills the control
    float puntos = 0;             // the text's size; 0 for the labels' own
    bool centrado = false;
    // What a screen reader calls it: a fixed name, or one made from the
    // caption as it is; neither, the tooltip or the caption.
    const char* nombreAccesible = nullptr;
    QString (*nombreDelRotulo)(const QString& rotulo) = nullptr;
    // Said after the name; the keys in braces ({estado}, {siguiente}, ...)
    // are filled in by TextoConTeclas.
    const char* descripcion = nullptr;
    // Read in its place while the game is paused.
    const char* descripcionEnPausa = nullptr;
    // The description is heard at the first arrival of the focus only; it
    // stays for a reader that asks.
    bool descripcionUnaVez = false;
    Accion accion = Accion::Ninguna;
    // Its place in the Tab order, from 1; 0 is no stop. Controls that share a
    // place stand in for each other: the topmost that shows takes it.
    int paradaTab = 0;
    Cuando muestra = Cuando::Siempre;
    uint8_t estados = 0; // with Cuando::SegunEstado: EnEstado(...) | EnEstado(...)
};

namespace Disposicion {

// The window as it was drawn; showing it maximized replaces this size.
inline constexpr RectTwips Form{0, 0, 6315, 3090};

// The layout rule lines the close icon, the about icon and the score strip up
// against the right edge, with these gaps.
inline constexpr float MargenCerrar = 100;
inline constexpr float HuecoAcercade = 200;
inline constexpr float HuecoScore = 100;

} // namespace Disposicion

inline constexpr auto TablaControles = std::to_array<FilaControl>({
    {.control = Pieza::TB, .nombre = "TB", .clase = Clase::CajaTexto, .lugar = {3000, 1200, 495, 285},
     .texto = "100", .nombreAccesible = "Número de cartas", .paradaTab = 7, .muestra = Cuando::ConEditor},
    {.control = Pieza::FrScore, .nombre = "FrScore", .clase = Clase::Marco, .lugar = {1680, 0, 3975, 375},
     .muestra = Cuando::TrasDisponer},
    {.control = Pieza::ImUpDownAbajo, .nombre = "ImUpDown(1)", .clase = Clase::Imagen, .enMarcador = true,
     .lugar = {0, 240, 240, 120}, .dibujo = ":/iconos/flecha_abajo.tir", .mano = true,
     .nombreAccesible = "Menos cartas", .accion = Accion::Click, .paradaTab = 6, .muestra = Cuando::SegunEstado,
     .estados = EnEstado(Estado::Detenido)},
    {.control = Pieza::ImUpDownArriba, .nombre = "ImUpDown(0)", .clase = Clase::Imagen, .enMarcador = true,
     .lugar = {0, 120, 240, 120}, .dibujo = ":/iconos/flecha_arriba.tir", .mano = true,
     .nombreAccesible = "Más cartas", .accion = Accion::Click, .paradaTab = 5, .muestra = Cuando::SegunEstado,
     .estados = EnEstado(Estado::Detenido)},
    {.control = Pieza::LBNumTit, .nombre = "LBNumTit", .clase = Clase::Etiqueta, .enMarcador = true,
     .lugar = {220, 120, 495, 255}, .texto = "Nº =", .centrado = true, .nombreAccesible = "Número"},
    {.control = Pieza::LBNum, .nombre = "LBNum", .clase = Clase::Etiqueta, .enMarcador = true,
     .lugar = {700, 120, 375, 255}, .texto = "16", .ayuda = "Doble Click para editar ", .mano = true,
     .nombreDelRotulo = [](const QString& r) { return QStringLiteral("Número de cartas: ") + r; },
     .descripcion = "Intro o doble clic para escribirlo", .accion = Accion::DobleClick, .paradaTab = 7},
    {.control = Pieza::LBTempo, .nombre = "LBTempo", .clase = Clase::Etiqueta, .enMarcador = true,
     .lugar = {2400, 120, 1575, 255}, .texto = "00h 00m 00s 00", .ayuda = "Click para ir al salón de la fama",
     .mano = true, .nombreDelRotulo = [](const QString& r) { return QStringLiteral("Tiempo: ") + RelojHablado(r); },
     .descripcion = "Intro o clic para ir al salón de la fama. Tecla {estado}: estado de la partida",
     .accion = Accion::Click, .paradaTab = 8},
    {.control = Pieza::LBVistas, .nombre = "LBVistas", .clase = Clase::Etiqueta, .enMarcador = true,
     .lugar = {1200, 120, 1215, 255}, .texto = "Vistas = 0", .nombreDelRotulo = &NombreVistas},
    {.control = Pieza::LBVoltear, .nombre = "LBVoltear", .clase = Clase::Etiqueta, .lugar = {960, 120, 1215, 255},
     .texto = "siguiente", .ayuda = "click para voltear las cartas", .mano = true,
     .descripcion = "Intro o clic para voltear las cartas; desde la mesa, tecla {siguiente}",
     .accion = Accion::Click, .paradaTab = 4, .muestra = Cuando::ConSiguiente},
    {.control = Pieza::ImAcercade, .nombre = "ImAcercade", .clase = Clase::Imagen, .lugar = {5640, 120, 240, 240},
     .dibujo = ":/iconos/acercade.tir", .ayuda = "Acerca de Tolvin", .mano = true, .accion = Accion::Click,
     .paradaTab = 9, .muestra = Cuando::SegunEstado, .estados = EnEstado(Estado::Detenido)},
    {.control = Pieza::LBPausado, .nombre = "LBPausado", .clase = Clase::Etiqueta, .lugar = {80, 330, 855, 255},
     .texto = "Pausado", .puntos = 8.25f, .muestra = Cuando::SegunEstado, .estados = EnEstado(Estado::Pausado)},
    {.control = Pieza::ImMenuDetener, .nombre = "ImMenu(2)", .clase = Clase::Imagen, .lugar = {480, 120, 240, 240},
     .dibujo = ":/iconos/detener.tir", .ayuda = "Detener Juego", .mano = true, .accion = Accion::Click,
     .paradaTab = 3, .muestra = Cuando::SegunEstado,
     .estados = EnEstado(Estado::Repartido) | EnEstado(Estado::Jugando) | EnEstado(Estado::Pausado) | EnEstado(Estado::Terminado)},
    // Play has the keys when the game starts: the place to hear the keys of
    // play once. (A window's description would be read at every return to
    // it, after each hall of fame.) In a pause Play resumes, and the mode
    // follows Shift then too.
    {.control = Pieza::ImMenuJugar, .nombre = "ImMenu(0)", .clase = Clase::Imagen, .lugar = {120, 120, 240, 240},
     .dibujo = ":/iconos/jugar.tir", .ayuda = "Jugar", .mano = true,
     .descripcion = "Con Mayúsculas, vuelta manual. Teclas: {estado} estado, {bocaAbajo} y {bocaAbajoAtras} carta "
                    "boca abajo, {mesa} mesa, {siguiente} siguiente",
     .descripcionEnPausa = "Reanuda la partida: con Mayúsculas, con vuelta manual; sin ellas, automática. Teclas: "
                           "{estado} estado, {bocaAbajo} y {bocaAbajoAtras} carta boca abajo, {mesa} mesa, "
                           "{siguiente} siguiente",
     .descripcionUnaVez = true, .accion = Accion::Click, .paradaTab = 1, .muestra = Cuando::SegunEstado,
     .estados = EnEstado(Estado::Detenido) | EnEstado(Estado::Pausado)},
    // The template card is never shown or clicked.
    {.control = Pieza::ImFicha0, .nombre = "ImFicha(0)", .clase = Clase::Imagen, .lugar = {165, 570, 1820, 1360},
     .mano = true, .estirar = true, .muestra = Cuando::Nunca},
    // Its corner is where the board begins.
    {.control = Pieza::Shficha0, .nombre = "Shficha(0)", .clase = Clase::Forma, .lugar = {120, 525, 1920, 1455},
     .muestra = Cuando::Nunca},
    {.control = Pieza::ImCerrar, .nombre = "ImCerrar", .clase = Clase::Imagen, .lugar = {6000, 120, 255, 255},
     .dibujo = ":/iconos/cerrar.tir", .ayuda = "Cerrar", .mano = true, .estirar = true, .accion = Accion::Click,
     .paradaTab = 10},
    // Play and Pause share one place: only one of them shows at a time.
    {.control = Pieza::ImMenuPausar, .nombre = "ImMenu(1)", .clase = Clase::Imagen, .lugar = {120, 120, 240, 240},
     .dibujo = ":/iconos/pausar.tir", .ayuda = "Pausar Juego", .mano = true, .accion = Accion::Click,
     .paradaTab = 2, .muestra = Cuando::SegunEstado, .estados = EnEstado(Estado::Repartido) | EnEstado(Estado::Jugando)},
});
inline constexpr size_t NumControles = TablaControles.size();

constexpr const FilaControl& FilaDe(Pieza c)
{
    return TablaControles[static_cast<size_t>(c)];
}

// Each row at its control's place.
static_assert([] {
    for (size_t k = 0; k < NumControles; ++k)
        if (static_cast<size_t>(TablaControles[k].control) != k)
            return false;
    return true;
}());

// Where a control lies, from the window's corner or, inside the score strip,
// from the strip's.
constexpr RectTwips LugarDe(Pieza c)
{
    return FilaDe(c).lugar;
}

// Whether the row's control shows in this state of the game, with the count
// editor open or not and "siguiente" waiting or not.
bool Mostrado(const FilaControl& fila, Estado estado, bool editorAbierto, bool siguiente);
// What the row's control says after its name in this state of the game,
// its keys filled in; empty for none.
QString DescripcionEn(const FilaControl& fila, Estado estado);
// Whether the row's control shows when the window opens.
bool MostradoAlEmpezar(const FilaControl& fila);

// Makes the row's control, child of padre, hidden or shown as the window
// opens, with its picture, caption, tooltip, pointer, accessible name,
// description and action.
QWidget* CrearControl(const FilaControl& fila, QWidget* padre, const QCursor& mano);
