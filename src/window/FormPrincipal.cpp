// The main window: its controls and their handlers, the board, the clock, the
// hall of fame it opens and what it shows of the model.
#include "window/FormPrincipal.h"

#include "about/FormAcercade.h"
#include "game/reloj.h"
#include "game/reparto.h"
#include "game/pasos_numero.h"
#include "pictures/GruposDeFotos.h"
#include "pictures/modImagen.h"
#include "platform/interfaz_accesible.h"
#include "records/FormRecords.h"
#include "window/FichasAccesibles.h"
#include "window/editor_numero.h"
#include "window/textos_hablados.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QTimer* NuevoTimer(QObject* padre, int intervalo)
{
    auto* t = new QTimer(padre);
    t->setInterval(intervalo);
    return t;
}

} // namespace

FormPrincipal::FormPrincipal(const FormFotos& fotos, QWidget* padre, GanchosDisco ganchos)
    : QWidget(padre)
    , Mano(CursorMano())
    , Fotos(fotos)
    // The writer tells how a save went from its own thread; the window
    // hears it on its own, if it is still there.
    , fama(RutaArchivoRecords(), fotos.UltimaFoto(), std::move(ganchos),
           // The store calls no callback once it has gone, and the window
           // drops what it has posted as it goes.
           [this](const Guardado& g) {
               QMetaObject::invokeMethod(
                   this,
                   [this, bien = g.conservado] {
                       RecordSinGuardar = !bien;
                       if (salon)
                           salon->MostrarGuardado(bien);
                   },
                   Qt::QueuedConnection);
           })
    , juego(GruposDeFotos(fotos))
{
    // Before anything asks for the window's interface, which is then kept.
    InstalarInterfacesAccesibles();
    ReavisarAlEncenderse(this);
    setWindowTitle(QStringLiteral("Tolvin"));
    setWindowFlag(Qt::FramelessWindowHint);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::black);
    setPalette(paleta);
    setAutoFillBackground(true);
    // The window never takes the focus from a control: a click on the
    // black ground would otherwise lose the player's place. Keys still reach
    // it from the focused control, or directly when nothing has focus.
    setFocusPolicy(Qt::NoFocus);
    // The size it was drawn at; showing it maximized replaces it.
    resize(APixeles(Disposicion::Form).size());

    CrearControles();
    ApilarControles();
    ConectarEventos();
    LBNum->installEventFilter(this);
    teclado.Preparar();
    TmrComprobar = new QTimer(this);
    TmrComprobar->setSingleShot(true);
    TmrComprobar->setInterval(EsperaComprobacion);
    connect(TmrComprobar, &QTimer::timeout, this, &FormPrincipal::TmrComprobar_Timer);
    Form_Load();
}

void FormPrincipal::CrearControles()
{
    tmrFlechas = NuevoTimer(this, 500);

    // The time is read from the model's clock at each event, so a coarse
    // timer, which the system may fire a little early or late together with
    // other wake-ups, loses nothing.
    TmrTempo = NuevoTimer(this, IntervaloReloj);
    TmrTempo->setTimerType(Qt::CoarseTimer);
    TmrVoltear = NuevoTimer(this, 1000);
    TmrEspacio = NuevoTimer(this, EsperaSoltarEspacio);
    TmrEspacio->setSingleShot(true);

    // The editor is made when first needed (TB()); the strip is made before
    // the controls inside it.
    for (const FilaControl& fila : TablaControles)
        if (fila.control != Pieza::TB)
            controles[static_cast<size_t>(fila.control)] =
                CrearControl(fila, fila.enMarcador ? ControlDe(Pieza::FrScore) : this, Mano);
    FrScore = static_cast<Marco*>(ControlDe(Pieza::FrScore));
    ImUpDown = {static_cast<Imagen*>(ControlDe(Pieza::ImUpDownArriba)),
                static_cast<Imagen*>(ControlDe(Pieza::ImUpDownAbajo))};
    LBNumTit = static_cast<Etiqueta*>(ControlDe(Pieza::LBNumTit));
    LBNum = static_cast<Etiqueta*>(ControlDe(Pieza::LBNum));
    LBTempo = static_cast<Etiqueta*>(ControlDe(Pieza::LBTempo));
    LBVistas = static_cast<Etiqueta*>(ControlDe(Pieza::LBVistas));
    LBVoltear = static_cast<Etiqueta*>(ControlDe(Pieza::LBVoltear));
    ImAcercade = static_cast<Imagen*>(ControlDe(Pieza::ImAcercade));
    LBPausado = static_cast<Etiqueta*>(ControlDe(Pieza::LBPausado));
    ImMenu = {static_cast<Imagen*>(ControlDe(Pieza::ImMenuJugar)), static_cast<Imagen*>(ControlDe(Pieza::ImMenuPausar)),
              static_cast<Imagen*>(ControlDe(Pieza::ImMenuDetener))};
    ImFicha = {static_cast<Imagen*>(ControlDe(Pieza::ImFicha0))};
    Shficha = {static_cast<Forma*>(ControlDe(Pieza::Shficha0))};
    ImCerrar = static_cast<Imagen*>(ControlDe(Pieza::ImCerrar));

    // A quick double click on an arrow is two steps, as a player counting
    // presses expects.
    for (Imagen* flecha : ImUpDown)
        flecha->CadaPulsacionCuenta = true;
    // A screen reader on the clock hears it every ten seconds at most (the
    // state key says it at once); the name it asks for is the exact time.
    LBTempo->AvisoMinimo = 10000;
    LBTempo->setBackColor(Negro);
}

void FormPrincipal::ApilarControles()
{
    // Raised from the bottom of the stack up. The text box and the score
    // strip are windows of their own in the original toolkit and so always
    // lie above the pictures and labels drawn on the form: their rows come
    // first.
    for (auto fila = TablaControles.rbegin(); fila != TablaControles.rend(); ++fila)
        if (QWidget* w = controles[static_cast<size_t>(fila->control)])
            w->raise();
}

CajaTexto* FormPrincipal::TB()
{
    if (editor)
        return editor;
    // Made empty: the design's "100" is never seen, as the box is cleared
    // whenever it opens, and clearing it the first time would tell screen
    // readers of a changed text and caret ahead of its focus, which they
    // then take for the arrival and read nothing more. Building the box
    // tells them of its caret too: it is built as the keys reach the count
    // (eventFilter), before Enter can open it.
    FilaControl fila = FilaDe(Pieza::TB);
    fila.texto = nullptr;
    editor = static_cast<CajaTexto*>(CrearControl(fila, this, Mano));
    controles[static_cast<size_t>(Pieza::TB)] = editor;
    editor->setMaxLength(3);
    editor->setFrame(false);
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, ColorDesdeBGR(AzulClaro, p));
    editor->setPalette(p);
    editor->raise();
    editor->KeyPress = [this](int& codigo) { TB_KeyPress(codigo); };
    return editor;
}

void FormPrincipal::ConectarEventos()
{
    for (int16_t i : {MenuJugar, MenuPausar, MenuDetener})
        connect(ImMenu[i], &Imagen::MouseDown, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers m) { ImMenu_MouseDown(i, b, m); });
    connect(ImCerrar, &Imagen::Click, this, &FormPrincipal::ImCerrar_Click);
    connect(ImAcercade, &Imagen::Click, this, &FormPrincipal::ImAcercade_Click);
    connect(LBVoltear, &Etiqueta::Click, this, &FormPrincipal::LBVoltear_Click);
    connect(TmrVoltear, &QTimer::timeout, this, &FormPrincipal::TmrVoltear_Timer);
    connect(TmrTempo, &QTimer::timeout, this, &FormPrincipal::TmrTempo_Timer);
    connect(tmrFlechas, &QTimer::timeout, this, &FormPrincipal::tmrFlechas_Timer);
    connect(TmrEspacio, &QTimer::timeout, this, &FormPrincipal::TmrEspacio_Timer);
    for (int16_t i : {FlechaSube, FlechaBaja}) {
        connect(ImUpDown[i], &Imagen::Click, this, [this, i] { ImUpDown_Click(i); });
        connect(ImUpDown[i], &Imagen::MouseDown, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers) { ImUpDown_MouseDown(i, b); });
        connect(ImUpDown[i], &Imagen::MouseUp, this, [this, i](Qt::MouseButton) { ImUpDown_MouseUp(i); });
    }
    connect(LBNum, &Etiqueta::DblClick, this, &FormPrincipal::LBNum_DblClick);
    connect(LBTempo, &Etiqueta::Click, this, &FormPrincipal::LBTempo_Click);
}

void FormPrincipal::Form_Resize()
{
    const float ancho = static_cast<float>(width()) * TwipsPorPixel;
    ImCerrar->setLeft(ancho - ImCerrar->Width() - Disposicion::MargenCerrar);
    ImAcercade->setLeft(ImCerrar->Left() - ImAcercade->Width() - Disposicion::HuecoAcercade);
    FrScore->setLeft(ImAcercade->Left() - FrScore->Width() - Disposicion::HuecoScore);
    FrScore->show();
}

void FormPrincipal::MostrarMaximizada()
{
    // Without a window manager nothing honours the maximized state, so the
    // window is also given the whole screen itself.
    if (QScreen* pantalla = screen())
        setGeometry(pantalla->availableGeometry());
    showMaximized();
    activateWindow();
    (focusWidget() ? focusWidget() : this)->setFocus(Qt::ActiveWindowFocusReason);
    // Decoding the icon's four sizes takes longer than building every
    // control; the window shows first and gets its icon a moment later.
    QTimer::singleShot(0, this, [this] {
        QStringList dibujos;
        for (int lado : {16, 32, 48, 256})
            dibujos << QStringLiteral(":/iconos/tolvin%1.tir").arg(lado);
        setWindowIcon(IconoSinCopias(dibujos));
    });
}

void FormPrincipal::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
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
    const Anunciador::Turno turno(anuncios);
    if (const QString porQue = PorQueIgnorada(i); !porQue.isEmpty())
        Anunciar(porQue);
    juego.ClicFicha(i);
}

void FormPrincipal::TmrVoltear_Timer()
{
    const Anunciador::Turno turno(anuncios);
    juego.TicVoltear();
}

void FormPrincipal::LBVoltear_Click()
{
    const Anunciador::Turno turno(anuncios);
    const bool desdeSiguiente = LBVoltear->hasFocus();
    juego.PulsarSiguiente();
    // Pressed from its own label, which now hides: back to the card the
    // player left for it.
    if (desdeSiguiente && NumFichas() > 0)
        teclado.EnfocarFicha(teclado.FichaDeLaMesa());
}

void FormPrincipal::ImMenu_MouseDown(int16_t index, Qt::MouseButton, Qt::KeyboardModifiers teclas)
{
    const Anunciador::Turno turno(anuncios);
    // Stop waits for the record check of the game it clears.
    if (index == 2)
        AcabarComprobacion(false);
    juego.PulsarMenu(index, (teclas & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0);
    // The mode is chosen after the deal or the resume it comes with.
    if (index == MenuJugar && juego.VolteoManual())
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
    if (objeto == LBNum && e->type() == QEvent::FocusIn && !editor)
        QTimer::singleShot(0, this, [this] { TB(); });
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
    // The rows say what shows in each state; the editor shows and hides
    // with its own toggle, and the strip with the first layout.
    for (const FilaControl& fila : TablaControles) {
        QWidget* w = controles[static_cast<size_t>(fila.control)];
        if (fila.muestra == Cuando::SegunEstado || fila.muestra == Cuando::ConSiguiente)
            w->setVisible(Mostrado(fila, juego.EstadoActual(), juego.EditorAbierto(), juego.SiguienteVisible()));
        if (fila.descripcionEnPausa)
            dynamic_cast<ControlAccesible&>(*w).Descripcion = DescripcionEn(fila, juego.EstadoActual());
    }
    siguienteMostrado = juego.SiguienteVisible();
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

void FormPrincipal::Mostrar(const Evento& e)
{
    // A release still waiting to be confirmed came first: a card turned up
    // just after Space was let go keeps its light-blue frame.
    if (TmrEspacio->isActive())
        Form_KeyUp(Qt::Key_Space);
    std::visit(Segun{
                   [this](const Repartidas& r) { Repartir(r.cartas); },
                   [this](const Quitadas&) { QuitarFichas(); },
                   [this](const CartaLevantada& c) {
                       const int16_t foto = juego.CartaEn(c.carta).foto;
                       Shficha[c.carta]->setBackColor(AzulClaro);
                       PintarFicha(c.carta, foto);
                       // The player knows where the card lies: the photo is the news.
                       Anunciar(CaraHablada(foto, Fotos.Descripcion(foto)));
                   },
                   [this](const ParejaEncontrada& p) {
                       Shficha[p.segunda]->setBackColor(RojoClaro);
                       Shficha[p.primera]->setBackColor(RojoClaro);
                       // The photo was heard with the card that completed the
                       // pair: the pair is the news.
                       const int16_t foto = juego.CartaEn(p.segunda).foto;
                       anuncios.Olvidar(CaraHablada(foto, Fotos.Descripcion(foto)));
                       Anunciar(QStringLiteral("Pareja"));
                   },
                   [this](const CartaVuelta& c) {
                       Shficha[c.carta]->setBackColor(Blanco);
                       PintarFicha(c.carta, 0);
                       Anunciar(QStringLiteral("Boca abajo"));
                   },
                   [this](const VistasCambiadas& v) {
                       LBVistas->setCaption(QStringLiteral("Vistas = ") + QString::number(v.vistas));
                   },
                   [this](const NumeroCambiado& n) {
                       LBNum->setCaption(QString::number(n.cartas));
                       // An arrow pressed from the keyboard keeps the focus: the new count
                       // is said, as a sighted player sees it change beside the arrow.
                       if (focusWidget() == ImUpDown[FlechaSube] || focusWidget() == ImUpDown[FlechaBaja])
                           Anunciar(QStringLiteral("Número de cartas: %1").arg(n.cartas));
                   },
                   [this](const ParejaEnEspera& p) {
                       // The card that failed says so with its photo: the
                       // player knows at once, not by the pair's silence.
                       const int16_t foto = juego.CartaEn(p.segunda).foto;
                       const QString cara = CaraHablada(foto, Fotos.Descripcion(foto));
                       anuncios.Cambiar(cara, cara + QStringLiteral(" distinta"));
                       // How to turn the pair back is said as "siguiente"
                       // appears; a failed pair that takes the place of one
                       // still waiting leaves it where it was.
                       const bool yaEsperaba = siguienteMostrado;
                       Sincronizar();
                       if (juego.SiguienteVisible() && !yaEsperaba)
                           Anunciar(QStringLiteral("Pulsa siguiente, tecla %1").arg(QLatin1Char(TeclaSiguiente)));
                   },
                   [this](const EsperaTerminada&) { Sincronizar(); },
                   [this](const EstadoCambiado&) {
                       const QPointer<QWidget> foco = focusWidget();
                       Sincronizar();
                       const Estado ahora = juego.EstadoActual();
                       teclado.SeguirFoco(estadoPrevio, ahora, foco);
                       estadoPrevio = ahora;
                   },
                   [this](const Terminada& t) { Terminar(t); },
               },
               e);
}

void FormPrincipal::Terminar(const Terminada& t)
{
    Sincronizar();
    // The end says that the last pair was found.
    anuncios.Olvidar(QStringLiteral("Pareja"));
    const QString reloj = QString::fromStdString(TextoReloj(t.centesimas));
    LBTempo->setCaption(reloj);
    const QString fin =
        QStringLiteral("Fin de la partida: %1, Vistas %2").arg(TiempoHablado(t.centesimas, true)).arg(t.vistas);
    // The disk may be slow: the window asks and goes on drawing, and the
    // answer, or the deadline, decides.
    auto respuesta = std::make_shared<std::optional<SalonDeLaFama::Respuesta>>();
    comprobacion = {true, comprobacion.numero + 1, juego.NumeroCartas(), t.centesimas, reloj, fin, false, respuesta};
    // No record by the table in memory: the end is told with the last pair,
    // as the player sees it.
    if (!EsNuevoRecord()) {
        comprobacion.dicho = true;
        Anunciar(fin);
    }
    fama.Comprobar(comprobacion.cartas, t.centesimas,
                   [this, respuesta, numero = comprobacion.numero](SalonDeLaFama::Respuesta r) {
                       *respuesta = r;
                       QMetaObject::invokeMethod(
                           this, [this, numero, r] { ResponderRecord(numero, r); }, Qt::QueuedConnection);
                   });
    TmrComprobar->start();
}

void FormPrincipal::ResponderRecord(unsigned numero, const SalonDeLaFama::Respuesta& r)
{
    // Past the deadline, or for a game already decided: dropped.
    if (!comprobacion.activa || numero != comprobacion.numero)
        return;
    if (r.vigente)
        fama.Records = *r.vigente;
    DecidirRecord(r.record, false);
}

void FormPrincipal::TmrComprobar_Timer()
{
    if (comprobacion.activa)
        DecidirRecord(EsNuevoRecord(), false);
}

void FormPrincipal::AcabarComprobacion(bool cerrando)
{
    if (!comprobacion.activa)
        return;
    // The answer is read only once the writer is known to have given it.
    if (fama.Esperar(EsperaGuardado + 3000) && *comprobacion.respuesta) {
        const SalonDeLaFama::Respuesta r = **comprobacion.respuesta;
        if (r.vigente)
            fama.Records = *r.vigente;
        DecidirRecord(r.record, cerrando);
    } else {
        DecidirRecord(EsNuevoRecord(), cerrando);
    }
}

void FormPrincipal::DecidirRecord(bool record, bool cerrando)
{
    comprobacion.activa = false;
    TmrComprobar->stop();
    if (!record) {
        if (!comprobacion.dicho)
            Anunciar(comprobacion.fin);
        return;
    }
    if (cerrando) {
        fama.AnotarRecord({Anonimo, comprobacion.cartas, comprobacion.reloj});
        return;
    }
    // The hall of fame tells the end as it opens: said before, it would be
    // cut, and said after, it would come after the prompt.
    const QString aviso = anuncios.TomarPendientes();
    // The hall of fame is a modal window with an event loop of its own: it
    // opens once whatever called here has returned.
    QTimer::singleShot(0, this, [this, reloj = comprobacion.reloj, aviso] { AbrirSalonDelRecord(reloj, aviso); });
}

void FormPrincipal::AbrirSalonDelRecord(const QString& reloj, const QString& aviso)
{
    FormRecords& salon = Salon();
    salon.AvisoPrevio = aviso;
    // Names are said there as they change.
    const int callados = std::exchange(ControlAccesible::NombresCallados, 0);
    salon.EsRecord = true;
    salon.NumRecord = juego.NumeroCartas();
    salon.TiempoRecord = reloj;
    salon.Mostrar();
    ControlAccesible::NombresCallados = callados;
    // Back from the hall of fame, the game's one control left.
    if (ImMenu[MenuDetener]->isVisible())
        ImMenu[MenuDetener]->setFocus(Qt::OtherFocusReason);
    // A record dropped by mistake is no surprise later.
    if (salon.RecordDescartado)
        PrepararAnuncio(focusWidget() ? focusWidget() : this, QStringLiteral("Récord descartado"));
    ConfirmarNumeroDelSalon();
}

void FormPrincipal::ImAcercade_Click()
{
    // Made afresh at every opening and gone when it closes: nothing of it
    // survives between showings.
    FormAcercade acercade(Mano, this);
    acercade.MostrarModal(screen());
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
        PrepararFichaAccesible(vista, teclado, k);
        marco->show();
        ficha->show();
    }
}

void FormPrincipal::QuitarFichas()
{
    // A focused card would hand the focus on card by card as each goes.
    if (teclado.FichaEnFoco() != 0)
        ImMenu[MenuDetener]->setFocus(Qt::OtherFocusReason);
    teclado.OlvidarMesa();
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
        NombrarFicha(vista, teclado, index);
        ficha->setPicture(dorso);
        return;
    }
    QImage cara = AjustarImagen(Fotos.Image1[photo].Picture(), tamano);
    cara.setDevicePixelRatio(escala);
    // Named first: setting the picture tells screen readers to read it again.
    NombrarFicha(vista, teclado, index);
    ficha->setPicture(cara);
}

void FormPrincipal::CargarRecords()
{
    fama.CargarRecords();
}

void FormPrincipal::GuardarRecords()
{
    fama.GuardarRecords();
}

void FormPrincipal::GuardarAlTerminar()
{
    AcabarComprobacion(true);
    // A name still in its box is kept as if Enter had been pressed, which
    // saves.
    if (!salon || !salon->ConfirmarNombreAbierto())
        GuardarRecords();
    // The game is ending: this one save is waited for, within bounds.
    fama.Esperar(EsperaGuardado + 3000);
}

bool FormPrincipal::EsNuevoRecord()
{
    return fama.EsNuevoRecord(juego.NumeroCartas(), juego.CentesimasJugadas());
}

FormRecords& FormPrincipal::Salon()
{
    if (!salon)
        salon = new FormRecords(this, {&fama, Mano, NumFotos, [this] { GuardarRecords(); },
                                       [this] { return RecordSinGuardar; },
                                       [this](int16_t n) { ElegirNumero(n); }});
    return *salon;
}

void FormPrincipal::LBTempo_Click()
{
    FormRecords& ventana = Salon();
    ventana.EsRecord = false;
    if (juego.Detenido() && !juego.Pausado()) {
        ventana.Mostrar();
        ConfirmarNumeroDelSalon();
    } else {
        Anunciar(QStringLiteral("Partida en curso"));
    }
}

void FormPrincipal::closeEvent(QCloseEvent* e)
{
    // The close icon and the window manager both end here.
    GuardarAlTerminar();
    QWidget::closeEvent(e);
}

void FormPrincipal::ImUpDown_Click(int16_t index)
{
    const int16_t d = index == FlechaSube ? 1 : -1;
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
    if (codigo == CodigoEscape) {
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
    if (tecla == Qt::Key_Space) {
        // A release waiting to be confirmed was half of a repeat.
        TmrEspacio->stop();
        espacioAbajo = true;
        PintarMarcosLibres(Amarillo);
    }
}

void FormPrincipal::Form_KeyUp(int tecla)
{
    if (tecla == Qt::Key_Space) {
        TmrEspacio->stop();
        espacioAbajo = false;
        PintarMarcosLibres(Blanco);
    }
}

void FormPrincipal::TmrEspacio_Timer()
{
    Form_KeyUp(Qt::Key_Space);
}

void FormPrincipal::changeEvent(QEvent* e)
{
    // A window that loses the keyboard never hears Space go up: the release
    // goes to the window that has it. Losing it ends the highlight, as the
    // release would, and a release still waiting is taken at once.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && espacioAbajo)
        Form_KeyUp(Qt::Key_Space);
    QWidget::changeEvent(e);
}

bool FormPrincipal::focusNextPrevChild(bool next)
{
    // Tab, Shift+Tab, and a control hidden while it had focus, which hands
    // it to the next one.
    teclado.EnfocarSiguiente(focusWidget(), next);
    return true;
}

void FormPrincipal::keyPressEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat() && teclado.TeclaDeJuego(e))
        return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held Enter is one press, as a held button is one click.
        if (!e->isAutoRepeat())
            teclado.PulsarConTecla(focusWidget(), e->modifiers());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        teclado.MoverEnMesa(e->key());
        return;
    default:
        Form_KeyDown(e->key());
    }
}

void FormPrincipal::keyReleaseEvent(QKeyEvent* e)
{
    // Only the real release ends the highlight: one Qt marks as a repeat
    // is not, and any other waits for the press that would make it one.
    if (!e->isAutoRepeat() && e->key() == Qt::Key_Space)
        TmrEspacio->start();
}
