// The main window's keyboard walk: the Tab order, moving on the board, and the
// keys a blind player plays with.
#include "window/Teclado.h"

#include "game/reparto.h"
#include "window/FormPrincipal.h"
#include "window/accesibilidad.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

Teclado::Teclado(FormPrincipal& form)
    : f(form)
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
    f.ImMenu[0]->setFocus(Qt::OtherFocusReason);
    // A card reached by a step says both coordinates again once the keys
    // leave the board (Tab, a pause): coming back, the player needs both.
    seguirFoco = QObject::connect(qApp, &QApplication::focusChanged, &f, [this](QWidget* antes, QWidget*) {
        if (fichaBreve != 0 && fichaBreve <= f.NumFichas() && antes == f.ImFicha[fichaBreve]) {
            const int16_t k = fichaBreve;
            fichaBreve = 0;
            f.ImFicha[k]->AvisarNombre();
        }
    });
    anillo = new AnilloFoco(&f);
    // A card's ring goes round its frame, in the gap between cards, and so
    // leaves the frame's colour in sight.
    anillo->Rodear = [this](QWidget* w) {
        for (size_t i = 1; i < f.ImFicha.size(); ++i)
            if (f.ImFicha[i] == w)
                return f.Shficha[i]->geometry().translated(-w->pos());
        return w->rect();
    };
}

std::vector<QWidget*> Teclado::OrdenFoco() const
{
    // Play and Pause share one place: only one of them ever shows. The open
    // editor stands where the count it covers stood. The board is one stop,
    // the card last focused on it.
    std::vector<QWidget*> orden{f.ImMenu[0], f.ImMenu[1], f.ImMenu[2], f.LBVoltear, f.ImUpDown[0], f.ImUpDown[1]};
    if (CajaTexto* editor = f.EditorCreado(); editor && editor->isVisible())
        orden.push_back(editor);
    else
        orden.push_back(f.LBNum);
    orden.insert(orden.end(), {f.LBTempo, f.ImAcercade, f.ImCerrar});
    if (f.NumFichas() > 0)
        orden.push_back(f.ImFicha[std::clamp<int16_t>(fichaFoco, 1, f.NumFichas())]);
    return orden;
}

int16_t Teclado::FichaEnFoco() const
{
    const QWidget* w = f.focusWidget();
    for (int16_t i = 1; i <= f.NumFichas(); ++i)
        if (f.ImFicha[i] == w)
            return i;
    return 0;
}

void Teclado::EnfocarFicha(int16_t i)
{
    const int16_t n = f.NumFichas();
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
        f.ImFicha[i]->AvisarNombre();
    fichaFoco = i;
    f.ImFicha[i]->setFocus(Qt::OtherFocusReason);
    if (antes != 0 && antes != i && antes <= n)
        f.ImFicha[antes]->AvisarNombre();
}

Lugar Teclado::LugarHablado(int16_t i) const
{
    return i == fichaBreve ? breve : LugarDeCarta(f.NumFichas(), i);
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
    if (k < 0 && qobject_cast<Imagen*>(desde) && f.NumFichas() > 0 &&
        std::count(f.ImFicha.begin() + 1, f.ImFicha.end(), desde))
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
    f.setFocus(Qt::OtherFocusReason);
}

void Teclado::PulsarConTecla(QWidget* control, Qt::KeyboardModifiers teclas)
{
    if (!control || !control->isVisible())
        return;
    if (control == f.LBNum) {
        f.LBNum_DblClick();
    } else if (control == f.LBTempo) {
        f.LBTempo_Click();
    } else if (control == f.LBVoltear) {
        f.LBVoltear_Click();
    } else if (auto* im = qobject_cast<Imagen*>(control)) {
        if (im != f.ImFicha[0])
            im->PulsarConTeclado(teclas);
    }
}

bool Teclado::MoverEnMesa(int tecla)
{
    const int16_t actual = FichaEnFoco();
    if (actual == 0)
        return false;
    const int16_t n = f.NumFichas();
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
    const Partida& juego = f.Juego();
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
    const Partida& juego = f.Juego();
    const int n = f.NumFichas();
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
    const Anunciador::Turno turno(f.Anuncios());
    switch (tecla) {
    case TeclaEstado:
        if (atras)
            return false;
        // Said even when it reads as the last time: the player asked.
        f.Anuncios().Anunciar(EstadoHablado());
        return true;
    case TeclaBocaAbajo: {
        if (f.NumFichas() == 0) {
            f.Anuncios().Anunciar(QStringLiteral("Sin cartas"));
            return true;
        }
        // Off the board, the card the board's stop holds is the first candidate.
        int16_t desde = FichaEnFoco();
        if (desde == 0)
            desde = static_cast<int16_t>(std::clamp<int16_t>(fichaFoco, 1, f.NumFichas()) + (atras ? 1 : -1));
        const int16_t k = BocaAbajoDesde(desde, !atras);
        if (k == 0)
            f.Anuncios().Anunciar(QStringLiteral("Ninguna boca abajo"));
        else
            EnfocarFicha(k);
        return true;
    }
    case TeclaMesa:
        if (atras)
            return false;
        if (f.NumFichas() == 0) {
            f.Anuncios().Anunciar(QStringLiteral("Sin cartas"));
        } else if (const int16_t k = FichaEnFoco(); k != 0) {
            // Already on the board: where the card lies, whole, for a player
            // who lost count of the steps.
            const Lugar l = LugarDeCarta(f.NumFichas(), k);
            f.Anuncios().Anunciar(NombreCarta(l.fila, l.columna, 0, false, {}));
        } else {
            EnfocarFicha(std::clamp<int16_t>(fichaFoco, 1, f.NumFichas()));
        }
        return true;
    case TeclaSiguiente:
        if (atras)
            return false;
        if (f.Juego().SiguienteVisible())
            f.LBVoltear_Click();
        else
            f.Anuncios().Anunciar(QStringLiteral("Nada que voltear"));
        return true;
    default:
        return false;
    }
}

void Teclado::SeguirFoco(Estado antes, Estado ahora, QWidget* focoPrevio)
{
    if (antes == ahora)
        return;
    Anunciador& anuncios = f.Anuncios();
    if (ahora == Estado::Pausado) {
        focoAntesDePausa = focoPrevio;
        f.ImMenu[0]->setFocus(Qt::OtherFocusReason);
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
        if (f.NumFichas() > 0)
            EnfocarFicha(1);
        else if (!f.focusWidget() || !f.focusWidget()->isVisible())
            EnfocarSiguiente(f.focusWidget(), true);
        anuncios.Anunciar(FormaDelReparto(f.NumFichas()));
    } else if (ahora == Estado::Terminado) {
        f.ImMenu[2]->setFocus(Qt::OtherFocusReason);
    } else if (ahora == Estado::Detenido) {
        f.ImMenu[0]->setFocus(Qt::OtherFocusReason);
        anuncios.Anunciar(QStringLiteral("Partida detenida"));
    }
}
