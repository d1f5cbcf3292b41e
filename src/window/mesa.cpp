// FormPrincipal: laying the dealt cards out, painting their photos and
// clearing the board.
#include "game/reparto.h"
#include "pictures/modImagen.h"
#include "window/FormPrincipal.h"

#include <cmath>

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

    for (const EsquinaTwips& esquina : reparto->marcos) {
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

        marco->Move(esquina.Left, esquina.Top, marco0->Width(), marco0->Height());
        ficha->Move(marco->Left() + BordeFicha, marco->Top() + BordeFicha, ficha0->Width(), ficha0->Height());
        connect(ficha, &Imagen::Click, this, [this, k] { ImFicha_Click(k); });
        ficha->setFocusPolicy(Qt::TabFocus);
        PrepararFichaAccesible(k);
        marco->show();
        ficha->show();
    }
}

void FormPrincipal::QuitarFichas()
{
    // A focused card would hand the focus on card by card as each goes.
    if (FichaEnFoco() != 0)
        ImMenu[2]->setFocus(Qt::OtherFocusReason);
    fichaFoco = 1;
    for (auto i = NumFichas(); i >= 1; --i) {
        delete Shficha[i];
        Shficha.pop_back();
        delete ImFicha[i];
        ImFicha.pop_back();
    }
    // The next deal decodes what it shows; until then the photos of this
    // one would only take up memory.
    Fotos.SoltarDecodificadas();
}

void FormPrincipal::PintarFicha(int16_t index, int16_t photo)
{
    Imagen* ficha = ImFicha[index];
    // Resampled at the screen's own resolution so that cards stay sharp on
    // HiDPI screens. Each card gets an image of its own; the catalogue's is
    // only read.
    const qreal escala = ficha->devicePixelRatioF();
    const QSize tamano(static_cast<int>(std::lround(ficha->width() * escala)),
                       static_cast<int>(std::lround(ficha->height() * escala)));
    // Every card of a deal has the template's size: a card turned back
    // shares the template's back instead of holding a copy of its own.
    const QImage& dorso = ImFicha[0]->Picture();
    if (index != 0 && photo == 0 && dorso.size() == tamano && dorso.devicePixelRatio() == escala) {
        NombrarFicha(index);
        ficha->setPicture(dorso);
        return;
    }
    QImage cara = AjustarImagen(Fotos.Image1[photo].Picture(), tamano);
    cara.setDevicePixelRatio(escala);
    // Named first: setting the picture tells screen readers to read it again.
    NombrarFicha(index);
    ficha->setPicture(cara);
}
