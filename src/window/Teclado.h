// The main window's keyboard walk: the Tab order, moving on the board, and the
// keys a blind player plays with.
#pragma once

#include "game/partida.h"
#include "window/textos_hablados.h"
#include "window/VistaPrincipal.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class AnilloFoco;
class QKeyEvent;

// Tab walks the controls that show, the arrows and Home and End walk the
// board, Enter does what a click on the focused control does; T, N, M and S
// say the state and move where play is. The focus follows the game: to Play
// on a pause, back on resuming, to the first card of a deal.
class Teclado {
public:
    explicit Teclado(VistaPrincipal& vista);
    // The window's own parts go before its widgets do, and their going
    // moves the focus: nothing of the window may be asked by then.
    ~Teclado();
    Teclado(const Teclado&) = delete;
    Teclado& operator=(const Teclado&) = delete;

    // Makes the stops reachable by Tab, gives Play the keys and draws the
    // ring round the focused control. The controls must exist.
    void Preparar();

    // The stops of Tab in their order (the rows' own), shown or not; the
    // board is one stop after them, the card last focused on it.
    std::vector<QWidget*> OrdenFoco() const;
    // Moves the focus to the next (or previous) stop that shows.
    void EnfocarSiguiente(QWidget* desde, bool adelante);
    // The focused card, 0 when the focus is not on the board.
    int16_t FichaEnFoco() const;
    // Puts the keys on card i. A step from another card in the same row or
    // column has the card say only the coordinate that changed, for as long
    // as it keeps the focus.
    void EnfocarFicha(int16_t i);
    // Where card i's name says it lies: the row and the column, or 0 for the
    // one a step along a row or down a column left unchanged.
    Lugar LugarHablado(int16_t i) const;
    // The card the board's stop lands on.
    int16_t FichaDeLaMesa() const { return fichaFoco; }
    // The cards went: the next deal's stop is its first card.
    void OlvidarMesa()
    {
        fichaFoco = 1;
        fichaBreve = 0;
    }

    // What Enter does on a control: the click it stands for (a double click
    // on the count), with the modifiers held.
    void PulsarConTecla(QWidget* control, Qt::KeyboardModifiers teclas);
    // An arrow, Home or End on the board; false off it or for another key.
    bool MoverEnMesa(int tecla);
    // The keys a blind player moves and plays with; false for any other key.
    bool TeclaDeJuego(QKeyEvent* e);

    // Where the focus goes when the game changes state; focoPrevio held it
    // just before the change.
    void SeguirFoco(Estado antes, Estado ahora, QWidget* focoPrevio);

private:
    // The state key's sentence.
    QString EstadoHablado() const;
    // The next (adelante) or previous face-down card from the board's stop,
    // round the board; 0 when none lies face down.
    int16_t BocaAbajoDesde(int16_t desde, bool adelante) const;

    VistaPrincipal& v;
    int16_t fichaFoco = 1;
    // The card reached by a step along its row or column, and which of its
    // coordinates it leaves unsaid; 0 when every card says both.
    int16_t fichaBreve = 0;
    Lugar breve;
    // Where the focus stood when the game was paused.
    QPointer<QWidget> focoAntesDePausa;
    AnilloFoco* anillo = nullptr;
    QMetaObject::Connection seguirFoco;
};
