// The arithmetic of a deal, kept apart from the widgets so it can be checked
// against worked examples.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

// Gap between neighbouring frames, and the border each frame shows around
// its picture: 45 on the left and top, 75 on the right and bottom.
inline constexpr float HuecoFichas = 100;
inline constexpr float BordeFicha = 45;
inline constexpr float MermaFicha = 120;

// A point in twips.
struct EsquinaTwips {
    float Left = 0;
    float Top = 0;
};

struct Reparto {
    int16_t columnas = 0;
    int16_t ancho = 0; // frame size in twips
    int16_t alto = 0;
    std::vector<EsquinaTwips> marcos; // top-left of each card's frame, card 1 first
};

// The smallest number of columns whose square holds n cards.
int16_t ColumnasReparto(int16_t n);

// Lays n cards out as a square grid filling the window below the origin,
// row by row. Nothing is dealt (no value) for an odd or non-positive n.
// The height is divided by the column count too, so a grid that is not
// full leaves its last rows empty.
std::optional<Reparto> CalcularReparto(int16_t n, float anchoVentana, float altoVentana, float origenLeft,
                                       float origenTop);

// Ways to step from a card to its neighbour on the board.
enum class Rumbo { Izquierda, Derecha, Arriba, Abajo };

// The card next to card i (1..n) of a deal of n cards laid out row by row,
// in direction r; the card itself at an edge of the grid. Down into a short
// last row lands on its nearest card, the last one.
int16_t FichaVecina(int16_t n, int16_t i, Rumbo r);

// A whole number 1..max other than excluido, from max × u rounded half to
// even: max itself only comes from [max − 0.5, max) and so is drawn half
// as often as the others. max must be at least 1.
int16_t Aleatorio(std::mt19937& motor, int16_t max, int16_t excluido);
