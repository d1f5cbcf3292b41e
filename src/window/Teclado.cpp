// FormPrincipal: the keyboard. Holding Space lights up the cards still in
// play; Tab walks the controls that show, the arrows walk the board, Enter
// does what a click on the focused control does; T, N, M and S say the state
// and move where play is.
#include "game/reparto.h"
#include "window/FormPrincipal.h"
#include "window/accesibilidad.h"

#include <QKeyEvent>

void FormPrincipal::PintarMarcosLibres(uint32_t color)
{
    // The hidden template is included, so later deals start in the colour
    // of the last press or release. Found cards keep their frames.
    for (size_t k = 0; k < Shficha.size(); ++k)
        if (k == 0 || juego.CartaEn(static_cast<int16_t>(k)).cara != Cara::Encontrada)
            Shficha[k]->setBackColor(color);
}

void FormPrincipal::Form_KeyDown(int tecla)
{
    if (tecla == Qt::Key_Space)
        PintarMarcosLibres(Amarillo);
}

void FormPrincipal::Form_KeyUp(int tecla)
{
    if (tecla == Qt::Key_Space)
        PintarMarcosLibres(Blanco);
}

std::vector<QWidget*> FormPrincipal::OrdenFoco() const
{
    // Play and Pause share one place: only one of them ever shows. The open
    // editor stands where the count it covers stood. The board is one stop,
    // the card last focused on it.
    std::vector<QWidget*> orden{ImMenu[0], ImMenu[1], ImMenu[2], LBVoltear, ImUpDown[0], ImUpDown[1]};
    if (editor && editor->isVisible())
        orden.push_back(editor);
    else
        orden.push_back(LBNum);
    orden.insert(orden.end(), {LBTempo, ImAcercade, ImCerrar});
    if (NumFichas() > 0)
        orden.push_back(ImFicha[std::clamp<int16_t>(fichaFoco, 1, NumFichas())]);
    return orden;
}

int16_t FormPrincipal::FichaEnFoco() const
{
    const QWidget* w = focusWidget();
    for (int16_t i = 1; i <= NumFichas(); ++i)
        if (ImFicha[i] == w)
            return i;
    return 0;
}

void FormPrincipal::EnfocarFicha(int16_t i)
{
    if (i < 1 || i > NumFichas())
        return;
    fichaFoco = i;
    ImFicha[i]->setFocus(Qt::OtherFocusReason);
}

void FormPrincipal::EnfocarSiguiente(QWidget* desde, bool adelante)
{
    const std::vector<QWidget*> orden = OrdenFoco();
    const int n = static_cast<int>(orden.size());
    int k = -1;
    for (int j = 0; j < n; ++j)
        if (orden[j] == desde)
            k = j;
    // A card that is not the board's stop still stands for the board.
    if (k < 0 && qobject_cast<Imagen*>(desde) && NumFichas() > 0 && std::count(ImFicha.begin() + 1, ImFicha.end(), desde))
        k = n - 1;
    if (k < 0)
        k = adelante ? -1 : n;
    for (int paso = 1; paso <= n; ++paso) {
        QWidget* w = orden[static_cast<size_t>(((k + (adelante ? paso : -paso)) % n + n) % n)];
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    // Nothing at all shows: the window keeps the keys, so Space still works.
    setFocus(Qt::OtherFocusReason);
}

bool FormPrincipal::focusNextPrevChild(bool next)
{
    // Tab, Shift+Tab, and a control hidden while it had focus, which hands
    // it to the next one.
    EnfocarSiguiente(focusWidget(), next);
    return true;
}

void FormPrincipal::PulsarConTecla(QWidget* control, Qt::KeyboardModifiers teclas)
{
    if (!control || !control->isVisible())
        return;
    if (control == LBNum) {
        LBNum_DblClick();
    } else if (control == LBTempo) {
        LBTempo_Click();
    } else if (control == LBVoltear) {
        LBVoltear_Click();
    } else if (auto* im = qobject_cast<Imagen*>(control)) {
        if (im != ImFicha[0])
            im->PulsarConTeclado(teclas);
    }
}

bool FormPrincipal::MoverEnMesa(int tecla)
{
    const int16_t actual = FichaEnFoco();
    if (actual == 0)
        return false;
    int16_t destino = actual;
    switch (tecla) {
    case Qt::Key_Left:
        destino = FichaVecina(NumFichas(), actual, Rumbo::Izquierda);
        break;
    case Qt::Key_Right:
        destino = FichaVecina(NumFichas(), actual, Rumbo::Derecha);
        break;
    case Qt::Key_Up:
        destino = FichaVecina(NumFichas(), actual, Rumbo::Arriba);
        break;
    case Qt::Key_Down:
        destino = FichaVecina(NumFichas(), actual, Rumbo::Abajo);
        break;
    case Qt::Key_Home:
        destino = 1;
        break;
    case Qt::Key_End:
        destino = NumFichas();
        break;
    default:
        return false;
    }
    EnfocarFicha(destino);
    return true;
}

QString FormPrincipal::EstadoHablado() const
{
    Situacion s;
    s.estado = static_cast<int>(juego.EstadoActual());
    s.centesimas = juego.CentesimasJugadas();
    s.vistas = juego.Vistas();
    s.parejas = juego.Parejas();
    s.cartas = juego.NumFichas();
    s.numeroElegido = juego.NumeroCartas();
    s.manual = juego.VolteoManual();
    s.siguiente = juego.SiguienteVisible();
    return FraseEstado(s);
}

int16_t FormPrincipal::BocaAbajoDesde(int16_t desde, bool adelante) const
{
    const int n = NumFichas();
    if (n == 0 || juego.NumFichas() != n)
        return 0;
    for (int paso = 1; paso <= n; ++paso) {
        const int k = ((desde - 1 + (adelante ? paso : -paso)) % n + n) % n + 1;
        if (juego.CartaEn(static_cast<int16_t>(k)).cara == Cara::Abajo)
            return static_cast<int16_t>(k);
    }
    return 0;
}

bool FormPrincipal::TeclaDeJuego(QKeyEvent* e)
{
    // Plain letters, and Shift for the way back: with Ctrl or Alt the key
    // belongs to someone else (the desktop, the screen reader).
    if (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const bool atras = e->modifiers() & Qt::ShiftModifier;
    const Turno turno(*this);
    switch (e->key()) {
    case TeclaEstado:
        if (atras)
            return false;
        // Said even when it reads as the last time: the player asked.
        Anunciar(EstadoHablado());
        return true;
    case TeclaBocaAbajo: {
        if (NumFichas() == 0) {
            Anunciar(QStringLiteral("Sin cartas"));
            return true;
        }
        // Off the board, the card the board's stop holds is the first candidate.
        int16_t desde = FichaEnFoco();
        if (desde == 0)
            desde = static_cast<int16_t>(std::clamp<int16_t>(fichaFoco, 1, NumFichas()) + (atras ? 1 : -1));
        const int16_t k = BocaAbajoDesde(desde, !atras);
        if (k == 0)
            Anunciar(QStringLiteral("Ninguna boca abajo"));
        else
            EnfocarFicha(k);
        return true;
    }
    case TeclaMesa:
        if (atras)
            return false;
        if (NumFichas() == 0)
            Anunciar(QStringLiteral("Sin cartas"));
        else
            EnfocarFicha(std::clamp<int16_t>(fichaFoco, 1, NumFichas()));
        return true;
    case TeclaSiguiente:
        if (atras)
            return false;
        if (juego.SiguienteVisible())
            LBVoltear_Click();
        else
            Anunciar(QStringLiteral("Nada que voltear"));
        return true;
    default:
        return false;
    }
}

void FormPrincipal::keyPressEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat() && TeclaDeJuego(e))
        return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held Enter is one press, as a held button is one click.
        if (!e->isAutoRepeat())
            PulsarConTecla(focusWidget(), e->modifiers());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        MoverEnMesa(e->key());
        return;
    default:
        Form_KeyDown(e->key());
    }
}

void FormPrincipal::keyReleaseEvent(QKeyEvent* e)
{
    // X repeats a held key as release-press pairs; only the real release
    // ends the highlight.
    if (!e->isAutoRepeat())
        Form_KeyUp(e->key());
}
