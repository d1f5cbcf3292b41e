// The main window as its keyboard walk and its accessible names see it: the
// window, its controls by their rows, the cards, the model and the messages.
#pragma once

#include "game/partida.h"
#include "pictures/FormFotos.h"
#include "platform/controles.h"
#include "window/Anunciador.h"
#include "window/ControlesPrincipal.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

// Held by reference: the window owns all of it and outlives its helpers.
struct VistaPrincipal {
    QWidget& ventana;
    // By row; the count editor's is null until it is first made.
    const std::array<QWidget*, NumControles>& controles;
    // Element 0 of both is the hidden template.
    const std::vector<Imagen*>& fichas;
    const std::vector<Forma*>& marcos;
    const Partida& juego;
    Anunciador& anuncios;
    const FormFotos& fotos;

    QWidget* operator[](Pieza c) const { return controles[static_cast<size_t>(c)]; }
    // The number of cards on the board.
    int16_t NumFichas() const { return static_cast<int16_t>(fichas.size()) - 1; }
};
