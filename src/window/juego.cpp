// FormPrincipal: input handed to the game's model, and the model's events
// turned into pictures, frame colours, captions, visibility and timers.
#include "about/FormAcercade.h"
#include "records/FormRecords.h"
#include "window/FormPrincipal.h"
#include "window/accesible.h"
#include "window/reloj.h"

#include <QCoreApplication>
#include <QWindow>

#include <map>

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

void FormPrincipal::ImFicha_Click(int16_t i)
{
    juego.ClicFicha(i);
}

void FormPrincipal::TmrVoltear_Timer()
{
    juego.TicVoltear();
}

void FormPrincipal::LBVoltear_Click()
{
    juego.PulsarSiguiente();
}

void FormPrincipal::ImMenu_MouseDown(int16_t index, Qt::MouseButton, Qt::KeyboardModifiers teclas)
{
    juego.PulsarMenu(index, (teclas & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0);
}

void FormPrincipal::ElegirNumero(int16_t n)
{
    juego.ElegirNumero(n);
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
    LBTempo->setCaption(TextoReloj(juego.CentesimasJugadas()));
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
        LBTempo->setCaption(TextoReloj(juego.CentesimasJugadas()));
}

void FormPrincipal::Anunciar(const QString& texto)
{
    ::Anunciar(focusWidget() ? focusWidget() : this, texto);
}

void FormPrincipal::Mostrar(const Evento& e)
{
    using T = Evento::Tipo;
    // Both cards of a pair go back in one message.
    if (e.tipo != T::CartaVuelta)
        vueltaAnunciada = false;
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
        break;
    case T::ParejaEncontrada:
        Shficha[e.a]->setBackColor(RojoClaro);
        Shficha[e.b]->setBackColor(RojoClaro);
        Anunciar(QStringLiteral("Pareja encontrada"));
        break;
    case T::CartaVuelta:
        Shficha[e.a]->setBackColor(Blanco);
        PintarFicha(e.a, 0);
        if (!vueltaAnunciada)
            Anunciar(QStringLiteral("Las cartas vuelven boca abajo"));
        vueltaAnunciada = true;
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
        LBTempo->setCaption(TextoReloj(e.centesimas));
        const QString fin = QStringLiteral("Fin de la partida: %1, %2").arg(LBTempo->Caption(), LBVistas->Caption());
        const bool record = EsNuevoRecord();
        if (!record)
            Anunciar(fin);
        if (record) {
            FormRecords& salon = Salon();
            // The hall of fame opens at once: the end is told with its prompt.
            salon.AvisoPrevio = fin;
            salon.EsRecord = true;
            salon.NumRecord = juego.NumeroCartas();
            salon.TiempoRecord = TextoReloj(e.centesimas);
            salon.Mostrar();
            // Back from the hall of fame, the game's one control left.
            if (ImMenu[2]->isVisible())
                ImMenu[2]->setFocus(Qt::OtherFocusReason);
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
    } else if (antes == Estado::Pausado && ahora != Estado::Detenido) {
        // Play resuming a pause: back where the player was.
        QWidget* volver = focoAntesDePausa;
        if (volver && volver->isVisible())
            volver->setFocus(Qt::OtherFocusReason);
        else
            EnfocarFicha(fichaFoco);
    } else if (antes == Estado::Detenido && ahora != Estado::Detenido) {
        // A new deal: the first card, or on with the focus if nothing was
        // laid out.
        if (NumFichas() > 0)
            EnfocarFicha(1);
        else if (!focusWidget() || !focusWidget()->isVisible())
            EnfocarSiguiente(focusWidget(), true);
    } else if (ahora == Estado::Terminado) {
        ImMenu[2]->setFocus(Qt::OtherFocusReason);
    } else if (ahora == Estado::Detenido) {
        ImMenu[0]->setFocus(Qt::OtherFocusReason);
    }
}

void FormPrincipal::ImAcercade_Click()
{
    // Made afresh at every opening and gone when it closes: nothing of it
    // survives between showings.
    FormAcercade acercade(Mano, this);
    acercade.MostrarModal(screen());
}
