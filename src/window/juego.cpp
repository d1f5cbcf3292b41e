// FormPrincipal: input handed to the game's model, and the model's events
// turned into pictures, frame colours, captions, visibility and timers.
#include "about/FormAcercade.h"
#include "records/FormRecords.h"
#include "window/FormPrincipal.h"
#include "window/accesibilidad.h"
#include "platform/accesible.h"
#include "game/reloj.h"

#include <QCoreApplication>
#include <QWindow>

#include <map>
#include <utility>

std::vector<int16_t> GruposDeFotos(const FormFotos& fotos)
{
    // Photos whose catalogue Tags read the same share a group number.
    std::map<QString, int16_t> numeros;
    std::vector<int16_t> grupos;
    for (const Foto& f : fotos.Image1)
        grupos.push_back(numeros.emplace(f.Tag, static_cast<int16_t>(numeros.size())).first->second);
    return grupos;
}

void FormPrincipal::Form_Load()
{
    // A second instance has already ended in main(), before any window.
    NumFotos = Fotos.UltimaFoto();
    juego.ParejasAsociadas = false;
    CargarRecords();
    juego.Observar([this](const Evento& e) { Mostrar(e); });
    Sincronizar();
}

FormPrincipal::Turno::Turno(FormPrincipal& f)
    : form(f)
{
    if (form.turnos++ == 0) {
        form.focoAlEmpezar = form.focusWidget();
        ++ControlAccesible::NombresCallados;
    }
}

FormPrincipal::Turno::~Turno()
{
    if (--form.turnos == 0) {
        --ControlAccesible::NombresCallados;
        form.DecirPendientes();
    }
}

QString FormPrincipal::TomarPendientes()
{
    const QString texto = pendientes.join(QStringLiteral(". "));
    pendientes.clear();
    return texto;
}

void FormPrincipal::DecirPendientes()
{
    if (pendientes.isEmpty())
        return;
    QWidget* foco = focusWidget() ? focusWidget() : this;
    // A control that has just taken the focus is read with its message; told
    // as a change as well, the message would be heard twice.
    if (foco != focoAlEmpezar)
        PrepararAnuncio(foco, TomarPendientes());
    else
        ::Anunciar(foco, TomarPendientes());
}

QString FormPrincipal::PorQueIgnorada(int16_t i) const
{
    if (juego.Detenido() || i < 1 || i > juego.NumFichas())
        return {};
    if (juego.Pausado())
        return QStringLiteral("En pausa");
    if (juego.VolteoArmado())
        return QStringLiteral("Espera");
    if (juego.CartaEn(i).cara == Cara::Encontrada)
        return QStringLiteral("Ya emparejada");
    if (i == juego.FichaAnterior() && juego.CartaEn(i).cara == Cara::Arriba)
        return QStringLiteral("Ya descubierta");
    return {};
}

void FormPrincipal::ImFicha_Click(int16_t i)
{
    const Turno turno(*this);
    if (const QString porQue = PorQueIgnorada(i); !porQue.isEmpty())
        Anunciar(porQue);
    juego.ClicFicha(i);
}

void FormPrincipal::TmrVoltear_Timer()
{
    const Turno turno(*this);
    juego.TicVoltear();
}

void FormPrincipal::LBVoltear_Click()
{
    const Turno turno(*this);
    const bool desdeSiguiente = LBVoltear->hasFocus();
    juego.PulsarSiguiente();
    // Pressed from its own label, which now hides: back to the card the
    // player left for it.
    if (desdeSiguiente && NumFichas() > 0)
        EnfocarFicha(fichaFoco);
}

void FormPrincipal::ImMenu_MouseDown(int16_t index, Qt::MouseButton, Qt::KeyboardModifiers teclas)
{
    const Turno turno(*this);
    juego.PulsarMenu(index, (teclas & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0);
    // The mode is chosen after the deal or the resume it comes with.
    if (index == 0 && juego.VolteoManual())
        Anunciar(QStringLiteral("Vuelta manual"));
}

void FormPrincipal::ElegirNumero(int16_t n)
{
    juego.ElegirNumero(n);
    // Picked in the hall of fame, which closes now: said once the keys are
    // back in the game.
    if (salon && salon->isVisible())
        numeroDelSalon = n;
}

void FormPrincipal::ConfirmarNumeroDelSalon()
{
    if (numeroDelSalon == 0)
        return;
    PrepararAnuncio(focusWidget() ? focusWidget() : this, QStringLiteral("Elegidas %1 cartas").arg(numeroDelSalon));
    numeroDelSalon = 0;
}

void FormPrincipal::ImCerrar_Click()
{
    // Closing the window saves the hall of fame.
    close();
    QCoreApplication::exit(0);
}

void FormPrincipal::TmrTempo_Timer()
{
    // The label shows the time played as the model reads it from its clock:
    // a late or lost timer event only delays the next redraw.
    LBTempo->setCaption(QString::fromStdString(TextoReloj(juego.CentesimasJugadas())));
}

bool FormPrincipal::VentanaExpuesta() const
{
    // A window just shown counts as seen until the platform says otherwise:
    // its first expose event follows the showing by a moment.
    return isVisible() && !sinExponer;
}

void FormPrincipal::SeguirReloj()
{
    const bool marcha = juego.RelojEnMarcha() && VentanaExpuesta();
    if (marcha == TmrTempo->isActive())
        return;
    if (!marcha) {
        TmrTempo->stop();
        return;
    }
    // Shown again after a while away: the time played meanwhile at once,
    // not one interval later.
    TmrTempo_Timer();
    TmrTempo->start();
}

void FormPrincipal::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The platform window exists from the first showing on (and is made
    // anew if the window is recreated); whether it can be seen is told to
    // it alone, by expose events.
    if (QWindow* ventana = windowHandle(); ventana && ventana != ventanaObservada) {
        ventana->installEventFilter(this);
        ventanaObservada = ventana;
        sinExponer = false;
    }
    SeguirReloj();
}

void FormPrincipal::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    SeguirReloj();
}

bool FormPrincipal::eventFilter(QObject* objeto, QEvent* e)
{
    // Minimised, unmapped, hidden or no longer drawn for by the compositor:
    // each comes as an expose event, and isExposed() already tells which.
    if (objeto == windowHandle() && e->type() == QEvent::Expose) {
        sinExponer = !windowHandle()->isExposed();
        SeguirReloj();
    }
    return QWidget::eventFilter(objeto, e);
}

void FormPrincipal::Sincronizar()
{
    const Visibles v = juego.VisiblesAhora();
    ImMenu[0]->setVisible(v.jugar);
    ImMenu[1]->setVisible(v.pausar);
    ImMenu[2]->setVisible(v.detener);
    LBPausado->setVisible(v.pausado);
    ImUpDown[0]->setVisible(v.flechas);
    ImUpDown[1]->setVisible(v.flechas);
    ImAcercade->setVisible(v.acercade);
    LBVoltear->setVisible(juego.SiguienteVisible());
    // Timers only follow the model; one already running keeps its phase.
    SeguirReloj();
    if (juego.VolteoArmado() != TmrVoltear->isActive()) {
        if (juego.VolteoArmado())
            TmrVoltear->start();
        else
            TmrVoltear->stop();
    }
    // A stopped clock shows the exact time it stopped at.
    if (!juego.RelojEnMarcha())
        LBTempo->setCaption(QString::fromStdString(TextoReloj(juego.CentesimasJugadas())));
}

void FormPrincipal::Anunciar(const QString& texto)
{
    if (turnos == 0) {
        ::Anunciar(focusWidget() ? focusWidget() : this, texto);
        return;
    }
    // Both cards of a pair turn back in one message.
    if (!pendientes.contains(texto))
        pendientes.append(texto);
}

void FormPrincipal::Mostrar(const Evento& e)
{
    using T = Evento::Tipo;
    switch (e.tipo) {
    case T::Repartidas:
        Repartir(e.a);
        break;
    case T::Quitadas:
        QuitarFichas();
        break;
    case T::CartaLevantada:
        Shficha[e.a]->setBackColor(AzulClaro);
        PintarFicha(e.a, juego.CartaEn(e.a).foto);
        // The player knows where the card lies: the photo is the news.
        Anunciar(CaraHablada(juego.CartaEn(e.a).foto, Fotos.Descripcion(juego.CartaEn(e.a).foto)));
        break;
    case T::ParejaEncontrada:
        Shficha[e.a]->setBackColor(RojoClaro);
        Shficha[e.b]->setBackColor(RojoClaro);
        // The photo was heard with the first card: the pair is the news.
        pendientes.removeAll(CaraHablada(juego.CartaEn(e.a).foto, Fotos.Descripcion(juego.CartaEn(e.a).foto)));
        Anunciar(QStringLiteral("Pareja"));
        break;
    case T::CartaVuelta:
        Shficha[e.a]->setBackColor(Blanco);
        PintarFicha(e.a, 0);
        Anunciar(QStringLiteral("Boca abajo"));
        break;
    case T::VistasCambiadas:
        LBVistas->setCaption(QStringLiteral("Vistas = ") + QString::number(e.a));
        break;
    case T::NumeroCambiado:
        LBNum->setCaption(QString::number(e.a));
        // An arrow pressed from the keyboard keeps the focus: the new count
        // is said, as a sighted player sees it change beside the arrow.
        if (focusWidget() == ImUpDown[0] || focusWidget() == ImUpDown[1])
            Anunciar(QStringLiteral("Número de cartas: %1").arg(e.a));
        break;
    case T::ParejaEnEspera:
        Sincronizar();
        if (juego.SiguienteVisible())
            Anunciar(QStringLiteral("Pulsa siguiente, tecla %1").arg(QLatin1Char(TeclaSiguiente)));
        break;
    case T::EsperaTerminada:
        Sincronizar();
        break;
    case T::EstadoCambiado: {
        const QPointer<QWidget> foco = focusWidget();
        Sincronizar();
        const Estado ahora = juego.EstadoActual();
        SeguirFoco(estadoPrevio, ahora, foco);
        estadoPrevio = ahora;
        break;
    }
    case T::Terminada:
        Sincronizar();
        // The end says that the last pair was found.
        pendientes.removeAll(QStringLiteral("Pareja"));
        LBTempo->setCaption(QString::fromStdString(TextoReloj(e.centesimas)));
        const QString fin =
            QStringLiteral("Fin de la partida: %1, Vistas %2").arg(TiempoHablado(e.centesimas, true)).arg(juego.Vistas());
        if (!EsNuevoRecord()) {
            Anunciar(fin);
        } else {
            pendientes.append(fin);
            FormRecords& salon = Salon();
            // The hall of fame opens at once: the end is told with its
            // prompt, and names are said there as they change.
            salon.AvisoPrevio = TomarPendientes();
            const int callados = std::exchange(ControlAccesible::NombresCallados, 0);
            salon.EsRecord = true;
            salon.NumRecord = juego.NumeroCartas();
            salon.TiempoRecord = QString::fromStdString(TextoReloj(e.centesimas));
            salon.Mostrar();
            ControlAccesible::NombresCallados = callados;
            // Back from the hall of fame, the game's one control left.
            if (ImMenu[2]->isVisible())
                ImMenu[2]->setFocus(Qt::OtherFocusReason);
            ConfirmarNumeroDelSalon();
        }
        break;
    }
}

void FormPrincipal::SeguirFoco(Estado antes, Estado ahora, QWidget* focoPrevio)
{
    if (antes == ahora)
        return;
    if (ahora == Estado::Pausado) {
        focoAntesDePausa = focoPrevio;
        ImMenu[0]->setFocus(Qt::OtherFocusReason);
        Anunciar(QStringLiteral("Pausado"));
    } else if (antes == Estado::Pausado && ahora != Estado::Detenido) {
        // Play resuming a pause: back where the player was.
        QWidget* volver = focoAntesDePausa;
        if (volver && volver->isVisible())
            volver->setFocus(Qt::OtherFocusReason);
        else
            EnfocarFicha(fichaFoco);
        Anunciar(QStringLiteral("Reanudada"));
    } else if (antes == Estado::Detenido && ahora != Estado::Detenido) {
        // A new deal: the first card, or on with the focus if nothing was
        // laid out. Its shape is said once, with the first card.
        if (NumFichas() > 0)
            EnfocarFicha(1);
        else if (!focusWidget() || !focusWidget()->isVisible())
            EnfocarSiguiente(focusWidget(), true);
        Anunciar(FormaDelReparto(NumFichas()));
    } else if (ahora == Estado::Terminado) {
        ImMenu[2]->setFocus(Qt::OtherFocusReason);
    } else if (ahora == Estado::Detenido) {
        ImMenu[0]->setFocus(Qt::OtherFocusReason);
        Anunciar(QStringLiteral("Partida detenida"));
    }
}

void FormPrincipal::ImAcercade_Click()
{
    // Made afresh at every opening and gone when it closes: nothing of it
    // survives between showings.
    FormAcercade acercade(Mano, this);
    acercade.MostrarModal(screen());
}
