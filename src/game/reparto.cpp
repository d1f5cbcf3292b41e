// The arithmetic of a deal and the random draw.
#include "game/reparto.h"

#include "game/numeros.h"

#include <algorithm>
#include <cassert>

int16_t ColumnasReparto(int16_t n)
{
    int16_t c = 0;
    // 16 cards give 4 columns and 18 give 5; zero or a negative count gives 0.
    while (c * c < n)
        ++c;
    return c;
}

int16_t FichaVecina(int16_t n, int16_t i, Rumbo r)
{
    const int c = ColumnasReparto(n);
    if (i < 1 || i > n || c == 0)
        return i;
    const int fila = (i - 1) / c;
    const int columna = (i - 1) % c;
    int destino = i;
    switch (r) {
    case Rumbo::Izquierda:
        destino = columna > 0 ? i - 1 : i;
        break;
    // The last card may stand in a short row, so the column test alone would step past n.
    case Rumbo::Derecha:
        destino = columna < c - 1 && i < n ? i + 1 : i;
        break;
    case Rumbo::Arriba:
        destino = fila > 0 ? i - c : i;
        break;
    case Rumbo::Abajo:
        // With 18 cards in 5 columns, down from 15 aims at 20 and lands on 18; 16 is already in
        // the last row and stays.
        destino = (fila + 1) * c < n ? std::min(i + c, static_cast<int>(n)) : i;
        break;
    }
    return static_cast<int16_t>(destino);
}

std::optional<Reparto> CalcularReparto(int16_t n, float anchoVentana, float altoVentana, float origenLeft,
                                       float origenTop)
{
    Reparto r;
    r.columnas = ColumnasReparto(n);
    // This return also keeps the divisions below from seeing zero columns.
    if (n <= 0 || n % 2 != 0)
        return std::nullopt;
    const double c = r.columnas;
    r.ancho = CInt((anchoVentana - HuecoFichas * c - origenLeft) / c);
    r.alto = CInt((altoVentana - HuecoFichas * c - origenTop) / c);

    int16_t k = 0;
    int16_t y = CInt(origenTop);
    for (int16_t fila = 1; fila <= r.columnas; ++fila) {
        float x = origenLeft;
        for (int16_t columna = 1; columna <= r.columnas; ++columna) {
            // A grid that is not full ends here, in mid-row or at a row's start: 18 cards return
            // at the fourth place of row 4.
            if (++k > n)
                return r;
            r.marcos.push_back({x, static_cast<float>(y)});
            x = x + r.ancho + HuecoFichas;
        }
        // Each row's top is rounded to 16 bits before the next builds on it, while x stays a
        // float.
        y = CInt(double(y) + r.alto + HuecoFichas);
    }
    return r;
}

int16_t Aleatorio(std::mt19937& motor, int16_t max, int16_t excluido)
{
    assert(max >= 1);
    std::uniform_real_distribution<double> uniforme(0.0, 1.0);
    int16_t r = 0;
    // A draw that rounds to 0 is repeated: with max 4, 0.1 gives 0.4 and is redrawn, 0.6 gives 2.
    // Passing 0 as excluido therefore excludes nothing more.
    while (r == 0 || r > max || r == excluido)
        r = CInt(max * uniforme(motor));
    return r;
}
