// FormPrincipal: dealing the cards, giving them photos and clearing the board.
#include "game/reparto.h"

#include "game/numeros.h"
#include "window/FormPrincipal.h"

#include <algorithm>
#include <cassert>

int16_t ColumnasReparto(int16_t n)
{
    int16_t c = 0;
    while (c * c < n)
        ++c;
    return c;
}

std::optional<Reparto> CalcularReparto(int16_t n, float anchoVentana, float altoVentana, float origenLeft,
                                       float origenTop)
{
    Reparto r;
    r.columnas = ColumnasReparto(n);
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
            if (++k > n)
                return r;
            r.marcos.emplace_back(x, y);
            x = x + r.ancho + HuecoFichas;
        }
        y = CInt(double(y) + r.alto + HuecoFichas);
    }
    return r;
}

int16_t Aleatorio(std::mt19937& motor, int16_t max, int16_t excluido)
{
    assert(max >= 1);
    std::uniform_real_distribution<double> uniforme(0.0, 1.0);
    int16_t r = 0;
    while (r == 0 || r > max || r == excluido)
        r = CInt(max * uniforme(motor));
    return r;
}

int16_t FormPrincipal::Aleatorio(int16_t max, int16_t excluido)
{
    return ::Aleatorio(Motor, max, excluido);
}

void FormPrincipal::Repartir(int16_t n)
{
    const auto reparto = CalcularReparto(n, width() * TwipsPorPixel, height() * TwipsPorPixel,
                                         Shficha[0]->Left(), Shficha[0]->Top());
    if (!reparto)
        return;

    Forma* marco0 = Shficha[0];
    Imagen* ficha0 = ImFicha[0];
    marco0->setWidth(reparto->ancho);
    marco0->setHeight(reparto->alto);
    ficha0->setHeight(reparto->alto - MermaFicha);
    ficha0->setWidth(reparto->ancho - MermaFicha);
    // Cards copy the template, so it must show the back before they exist.
    PintarFicha(0, 0);

    for (const QPointF& esquina : reparto->marcos) {
        const auto k = static_cast<int16_t>(ImFicha.size());
        auto* ficha = new Imagen(this);
        ficha->Stretch = ficha0->Stretch;
        ficha->setCursor(ficha0->cursor());
        ficha->setPicture(ficha0->Picture());
        auto* marco = new Forma(this);
        marco->setBackColor(marco0->BackColor());
        // New cards lie with the templates, below the row of controls, each
        // picture above its own frame.
        marco->stackUnder(ficha0);
        ficha->stackUnder(ficha0);
        ImFicha.push_back(ficha);
        Shficha.push_back(marco);

        marco->Move(esquina.x(), esquina.y(), marco0->Width(), marco0->Height());
        ficha->Move(marco->Left() + BordeFicha, marco->Top() + BordeFicha, ficha0->Width(), ficha0->Height());
        connect(ficha, &Imagen::Click, this, [this, k] { ImFicha_Click(k); });
        PrepararFichaAccesible(k);
        marco->show();
        ficha->show();
    }
}

void FormPrincipal::AsignarFotos()
{
    const int16_t n = NumFichas();
    if (n % 2 != 0)
        return;
    const int16_t parejas = n / 2;
    // Each pair needs a photo of its own; asking for more would draw
    // forever. The count selector never does, but a count may come from a
    // hand-edited hall of fame.
    if (parejas > Fotos.UltimaFoto())
        return;
    std::vector<int16_t> lista(parejas + 1, 0);
    for (int16_t j = 1; j <= parejas;) {
        const int16_t r = Aleatorio(Fotos.UltimaFoto(), 0);
        if (std::find(lista.begin() + 1, lista.end(), r) != lista.end())
            continue;
        lista[j++] = r;
    }
    int16_t j = 1;
    for (int16_t i = 1; i <= n; ++i) {
        int16_t r;
        do
            r = Aleatorio(n, 0);
        while (!ImFicha[r]->Tag.isEmpty());
        ImFicha[r]->Tag = QString::number(lista[j]);
        if (++j > parejas)
            j = 1;
    }
}

void FormPrincipal::AsignarFotosAsociadas()
{
    const int16_t n = NumFichas();
    if (n % 2 != 0)
        return;
    const int16_t ultima = Fotos.UltimaFoto();
    if (n > ultima)
        return;
    std::vector<int16_t> lista(n + 1, 0);
    for (int16_t j = 1; j <= n;) {
        const int16_t e = Aleatorio(ultima, 0);
        if (std::find(lista.begin() + 1, lista.end(), e) != lista.end())
            continue;
        lista[j++] = e;
        const QString& grupo = Fotos.Image1[e].Tag;
        // Groups of exactly two fill the list exactly; a larger group is cut
        // off where the list ends rather than written past it.
        for (int16_t k = 1; k <= ultima && j <= n; ++k)
            if (k != e && Fotos.Image1[k].Tag == grupo)
                lista[j++] = k;
    }
    for (int16_t j = 1; j <= n; ++j) {
        int16_t r;
        do
            r = Aleatorio(n, 0);
        while (!ImFicha[r]->Tag.isEmpty());
        ImFicha[r]->Tag = QString::number(lista[j]) + QLatin1Char(',') + Fotos.Image1[lista[j]].Tag;
    }
}

void FormPrincipal::QuitarFichas()
{
    for (auto i = NumFichas(); i >= 1; --i) {
        delete Shficha[i];
        Shficha.pop_back();
        delete ImFicha[i];
        ImFicha.pop_back();
    }
}
