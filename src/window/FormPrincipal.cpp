// FormPrincipal: its controls, their stacking and events, and the layout rule.
#include "window/FormPrincipal.h"

#include "platform/accesible.h"
#include "window/disposicion.h"

#include <QIcon>
#include <QKeyEvent>
#include <QScreen>


namespace {

Imagen* NuevaImagen(QWidget* padre, RectTwips r, const QString& recurso, const QString& ayuda,
                    const QCursor& cursor, bool visible)
{
    auto* im = new Imagen(padre);
    im->Move(r.Left, r.Top, r.Width, r.Height);
    if (!recurso.isEmpty())
        im->setPicture(CargarDibujo(recurso));
    im->setToolTip(ayuda);
    im->setCursor(cursor);
    im->setVisible(visible);
    return im;
}

Etiqueta* NuevaEtiqueta(QWidget* padre, RectTwips r, const QString& texto, bool visible)
{
    auto* lb = new Etiqueta(padre);
    lb->Move(r.Left, r.Top, r.Width, r.Height);
    lb->setCaption(texto);
    lb->setVisible(visible);
    return lb;
}

QTimer* NuevoTimer(QObject* padre, int intervalo)
{
    auto* t = new QTimer(padre);
    t->setInterval(intervalo);
    return t;
}

} // namespace

FormPrincipal::FormPrincipal(const FormFotos& fotos, QWidget* padre)
    : QWidget(padre)
    , juego(GruposDeFotos(fotos))
    , Mano(CursorMano())
    , Fotos(fotos)
{
    // Before anything asks for the window's interface, which is then kept.
    InstalarInterfacesAccesibles();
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
    PrepararAccesibilidad();
    PrepararTeclado();
    Form_Load();
}

void FormPrincipal::PrepararTeclado()
{
    // Tab reaches the controls; a click does not move the focus, so mouse
    // play keeps the keys where they were.
    for (QWidget* w : OrdenFoco())
        w->setFocusPolicy(Qt::TabFocus);
    ImMenu[0]->setFocus(Qt::OtherFocusReason);
    anillo = new AnilloFoco(this);
    // A card's ring goes round its frame, in the gap between cards, and so
    // leaves the frame's colour in sight.
    anillo->Rodear = [this](QWidget* w) {
        for (size_t i = 1; i < ImFicha.size(); ++i)
            if (ImFicha[i] == w)
                return Shficha[i]->geometry().translated(-w->pos());
        return w->rect();
    };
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

    FrScore = new Marco(this);
    FrScore->Move(Disposicion::FrScore.Left, Disposicion::FrScore.Top, Disposicion::FrScore.Width,
                  Disposicion::FrScore.Height);
    FrScore->setAutoFillBackground(true);
    FrScore->hide();

    ImUpDown.resize(2);
    ImUpDown[1] = NuevaImagen(FrScore, Disposicion::ImUpDownAbajo, QStringLiteral(":/iconos/flecha_abajo.png"), {}, Mano, true);
    ImUpDown[0] = NuevaImagen(FrScore, Disposicion::ImUpDownArriba, QStringLiteral(":/iconos/flecha_arriba.png"), {}, Mano, true);
    // A quick double click on an arrow is two steps, as a player counting
    // presses expects.
    for (Imagen* flecha : ImUpDown)
        flecha->CadaPulsacionCuenta = true;
    LBNumTit = NuevaEtiqueta(FrScore, Disposicion::LBNumTit, QStringLiteral("Nº ="), true);
    LBNumTit->setAlignment(Qt::AlignHCenter);
    LBNum = NuevaEtiqueta(FrScore, Disposicion::LBNum, QStringLiteral("16"), true);
    LBNum->setToolTip(QStringLiteral("Doble Click para editar "));
    LBNum->setCursor(Mano);
    LBTempo = NuevaEtiqueta(FrScore, Disposicion::LBTempo, QStringLiteral("00h 00m 00s 00"), true);
    LBTempo->setToolTip(QStringLiteral("Click para ir al salón de la fama"));
    LBTempo->setCursor(Mano);
    // A screen reader on the clock hears it every ten seconds at most (the
    // state key says it at once); the name it asks for is the exact time.
    LBTempo->AvisoMinimo = 10000;
    LBTempo->setBackColor(Negro);
    LBVistas = NuevaEtiqueta(FrScore, Disposicion::LBVistas, QStringLiteral("Vistas = 0"), true);

    LBVoltear = NuevaEtiqueta(this, Disposicion::LBVoltear, QStringLiteral("siguiente"), false);
    LBVoltear->setToolTip(QStringLiteral("click para voltear las cartas"));
    LBVoltear->setCursor(Mano);
    ImAcercade = NuevaImagen(this, Disposicion::ImAcercade, QStringLiteral(":/iconos/acercade.png"),
                             QStringLiteral("Acerca de Tolvin"), Mano, true);
    LBPausado = NuevaEtiqueta(this, Disposicion::LBPausado, QStringLiteral("Pausado"), false);
    LBPausado->setFont(FuenteEtiqueta(8.25f));

    ImMenu.resize(3);
    ImMenu[2] = NuevaImagen(this, Disposicion::ImMenuDetener, QStringLiteral(":/iconos/detener.png"),
                            QStringLiteral("Detener Juego"), Mano, false);
    ImMenu[0] = NuevaImagen(this, Disposicion::ImMenuJugar, QStringLiteral(":/iconos/jugar.png"),
                            QStringLiteral("Jugar"), Mano, true);

    ImFicha.push_back(NuevaImagen(this, Disposicion::ImFicha0, {}, {}, Mano, false));
    ImFicha[0]->Stretch = true;
    Shficha.push_back(new Forma(this));
    Shficha[0]->Move(Disposicion::Shficha0.Left, Disposicion::Shficha0.Top, Disposicion::Shficha0.Width,
                     Disposicion::Shficha0.Height);
    Shficha[0]->hide();

    ImCerrar = NuevaImagen(this, Disposicion::ImCerrar, QStringLiteral(":/iconos/cerrar.png"),
                           QStringLiteral("Cerrar"), Mano, true);
    ImCerrar->Stretch = true;
    ImMenu[1] = NuevaImagen(this, Disposicion::ImMenuPausar, QStringLiteral(":/iconos/pausar.png"),
                            QStringLiteral("Pausar Juego"), Mano, false);
}

void FormPrincipal::ApilarControles()
{
    // Raised from the bottom of the stack up. The text box and the score
    // strip are windows of their own in the original toolkit and so always
    // lie above the pictures and labels drawn on the form.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ImMenu[1], ImCerrar, Shficha[0], ImFicha[0], ImMenu[0], ImMenu[2], LBPausado,
             ImAcercade, LBVoltear, LBVistas, LBTempo, LBNum, LBNumTit, ImUpDown[0], ImUpDown[1],
             FrScore})
        w->raise();
}

CajaTexto* FormPrincipal::TB()
{
    if (editor)
        return editor;
    editor = new CajaTexto(this);
    editor->Move(Disposicion::TB.Left, Disposicion::TB.Top, Disposicion::TB.Width, Disposicion::TB.Height);
    editor->setMaxLength(3);
    editor->setText(QStringLiteral("100"));
    editor->setFont(FuenteEtiqueta());
    editor->setFrame(false);
    editor->setAccessibleName(QStringLiteral("Número de cartas"));
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, ColorDesdeBGR(AzulClaro, p));
    editor->setPalette(p);
    editor->hide();
    editor->raise();
    editor->KeyPress = [this](int& codigo) { TB_KeyPress(codigo); };
    return editor;
}

void FormPrincipal::ConectarEventos()
{
    for (int16_t i = 0; i < 3; ++i)
        connect(ImMenu[i], &Imagen::MouseDown, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers m) { ImMenu_MouseDown(i, b, m); });
    connect(ImCerrar, &Imagen::Click, this, &FormPrincipal::ImCerrar_Click);
    connect(ImAcercade, &Imagen::Click, this, &FormPrincipal::ImAcercade_Click);
    connect(LBVoltear, &Etiqueta::Click, this, &FormPrincipal::LBVoltear_Click);
    connect(TmrVoltear, &QTimer::timeout, this, &FormPrincipal::TmrVoltear_Timer);
    connect(TmrTempo, &QTimer::timeout, this, &FormPrincipal::TmrTempo_Timer);
    connect(tmrFlechas, &QTimer::timeout, this, &FormPrincipal::tmrFlechas_Timer);
    for (int16_t i = 0; i < 2; ++i) {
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
        QIcon icono;
        for (int lado : {16, 32, 48, 256})
            icono.addPixmap(QPixmap::fromImage(LeerDibujo(QStringLiteral(":/iconos/tolvin%1.png").arg(lado))));
        setWindowIcon(icono);
    });
}

void FormPrincipal::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}
