// The widget kit: controls placed in twips, pictures, labels, shapes and the focus ring.
#include "platform/controles.h"

#include "platform/interfaz_accesible.h"
#include "platform/datos.h"
#include "platform/tiras.h"

#include <QAccessible>
#include <QApplication>
#include <QIconEngine>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResource>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

QRect APixeles(const RectTwips& r)
{
    const int izquierda = static_cast<int>(std::lround(r.Left / TwipsPorPixel));
    const int arriba = static_cast<int>(std::lround(r.Top / TwipsPorPixel));
    const int derecha = static_cast<int>(std::lround((r.Left + r.Width) / TwipsPorPixel));
    const int abajo = static_cast<int>(std::lround((r.Top + r.Height) / TwipsPorPixel));
    return QRect(izquierda, arriba, std::max(0, derecha - izquierda), std::max(0, abajo - arriba));
}

QColor ColorDesdeBGR(uint32_t bgr, const QPalette& paleta)
{
    if (bgr == CaraDeBoton)
        return paleta.color(QPalette::Button);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont FuenteEtiqueta(float puntos, bool negrita)
{
    QFont f(QStringLiteral("Arial"));
    // 96 dots per inch, the resolution the twips layout was drawn for.
    f.setPixelSize(static_cast<int>(std::lround(puntos * 96.0f / 72.0f)));
    f.setBold(negrita);
    return f;
}

QString ControlAccesible::Nombre() const
{
    return NombreAccesible ? NombreAccesible() : NombrePorDefecto();
}

bool ControlAccesible::Alcanzable()
{
    QWidget* w = Widget();
    if (!w->isVisible() || !w->isEnabled())
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return true;
    // A modal window lets through only itself and the windows it owns.
    for (QWidget* v = w->window(); v; v = v->parentWidget() ? v->parentWidget()->window() : nullptr)
        if (v == modal)
            return true;
    return false;
}

void ControlAccesible::Pulsar()
{
    if (AccionAccesible == Accion::Ninguna || !Alcanzable())
        return;
    QPointer<QWidget> control(Widget());
    QTimer::singleShot(0, control, [this, control, accion = AccionAccesible] {
        if (control && Alcanzable())
            Hacer(accion);
    });
}

void ControlAccesible::LlegaElFoco()
{
    if (!DescripcionUnaVez || Descripcion.isEmpty())
        return;
    if (!std::exchange(yaLlegoElFoco, true))
        return;
    descripcionRetenida = true;
    QTimer::singleShot(RetenerDescripcion, Widget(), [this, n = ++retenciones] {
        if (n == retenciones)
            SoltarDescripcion();
    });
}

void ControlAccesible::SoltarDescripcion()
{
    if (!std::exchange(descripcionRetenida, false))
        return;
    // With no text: a reader that keeps descriptions asks again, and has
    // nothing to speak meanwhile.
    if (EnviarAvisoAccesible != &QAccessible::updateAccessibility || AlguienEscucha(Widget())) {
        QAccessibleEvent e(Widget(), QAccessible::DescriptionChanged);
        EnviarAvisoAccesible(&e);
    }
}

void ControlAccesible::AvisarNombre()
{
    // Nobody to tell: no notice is built and no delayed one is kept waiting,
    // which for the running clock would mean a wake-up every second.
    if (EnviarAvisoAccesible == &QAccessible::updateAccessibility && !AlguienEscucha(Widget()))
        return;
    if (AvisoMinimo > 0 && ultimoAviso.isValid() && ultimoAviso.elapsed() < AvisoMinimo) {
        if (avisoPendiente)
            return;
        avisoPendiente = true;
        QTimer::singleShot(AvisoMinimo - ultimoAviso.elapsed(), Widget(), [this] {
            avisoPendiente = false;
            AvisarNombre();
        });
        return;
    }
    ultimoAviso.start();
    QAccessibleEvent e(Widget(), QAccessible::NameChanged);
    EnviarAvisoAccesible(&e);
    // A reader speaks every name it is sent for the focused control: the
    // same name twice (a card's picture and frame change together) is sent
    // once.
    const QString nombre = Nombre();
    if (EnviarAvisoAccesible == &QAccessible::updateAccessibility && nombre != ultimoNombre && NombresCallados == 0)
        AvisarTexto(Widget(), QStringLiteral("accessible-name"), nombre);
    ultimoNombre = nombre;
}

namespace {

bool EnTiras(const QString& recurso)
{
    return recurso.endsWith(QLatin1String(".tir"));
}

// The bytes of a resource where they lie, or a copy if it was compressed.
QByteArray BytesDeRecurso(const QString& recurso)
{
    const QResource r(recurso);
    if (!r.isValid())
        return {};
    if (r.compressionAlgorithm() != QResource::NoCompression)
        return r.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(r.data()), r.size());
}

// Told the format by the name. Without the data file a picture of it has
// nothing to read, and Qt would add a complaint of its own for every one.
bool PrepararLector(QImageReader& lector, const QString& recurso)
{
    if (!AbrirDatos() && recurso.startsWith(QLatin1String(":/")))
        return false;
    lector.setFileName(recurso);
    lector.setFormat(recurso.section(QLatin1Char('.'), -1).toLatin1());
    lector.setAutoDetectImageFormat(false);
    return true;
}

QSize TamanoDibujo(const QString& recurso)
{
    if (EnTiras(recurso))
        return TamanoTiras(BytesDeRecurso(recurso));
    QImageReader lector;
    return PrepararLector(lector, recurso) ? lector.size() : QSize();
}

} // namespace

QImage LeerDibujo(const QString& recurso)
{
    if (EnTiras(recurso))
        return DecodificarTiras(BytesDeRecurso(recurso));
    QImageReader lector;
    return PrepararLector(lector, recurso) ? lector.read() : QImage();
}

QImage CargarDibujo(const QString& recurso)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        QString doble = recurso;
        doble.insert(doble.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        QImage imagen = LeerDibujo(doble);
        if (!imagen.isNull()) {
            imagen.setDevicePixelRatio(2.0);
            return imagen;
        }
    }
    return LeerDibujo(recurso);
}

namespace {

class MotorSinCopias : public QIconEngine {
public:
    explicit MotorSinCopias(QList<std::pair<QSize, QString>> dibujos)
        : dibujos(std::move(dibujos))
    {
    }

    QPixmap pixmap(const QSize& tamano, QIcon::Mode, QIcon::State) override
    {
        // The smallest picture that covers the size asked for, or the
        // largest; scaled down to the size if it is larger. The pictures
        // come sorted from the smallest.
        if (dibujos.isEmpty())
            return {};
        auto elegido = std::find_if(dibujos.cbegin(), dibujos.cend(), [&](const auto& d) {
            return d.first.width() >= tamano.width() && d.first.height() >= tamano.height();
        });
        if (elegido == dibujos.cend())
            --elegido;
        QImage imagen = LeerDibujo(elegido->second);
        if (tamano.isValid() && (imagen.width() > tamano.width() || imagen.height() > tamano.height()))
            imagen = imagen.scaled(tamano, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(imagen));
    }

    void paint(QPainter* pintor, const QRect& rect, QIcon::Mode modo, QIcon::State estado) override
    {
        pintor->drawPixmap(rect, pixmap(rect.size(), modo, estado));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> tamanos;
        for (const auto& d : dibujos)
            tamanos.append(d.first);
        return tamanos;
    }

    QSize actualSize(const QSize& tamano, QIcon::Mode, QIcon::State) override
    {
        for (const auto& d : dibujos)
            if (d.first.width() >= tamano.width() && d.first.height() >= tamano.height())
                return tamano;
        return dibujos.isEmpty() ? QSize() : dibujos.last().first.boundedTo(tamano);
    }

    QString key() const override { return QStringLiteral("MotorSinCopias"); }
    QIconEngine* clone() const override { return new MotorSinCopias(dibujos); }

private:
    QList<std::pair<QSize, QString>> dibujos;
};

} // namespace

QIcon IconoSinCopias(const QStringList& recursos)
{
    // Only the pictures' sizes are read here, from their headers.
    QList<std::pair<QSize, QString>> dibujos;
    for (const QString& recurso : recursos) {
        const QSize tamano = TamanoDibujo(recurso);
        if (tamano.isValid())
            dibujos.append({tamano, recurso});
    }
    std::sort(dibujos.begin(), dibujos.end(),
              [](const auto& a, const auto& b) { return a.first.width() < b.first.width(); });
    return QIcon(new MotorSinCopias(std::move(dibujos)));
}

QCursor CursorMano()
{
    const QPixmap dibujo = QPixmap::fromImage(CargarDibujo(QStringLiteral(":/iconos/mano.tir")));
    // Qt's X11 back end (6.4) hands the hot spot to the server unconverted,
    // and the server counts it in the picture's own pixels; elsewhere it is
    // taken in logical pixels.
    const int escala = QGuiApplication::platformName() == QLatin1String("xcb")
                           ? static_cast<int>(dibujo.devicePixelRatio())
                           : 1;
    return QCursor(dibujo, 12 * escala, 1 * escala);
}

Imagen::Imagen(QWidget* padre)
    : EnTwips<QWidget>(padre)
{
    InstalarInterfacesAccesibles();
    setAttribute(Qt::WA_NoSystemBackground);
    // Every picture of the game is clicked; one that is not says so.
    AccionAccesible = Accion::Click;
}

void Imagen::setPicture(const QImage& imagen)
{
    picture = imagen;
    update();
    AvisarNombre();
}

void Imagen::Hacer(Accion a)
{
    if (a != Accion::Click)
        return;
    // The whole press and release of the left button, as the mouse gives
    // it; a handler may delete the control on the way.
    QPointer<Imagen> yo(this);
    Q_EMIT MouseDown(Qt::LeftButton, QGuiApplication::queryKeyboardModifiers());
    if (yo)
        Q_EMIT MouseUp(Qt::LeftButton);
    if (yo)
        Q_EMIT Click();
}

void Imagen::paintEvent(QPaintEvent*)
{
    if (picture.isNull())
        return;
    QPainter p(this);
    if (Stretch)
        p.drawImage(rect(), picture);
    else
        p.drawImage(QPoint(0, 0), picture);
}

void Imagen::mousePressEvent(QMouseEvent* e)
{
    pulsada = true;
    Q_EMIT MouseDown(e->button(), e->modifiers());
}

void Imagen::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (CadaPulsacionCuenta) {
        mousePressEvent(e);
        return;
    }
    // Qt would hand it on as a press; the release that follows then only
    // reports the button going up.
    pulsada = false;
}

void Imagen::mouseReleaseEvent(QMouseEvent* e)
{
    // A handler may delete this control (the board is rebuilt on Play).
    QPointer<Imagen> yo(this);
    const bool eraClick = pulsada && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pulsada = false;
    Q_EMIT MouseUp(e->button());
    if (yo && eraClick)
        Q_EMIT Click();
}

Etiqueta::Etiqueta(QWidget* padre)
    : EnTwips<QWidget>(padre)
{
    InstalarInterfacesAccesibles();
    setFont(FuenteEtiqueta());
}

void Etiqueta::setCaption(const QString& texto)
{
    if (texto == caption)
        return;
    caption = texto;
    update();
    AvisarNombre();
}

void Etiqueta::Hacer(Accion a)
{
    if (a == Accion::Click)
        Q_EMIT Click();
    else if (a == Accion::DobleClick)
        Q_EMIT DblClick();
}

void Etiqueta::setBackColor(uint32_t bgr)
{
    backColor = bgr;
    // Painting its own ground spares the widgets behind it a repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    update();
}

void Etiqueta::setForeColor(uint32_t bgr)
{
    foreColor = bgr;
    update();
}

void Etiqueta::setAlignment(Qt::Alignment a)
{
    alineacion = a;
    update();
}

void Etiqueta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (backColor)
        p.fillRect(rect(), ColorDesdeBGR(*backColor, palette()));
    p.setPen(ColorDesdeBGR(foreColor, palette()));
    if (Ajustar) {
        p.drawText(rect(), static_cast<int>(alineacion | Qt::AlignTop | Qt::TextWordWrap), caption);
        return;
    }
    const QString texto = Elidir ? fontMetrics().elidedText(caption, Qt::ElideRight, width()) : caption;
    p.drawText(rect(), static_cast<int>(alineacion | Qt::AlignTop | Qt::TextSingleLine), texto);
}

int Etiqueta::AltoDelTexto(int ancho) const
{
    const int lineas = Ajustar ? Qt::TextWordWrap : Qt::TextSingleLine;
    return fontMetrics()
        .boundingRect(QRect(0, 0, ancho, std::numeric_limits<int>::max() / 2),
                      static_cast<int>(alineacion | Qt::AlignTop) | lineas, caption)
        .height();
}

void Etiqueta::mousePressEvent(QMouseEvent*)
{
    pulsada = true;
}

void Etiqueta::mouseReleaseEvent(QMouseEvent* e)
{
    const bool eraClick = pulsada && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pulsada = false;
    if (eraClick)
        Q_EMIT Click();
}

void Etiqueta::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is not a click of its own.
    pulsada = false;
    if (e->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

Forma::Forma(QWidget* padre)
    : EnTwips<QWidget>(padre)
{
    InstalarInterfacesAccesibles();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Forma::setBackColor(uint32_t bgr)
{
    if (bgr == backColor)
        return;
    backColor = bgr;
    update();
    Q_EMIT CambioColor();
}

void Forma::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ColorDesdeBGR(backColor, palette()));
}

Contorno::Contorno(QWidget* padre)
    : EnTwips<QWidget>(padre)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Contorno::setBorderColor(uint32_t bgr)
{
    borderColor = bgr;
    update();
}

void Contorno::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(ColorDesdeBGR(borderColor, palette()));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

CajaTexto::CajaTexto(QWidget* padre)
    : EnTwips<QLineEdit>(padre)
{
    // Every character must pass the filter: no pasting by mouse, no drops,
    // no composed input that would skip it.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void CajaTexto::keyPressEvent(QKeyEvent* e)
{
    int codigo = -1;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        codigo = 13;
        break;
    case Qt::Key_Backspace:
        codigo = 8;
        break;
    case Qt::Key_Escape:
        codigo = 27;
        break;
    default:
        if (!e->text().isEmpty())
            codigo = e->text().at(0).unicode();
    }
    // Keys that type nothing (arrows, Home, Delete) edit the box as usual.
    if (codigo >= 0 && KeyPress) {
        KeyPress(codigo);
        if (codigo == 0) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void Imagen::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    LlegaElFoco();
}

void Imagen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    AvisarVisibilidad(this, true);
}

void Imagen::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    AvisarVisibilidad(this, false);
}

void Etiqueta::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    LlegaElFoco();
}

void Etiqueta::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    AvisarVisibilidad(this, true);
}

void Etiqueta::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    AvisarVisibilidad(this, false);
}

void Imagen::PulsarConTeclado(Qt::KeyboardModifiers teclas)
{
    QPointer<Imagen> yo(this);
    Q_EMIT MouseDown(Qt::LeftButton, teclas);
    if (yo)
        Q_EMIT MouseUp(Qt::LeftButton);
    if (yo)
        Q_EMIT Click();
}

namespace {

// Watches every input event of the application for whether the last one
// came from the keyboard or the mouse, and tells the rings.
class VigiaEntrada : public QObject {
public:
    bool teclado = false;
    QList<QPointer<AnilloFoco>> anillos;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
            const bool ahora = t == QEvent::KeyPress;
            // Each event reaches the filter once per object on its way up;
            // only a change is worth a redraw.
            if (ahora != teclado || ahora) {
                teclado = ahora;
                Avisar();
            }
        }
        return QObject::eventFilter(o, e);
    }

    void Avisar()
    {
        anillos.removeAll(nullptr);
        for (const QPointer<AnilloFoco>& a : anillos)
            QMetaObject::invokeMethod(a.data(), [a] { if (a) a->Seguir(); }, Qt::QueuedConnection);
    }
};

VigiaEntrada& Vigia()
{
    static VigiaEntrada* vigia = [] {
        auto* v = new VigiaEntrada;
        qApp->installEventFilter(v);
        QObject::connect(qApp, &QApplication::focusChanged, v, [v] { v->Avisar(); });
        return v;
    }();
    return *vigia;
}

} // namespace

bool UltimaEntradaTeclado()
{
    return Vigia().teclado;
}

AnilloFoco::AnilloFoco(QWidget* ventana)
    : ::Contorno(ventana)
{
    setBorderColor(AnilloColor);
    setFocusPolicy(Qt::NoFocus);
    hide();
    Vigia().anillos.append(this);
}

void AnilloFoco::Seguir()
{
    QWidget* ventana = parentWidget();
    QWidget* foco = ventana ? ventana->focusWidget() : nullptr;
    if (!foco || foco == ventana || !foco->isVisible() || !UltimaEntradaTeclado()) {
        hide();
        return;
    }
    const QRect propio = Rodear ? Rodear(foco) : foco->rect();
    const QRect r(foco->mapTo(ventana, propio.topLeft()), propio.size());
    setGeometry(r.adjusted(-AnilloGrosor, -AnilloGrosor, AnilloGrosor, AnilloGrosor));
    raise();
    show();
    update();
}

void AnilloFoco::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor color = ColorDesdeBGR(BorderColor(), palette());
    const QRect r = rect();
    const int g = AnilloGrosor;
    p.fillRect(QRect(r.left(), r.top(), r.width(), g), color);
    p.fillRect(QRect(r.left(), r.bottom() - g + 1, r.width(), g), color);
    p.fillRect(QRect(r.left(), r.top(), g, r.height()), color);
    p.fillRect(QRect(r.right() - g + 1, r.top(), g, r.height()), color);
}
