// The main window's keyboard walk: the Tab order, moving on the board, and the
// keys a blind player plays with.
#include "window/Teclado.h"

#include "game/reparto.h"
#include "window/ControlesPrincipal.h"
#include "window/textos_hablados.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

Teclado::Teclado(VistaPrincipal& vista)
    : v(vista)
{
}

Teclado::~Teclado()
{
    QObject::disconnect(seguirFoco);
}

void Teclado::Preparar()
{
    // Tab reaches the controls; a click does not move the focus, so mouse
    // play keeps the keys where they were.
    for (QWidget* w : OrdenFoco())
        w->setFocusPolicy(Qt::TabFocus);
    v[Pieza::ImMenuJugar]->setFocus(Qt::OtherFocusReason);
    // A card reached by a step says both coordinates again once the keys
    // leave the board (Tab, a pause): coming back, the player needs both.
    seguirFoco = QObject::connect(qApp, &QApplication::focusChanged, &v.ventana, [this](QWidget* antes, QWidget*) {
        if (fichaBreve != 0 && fichaBreve <= v.NumFichas() && antes == v.fichas[fichaBreve]) {
            const int16_t k = fichaBreve;
            fichaBreve = 0;
            v.fichas[k]->AvisarNombre();
        }
    });
    anillo = new AnilloFoco(&v.ventana);
    // A card's ring goes round its frame, in the gap between cards, and so
    // leaves the frame's colour in sight.
    anillo->Rodear = [this](QWidget* w) {
        for (size_t i = 1; i < v.fichas.size(); ++i)
            if (v.fichas[i] == w)
                return v.marcos[i]->geometry().translated(-w->pos());
        return w->rect();
    };
}

std::vector<QWidget*> Teclado::OrdenFoco() const
{
    // Controls that share a stop stand in for each other, as the open editor
    // does for the count it covers: the topmost that shows takes the stop,
    // and with none showing the one at the bottom.
    int ultima = 0;
    for (const FilaControl& fila : TablaControles)
        ultima = std::max(ultima, fila.paradaTab);
    std::vector<QWidget*> orden;
    for (int parada = 1; parada <= ultima; ++parada) {
        QWidget* elegido = nullptr;
        for (const FilaControl& fila : TablaControles) {
            QWidget* w = v[fila.control];
            if (fila.paradaTab != parada || !w)
                continue;
            elegido = w;
            if (w->isVisible())
                break;
        }
        if (elegido)
            orden.push_back(elegido);
    }
    // The board is one stop, the card last focused on it.
    if (v.NumFichas() > 0)
        orden.push_back(v.fichas[std::clamp<int16_t>(fichaFoco, 1, v.NumFichas())]);
    return orden;
}

int16_t Teclado::FichaEnFoco() const
{
    const QWidget* w = v.ventana.focusWidget();
    for (int16_t i = 1; i <= v.NumFichas(); ++i)
        if (v.fichas[i] == w)
            return i;
    return 0;
}

void Teclado::EnfocarFicha(int16_t i)
{
    const int16_t n = v.NumFichas();
    if (i < 1 || i > n)
        return;
    const int16_t desde = FichaEnFoco();
    if (desde == i)
        return;
    const int16_t antes = fichaBreve;
    fichaBreve = 0;
    if (desde != 0) {
        const Lugar a = LugarDeCarta(n, desde);
        const Lugar b = LugarDeCarta(n, i);
        if (a.fila == b.fila || a.columna == b.columna) {
            fichaBreve = i;
            breve = b;
            (a.fila == b.fila ? breve.fila : breve.columna) = 0;
        }
    }
    // The reader learns the shorter name before the focus arrives, and the
    // card left behind says both again: a reader that keeps names hears
    // neither stale.
    if (fichaBreve != 0)
        v.fichas[i]->AvisarNombre();
    fichaFoco = i;
    v.fichas[i]->setFocus(Qt::OtherFocusReason);
    if (antes != 0 && antes != i && antes <= n)
        v.fichas[antes]->AvisarNombre();
}

Lugar Teclado::LugarHablado(int16_t i) const
{
    return i == fichaBreve ? breve : LugarDeCarta(v.NumFichas(), i);
}

void Teclado::EnfocarSiguiente(QWidget* desde, bool adelante)
{
    const std::vector<QWidget*> orden = OrdenFoco();
    const int n = static_cast<int>(orden.size());
    int k = -1;
    for (int j = 0; j < n; ++j)
        if (orden[j] == desde)
            k = j;
    // A card that is not the board's stop still stands for the board.
    if (k < 0 && qobject_cast<Imagen*>(desde) && v.NumFichas() > 0 &&
        std::count(v.fichas.begin() + 1, v.fichas.end(), desde))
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
    v.ventana.setFocus(Qt::OtherFocusReason);
}

void Teclado::PulsarConTecla(QWidget* control, Qt::KeyboardModifiers teclas)
{
    if (!control || !control->isVisible())
        return;
    // What a press does is the row's action, the one screen readers offer.
    if (auto* lb = qobject_cast<Etiqueta*>(control)) {
        if (lb->AccionAccesible == Accion::DobleClick)
            Q_EMIT lb->DblClick();
        else if (lb->AccionAccesible == Accion::Click)
            Q_EMIT lb->Click();
    } else if (auto* im = qobject_cast<Imagen*>(control)) {
        if (im != v.fichas[0])
            im->PulsarConTeclado(teclas);
    }
}

bool Teclado::MoverEnMesa(int tecla)
{
    const int16_t actual = FichaEnFoco();
    if (actual == 0)
        return false;
    const int16_t n = v.NumFichas();
    int16_t destino = actual;
    switch (tecla) {
    case Qt::Key_Left:
        destino = FichaVecina(n, actual, Rumbo::Izquierda);
        break;
    case Qt::Key_Right:
        destino = FichaVecina(n, actual, Rumbo::Derecha);
        break;
    case Qt::Key_Up:
        destino = FichaVecina(n, actual, Rumbo::Arriba);
        break;
    case Qt::Key_Down:
        destino = FichaVecina(n, actual, Rumbo::Abajo);
        break;
    case Qt::Key_Home:
        destino = 1;
        break;
    case Qt::Key_End:
        destino = n;
        break;
    default:
        return false;
    }
    EnfocarFicha(destino);
    return true;
}

QString Teclado::EstadoHablado() const
{
    const Partida& juego = v.juego;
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

int16_t Teclado::BocaAbajoDesde(int16_t desde, bool adelante) const
{
    const Partida& juego = v.juego;
    const int n = v.NumFichas();
    if (n == 0 || juego.NumFichas() != n)
        return 0;
    for (int paso = 1; paso <= n; ++paso) {
        const int k = ((desde - 1 + (adelante ? paso : -paso)) % n + n) % n + 1;
        if (juego.CartaEn(static_cast<int16_t>(k)).cara == Cara::Abajo)
            return static_cast<int16_t>(k);
    }
    return 0;
}

bool Teclado::TeclaDeJuego(QKeyEvent* e)
{
    // Plain letters, and Shift for the way back: with Ctrl or Alt the key
    // belongs to someone else (the desktop, the screen reader).
    if (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    bool atras = e->modifiers() & Qt::ShiftModifier;
    int tecla = e->key();
    if (tecla == TeclaBocaAbajoAtras && !atras) {
        tecla = TeclaBocaAbajo;
        atras = true;
    }
    const Anunciador::Turno turno(v.anuncios);
    switch (tecla) {
    case TeclaEstado:
        if (atras)
            return false;
        // Said even when it reads as the last time: the player asked.
        v.anuncios.Anunciar(EstadoHablado());
        return true;
    case TeclaBocaAbajo: {
        if (v.NumFichas() == 0) {
            v.anuncios.Anunciar(QStringLiteral("Sin cartas"));
            return true;
        }
        // Off the board, the card the board's stop holds is the first candidate.
        int16_t desde = FichaEnFoco();
        if (desde == 0)
            desde = static_cast<int16_t>(std::clamp<int16_t>(fichaFoco, 1, v.NumFichas()) + (atras ? 1 : -1));
        const int16_t k = BocaAbajoDesde(desde, !atras);
        if (k == 0)
            v.anuncios.Anunciar(QStringLiteral("Ninguna boca abajo"));
        else
            EnfocarFicha(k);
        return true;
    }
    case TeclaMesa:
        if (atras)
            return false;
        if (v.NumFichas() == 0) {
            v.anuncios.Anunciar(QStringLiteral("Sin cartas"));
        } else if (const int16_t k = FichaEnFoco(); k != 0) {
            // Already on the board: where the card lies, whole, for a player
            // who lost count of the steps.
            const Lugar l = LugarDeCarta(v.NumFichas(), k);
            v.anuncios.Anunciar(NombreCarta(l.fila, l.columna, 0, false, {}));
        } else {
            EnfocarFicha(std::clamp<int16_t>(fichaFoco, 1, v.NumFichas()));
        }
        return true;
    case TeclaSiguiente:
        if (atras)
            return false;
        if (v.juego.SiguienteVisible())
            Q_EMIT static_cast<Etiqueta*>(v[Pieza::LBVoltear])->Click();
        else
            v.anuncios.Anunciar(QStringLiteral("Nada que voltear"));
        return true;
    default:
        return false;
    }
}

void Teclado::SeguirFoco(Estado antes, Estado ahora, QWidget* focoPrevio)
{
    if (antes == ahora)
        return;
    Anunciador& anuncios = v.anuncios;
    if (ahora == Estado::Pausado) {
        focoAntesDePausa = focoPrevio;
        v[Pieza::ImMenuJugar]->setFocus(Qt::OtherFocusReason);
        anuncios.Anunciar(QStringLiteral("Pausado"));
    } else if (antes == Estado::Pausado && ahora != Estado::Detenido) {
        // Play resuming a pause: back where the player was.
        QWidget* volver = focoAntesDePausa;
        if (volver && volver->isVisible())
            volver->setFocus(Qt::OtherFocusReason);
        else
            EnfocarFicha(fichaFoco);
        anuncios.Anunciar(QStringLiteral("Reanudada"));
    } else if (antes == Estado::Detenido && ahora != Estado::Detenido) {
        // A new deal: the first card, or on with the focus if nothing was
        // laid out. Its shape is said once, with the first card.
        if (v.NumFichas() > 0)
            EnfocarFicha(1);
        else if (!v.ventana.focusWidget() || !v.ventana.focusWidget()->isVisible())
            EnfocarSiguiente(v.ventana.focusWidget(), true);
        anuncios.Anunciar(FormaDelReparto(v.NumFichas()));
    } else if (ahora == Estado::Terminado) {
        v[Pieza::ImMenuDetener]->setFocus(Qt::OtherFocusReason);
    } else if (ahora == Estado::Detenido) {
        v[Pieza::ImMenuJugar]->setFocus(Qt::OtherFocusReason);
        anuncios.Anunciar(QStringLiteral("Partida detenida"));
    }
}
