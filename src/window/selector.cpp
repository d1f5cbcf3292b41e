// FormPrincipal: the card-count arrows, their auto-repeat and the editor.
#include "window/selector.h"

#include "game/numeros.h"
#include "window/FormPrincipal.h"
#include "platform/accesible.h"

#include <algorithm>

int16_t SiguienteNumero(int16_t n, int16_t d, int16_t numFotos)
{
    if (n <= 4 && d == -1)
        return numFotos;
    if (n == numFotos && d == 1)
        return 4;
    return static_cast<int16_t>(n + 2 * d);
}

int16_t PasoFlecha(int16_t n, int16_t flecha, int16_t numFotos)
{
    int c = flecha == 0 ? n + 2 : n - 2;
    if (c < 4)
        c = numFotos;
    if (c > numFotos)
        c = 4;
    return static_cast<int16_t>(c);
}

TeclaEditor FiltrarTeclaEditor(const QString& texto, int codigo, int16_t numFotos)
{
    TeclaEditor t;
    // The first character is not filtered; Enter on an empty box does nothing.
    if (texto.isEmpty())
        return t;
    if (codigo == 13) {
        t.descartar = true;
        bool esNumero = false;
        const double valor = texto.toDouble(&esNumero);
        if (!esNumero)
            return t;
        if (valor >= 4 && valor <= numFotos && CInt(valor) % 2 == 0)
            t.aceptado = CInt(valor);
        else
            t.seleccionar = true;
        return t;
    }
    t.descartar = !((codigo >= '0' && codigo <= '9') || codigo == 8);
    return t;
}

void FormPrincipal::ImUpDown_Click(int16_t index)
{
    const int16_t d = index == 0 ? 1 : -1;
    juego.ElegirNumero(SiguienteNumero(juego.NumeroCartas(), d, NumFotos));
}

void FormPrincipal::ImUpDown_MouseDown(int16_t index, Qt::MouseButton boton)
{
    if (boton != Qt::LeftButton)
        return;
    FlechaPulsada = index;
    tmrFlechas->start();
}

void FormPrincipal::ImUpDown_MouseUp(int16_t)
{
    tmrFlechas->stop();
    ContadorFlechas = 0;
}

void FormPrincipal::tmrFlechas_Timer()
{
    // The first four ticks (two seconds) only count; the count stops at 5 so
    // that an arrow held for hours cannot overflow it.
    ContadorFlechas = std::min<int16_t>(ContadorFlechas + 1, 5);
    if (ContadorFlechas >= 5)
        CambiarNumero(FlechaPulsada);
}

void FormPrincipal::CambiarNumero(int16_t flecha)
{
    juego.ElegirNumero(PasoFlecha(juego.NumeroCartas(), flecha, NumFotos));
}

void FormPrincipal::LBNum_DblClick()
{
    if (!juego.Detenido()) {
        Anunciar(QStringLiteral("Partida en curso"));
        return;
    }
    TB()->Move(LBNum->Left() + FrScore->Left(), LBNum->Top() + FrScore->Top(), TB()->Width(), TB()->Height());
    TB()->clear();
    // The model hides the icons and arrows while the editor is open.
    if (TB()->isHidden()) {
        juego.AbrirEditor();
        TB()->show();
        // However it opens, the box takes the keys and shows its caret: a
        // mouse player types straight in, and Escape is always in reach.
        PrepararAnuncio(TB(), QStringLiteral("Escribe un número par de 4 a %1 y pulsa Intro; Escape lo deja en %2")
                                  .arg(NumFotos)
                                  .arg(juego.NumeroCartas()));
        TB()->setFocus(Qt::OtherFocusReason);
    } else {
        juego.CerrarEditor();
        // The keys go back to the count the editor stood over; Space
        // still lights the cards from there.
        if (TB()->hasFocus() || !focusWidget() || focusWidget() == this)
            LBNum->setFocus(Qt::OtherFocusReason);
        TB()->hide();
    }
}

void FormPrincipal::TB_KeyPress(int& codigo)
{
    // Escape closes the box and keeps the count it had: nobody is shut in
    // by a box opened by mistake.
    if (codigo == 27) {
        codigo = 0;
        LBNum_DblClick();
        return;
    }
    const TeclaEditor t = FiltrarTeclaEditor(TB()->text(), codigo, NumFotos);
    if (t.aceptado) {
        juego.ElegirNumero(*t.aceptado);
        LBNum_DblClick();
    } else if (t.seleccionar) {
        TB()->setSelection(0, static_cast<int>(TB()->text().length()));
    }
    if (t.descartar)
        codigo = 0;
}
