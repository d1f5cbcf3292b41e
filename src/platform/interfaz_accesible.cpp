// Accessible interfaces of pictures, labels and the game's windows.
#include "platform/interfaz_accesible.h"

#include "platform/controles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QApplication>
#include <QPointer>
#include <QDialog>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace {

// A picture or label: a button when it has an action, otherwise a picture or
// static text. Its name and action come from ControlAccesible.
class InterfazControl : public QAccessibleWidget {
public:
    InterfazControl(QWidget* w, ControlAccesible* c, QAccessible::Role sinAccion)
        : QAccessibleWidget(w, sinAccion)
        , control(c)
        , rolSinAccion(sinAccion)
    {
    }

    QAccessible::Role role() const override
    {
        return control->AccionAccesible == Accion::Ninguna ? rolSinAccion : control->RolConAccion;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return control->Nombre();
        if (t == QAccessible::Description && !AnuncioDe(widget()).isEmpty())
            return AnuncioDe(widget());
        if (t == QAccessible::Description && !control->Descripcion.isEmpty())
            return control->DescripcionDada();
        const QString texto = QAccessibleWidget::text(t);
        // The menu icons' tooltips are their names; saying them twice helps nobody.
        if (t == QAccessible::Description && texto == control->Nombre())
            return {};
        return texto;
    }

    QStringList actionNames() const override
    {
        if (control->AccionAccesible == Accion::Ninguna || !control->Alcanzable())
            return {};
        return {pressAction()};
    }

    void doAction(const QString& accion) override
    {
        if (accion == pressAction())
            control->Pulsar();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ControlAccesible* control;
    QAccessible::Role rolSinAccion;
};

// Lines from top to bottom, each from left to right. A widget belongs to the
// line above when its middle lies within the upper half of that line's first
// widget: the icons of the top row differ in height, and the rows of the
// hall of fame overlap a little.
QList<QWidget*> EnOrdenDeLectura(QList<QWidget*> widgets)
{
    const auto medio = [](const QWidget* w) { return w->geometry().center().y(); };
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&](const QWidget* a, const QWidget* b) { return medio(a) < medio(b); });
    QList<QWidget*> orden;
    for (qsizetype inicio = 0; inicio < widgets.size();) {
        const int limite = medio(widgets[inicio]) + widgets[inicio]->height() / 2;
        qsizetype fin = inicio + 1;
        while (fin < widgets.size() && medio(widgets[fin]) <= limite)
            ++fin;
        QList<QWidget*> linea = widgets.mid(inicio, fin - inicio);
        std::stable_sort(linea.begin(), linea.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        orden += linea;
        inicio = fin;
    }
    return orden;
}

// One of the game's windows or a group of controls such as the score strip.
// Children come in reading order, top row first and left to right, whatever
// their stacking. Shapes only draw (a card's frame, whose colour the card's
// name already tells, or a window's outline), so they are left out.
class InterfazContenedor : public QAccessibleWidget {
public:
    InterfazContenedor(QWidget* w, QAccessible::Role rol)
        : QAccessibleWidget(w, rol)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && widget()->isWindow())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(Hijos().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> hijos = Hijos();
        if (index < 0 || index >= hijos.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(hijos.at(index));
    }

    int indexOfChild(const QAccessibleInterface* hijo) const override
    {
        if (!hijo || !hijo->object())
            return -1;
        return static_cast<int>(Hijos().indexOf(qobject_cast<QWidget*>(hijo->object())));
    }

private:
    QList<QWidget*> Hijos() const
    {
        QList<QWidget*> hijos;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            const auto* control = dynamic_cast<ControlAccesible*>(w);
            if (w && !w->isWindow() && !qobject_cast<Forma*>(w) && !qobject_cast<Contorno*>(w) &&
                !(control && control->OcultoAlLector))
                hijos.append(w);
        }
        return EnOrdenDeLectura(hijos);
    }
};

// A text box: its name, its text and the text queries of a screen reader.
// Qt's own interface for line edits (6.4) never returns from a word or
// sentence query at the end of the text, which is where the cursor of a
// proposed name stands; this one answers every query from TramoDeTexto.
// Edits from assistive technology pass the box's validator and length
// limit, as typing does.
class InterfazCaja : public QAccessibleWidget,
                     public QAccessibleTextInterface,
                     public QAccessibleEditableTextInterface {
public:
    explicit InterfazCaja(QLineEdit* caja)
        : QAccessibleWidget(caja, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State estado = QAccessibleWidget::state();
        estado.editable = !Caja()->isReadOnly();
        estado.selectableText = true;
        estado.focusable = true;
        return estado;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Caja()->text();
        if (t == QAccessible::Description && !AnuncioDe(widget()).isEmpty())
            return AnuncioDe(widget());
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& texto) override
    {
        if (t == QAccessible::Value)
            Cambiar(texto);
        else
            QAccessibleWidget::setText(t, texto);
    }

    void selection(int indice, int* inicio, int* fin) const override
    {
        *inicio = *fin = 0;
        if (indice != 0 || !Caja()->hasSelectedText())
            return;
        *inicio = Caja()->selectionStart();
        *fin = Caja()->selectionEnd();
    }
    int selectionCount() const override { return Caja()->hasSelectedText() ? 1 : 0; }
    void addSelection(int inicio, int fin) override { setSelection(0, inicio, fin); }
    void removeSelection(int indice) override
    {
        if (indice == 0)
            Caja()->deselect();
    }
    void setSelection(int indice, int inicio, int fin) override
    {
        if (indice != 0)
            return;
        inicio = Acotar(inicio);
        fin = Acotar(fin);
        Caja()->setSelection(inicio, fin - inicio);
    }

    int cursorPosition() const override { return Caja()->cursorPosition(); }
    void setCursorPosition(int posicion) override { Caja()->setCursorPosition(Acotar(posicion)); }

    QString text(int inicio, int fin) const override
    {
        inicio = Acotar(inicio);
        fin = Acotar(fin);
        return inicio < fin ? Caja()->text().mid(inicio, fin - inicio) : QString();
    }
    int characterCount() const override { return static_cast<int>(Caja()->text().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override
    {
        return Tramo(offset, tipo, -1, inicio, fin);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override
    {
        return Tramo(offset, tipo, 0, inicio, fin);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override
    {
        return Tramo(offset, tipo, 1, inicio, fin);
    }

    QRect characterRect(int offset) const override
    {
        const QString texto = Caja()->text();
        if (offset < 0 || offset >= texto.size())
            return {};
        // The box shows its text from the left edge of its contents, unscrolled:
        // the boxes of the game are wide enough for what they take.
        const QFontMetrics medidas(Caja()->font());
        const QRect contenido = Caja()->contentsRect().marginsRemoved(Caja()->textMargins());
        const int x = contenido.left() + 2 + medidas.horizontalAdvance(texto.left(offset));
        const int ancho = medidas.horizontalAdvance(texto.mid(offset, 1));
        const QRect r(x, contenido.top() + (contenido.height() - medidas.height()) / 2, ancho, medidas.height());
        return QRect(Caja()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& punto) const override
    {
        const QPoint local = Caja()->mapFromGlobal(punto);
        if (!Caja()->rect().contains(local))
            return -1;
        return Caja()->cursorPositionAt(local);
    }

    void scrollToSubstring(int inicio, int fin) override
    {
        Caja()->setCursorPosition(Acotar(fin));
        Caja()->setCursorPosition(Acotar(inicio));
    }

    QString attributes(int offset, int* inicio, int* fin) const override
    {
        // No runs of different attributes: the whole text is one.
        *inicio = 0;
        *fin = characterCount();
        if (offset < 0 || offset > *fin)
            *inicio = *fin = -1;
        return {};
    }

    void deleteText(int inicio, int fin) override { replaceText(inicio, fin, {}); }
    void insertText(int offset, const QString& texto) override { replaceText(offset, offset, texto); }
    void replaceText(int inicio, int fin, const QString& texto) override
    {
        inicio = Acotar(inicio);
        fin = std::max(inicio, Acotar(fin));
        QString nuevo = Caja()->text();
        nuevo.replace(inicio, fin - inicio, texto);
        Cambiar(nuevo);
    }

private:
    QLineEdit* Caja() const { return static_cast<QLineEdit*>(widget()); }

    int Acotar(int offset) const { return std::clamp(offset, 0, characterCount()); }

    QString Tramo(int offset, QAccessible::TextBoundaryType tipo, int lado, int* inicio, int* fin) const
    {
        // -2 asks for the piece at the cursor.
        if (offset == -2)
            offset = cursorPosition();
        const QString texto = Caja()->text();
        const ::Tramo t = TramoDeTexto(texto, offset, tipo, lado);
        *inicio = t.inicio;
        *fin = t.fin;
        return t.inicio < 0 ? QString() : texto.mid(t.inicio, t.fin - t.inicio);
    }

    void Cambiar(QString texto)
    {
        QLineEdit* caja = Caja();
        if (caja->isReadOnly() || texto.size() > caja->maxLength())
            return;
        int posicion = 0;
        if (caja->validator() && caja->validator()->validate(texto, posicion) != QValidator::Acceptable) {
            // The bridge answers the screen reader's edit as done whatever
            // happens here: the box tells the refusal as it does a typed one.
            Q_EMIT caja->inputRejected();
            return;
        }
        caja->setText(texto);
    }
};

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto)
{
    if (clase == QLatin1String("CajaTexto"))
        return new InterfazCaja(static_cast<QLineEdit*>(objeto));
    if (clase == QLatin1String("Imagen")) {
        auto* im = static_cast<Imagen*>(objeto);
        return new InterfazControl(im, im, QAccessible::Graphic);
    }
    if (clase == QLatin1String("Etiqueta")) {
        auto* lb = static_cast<Etiqueta*>(objeto);
        return new InterfazControl(lb, lb, QAccessible::StaticText);
    }
    // The game's windows are its classes named Form...; the factory is asked
    // for the most derived class first, so this never catches Qt's own.
    auto* w = qobject_cast<QWidget*>(objeto);
    if (w && w->isWindow() && clase.startsWith(QLatin1String("Form")) &&
        clase == QLatin1String(objeto->metaObject()->className()))
        return new InterfazContenedor(w, qobject_cast<QDialog*>(w) ? QAccessible::Dialog : QAccessible::Window);
    // Imagen, Etiqueta and Forma are Marcos too; only a plain one is a group.
    if (clase == QLatin1String("QWidget") && typeid(*objeto) == typeid(Marco))
        return new InterfazContenedor(w, QAccessible::Grouping);
    return nullptr;
}

} // namespace

QAccessible::UpdateHandler EnviarAvisoAccesible = &QAccessible::updateAccessibility;

// An AT-SPI object reference, (so): the bus name and the object's path.
struct ReferenciaAtspi {
    QString servicio;
    QDBusObjectPath ruta;
};

QDBusArgument& operator<<(QDBusArgument& a, const ReferenciaAtspi& r)
{
    a.beginStructure();
    a << r.servicio << r.ruta;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, ReferenciaAtspi& r)
{
    a.beginStructure();
    a >> r.servicio >> r.ruta;
    a.endStructure();
    return a;
}

namespace {

const char* const PropiedadAnuncio = "tolvinAnuncio";

} // namespace

Q_DECLARE_METATYPE(ReferenciaAtspi)

namespace {

// Where the accessibility bus finds a control; empty when it has no
// accessible interface.
QString RutaAtspi(QWidget* control)
{
    QAccessibleInterface* interfaz = QAccessible::queryAccessibleInterface(control);
    if (!interfaz)
        return {};
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(interfaz));
}

// Sends an AT-SPI object event for a control, as Qt's bridge would, on Qt's
// own connection to the accessibility bus so that it comes from the bus name
// that owns the control's object.
void EnviarEventoAtspi(QWidget* control, const QString& miembro, const QString& tipo, int detalle,
                       const QVariant& dato, const QString& clase = QStringLiteral("Object"))
{
    if (!AlguienEscucha(control))
        return;
    QDBusConnection bus(QStringLiteral("a11y"));
    const QString ruta = RutaAtspi(control);
    if (!bus.isConnected() || ruta.isEmpty())
        return;
    static const QMetaType registro = qDBusRegisterMetaType<ReferenciaAtspi>();
    Q_UNUSED(registro);
    QDBusMessage senal = QDBusMessage::createSignal(ruta, QStringLiteral("org.a11y.atspi.Event.") + clase, miembro);
    const ReferenciaAtspi raiz{bus.baseService(), QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    senal << tipo << detalle << 0 << QVariant::fromValue(QDBusVariant(dato)) << QVariant::fromValue(raiz);
    bus.send(senal);
}

} // namespace

bool AlguienEscucha(const QWidget* control)
{
    // Until a window of the game has been on screen, Qt has not yet put
    // anything of it on the accessibility bus, so no reader holds anything
    // that a notice could bring up to date.
    static bool mostrada = false;
    if (!mostrada) {
        const QWindow* ventana = control->window()->windowHandle();
        if (!ventana || !ventana->isVisible())
            return false;
        mostrada = true;
    }
    return QAccessible::isActive();
}

void AvisarVisibilidad(QWidget* control, bool visible)
{
    if (!AlguienEscucha(control))
        return;
    const QString ruta = RutaAtspi(control);
    if (ruta.isEmpty())
        return;
    const QDBusConnection bus(QStringLiteral("a11y"));
    EnviarEventoAtspi(control, QStringLiteral("StateChanged"), QStringLiteral("visible"), visible ? 1 : 0,
                      QVariant::fromValue(ReferenciaAtspi{bus.baseService(), QDBusObjectPath(ruta)}));
}

void AvisarTexto(QWidget* control, const QString& propiedad, const QString& texto)
{
    EnviarEventoAtspi(control, QStringLiteral("PropertyChange"), propiedad, 0, texto);
}

namespace {

void ReavisarVentana(QWidget* ventana)
{
    const QDBusConnection bus(QStringLiteral("a11y"));
    const QString ruta = RutaAtspi(ventana);
    if (ruta.isEmpty())
        return;
    // As Qt sends an activation it sees itself: the window's title with
    // "Activate", then its "active" state.
    EnviarEventoAtspi(ventana, QStringLiteral("Activate"), QString(), 0, ventana->windowTitle(),
                      QStringLiteral("Window"));
    EnviarEventoAtspi(ventana, QStringLiteral("StateChanged"), QStringLiteral("active"), 1,
                      QVariant::fromValue(ReferenciaAtspi{bus.baseService(), QDBusObjectPath(ruta)}));
    QWidget* foco = ventana->focusWidget() ? ventana->focusWidget() : ventana;
    QAccessibleEvent e(foco, QAccessible::Focus);
    EnviarAvisoAccesible(&e);
}

// Qt's bridge says nothing of what happened before it was switched on.
class Reavisador : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool activa) override
    {
        if (!activa)
            return;
        // Called as the bridge switches on, before it has set up what sends
        // its events: they go out once this call has returned.
        for (const QPointer<QWidget>& v : ventanas)
            if (v)
                QTimer::singleShot(0, v.data(), [v] {
                    if (v && v->isVisible() && v->isActiveWindow())
                        ReavisarVentana(v);
                });
    }

    std::vector<QPointer<QWidget>> ventanas;
};

} // namespace

void ReavisarAlEncenderse(QWidget* ventana)
{
    static Reavisador* reavisador = [] {
        auto* r = new Reavisador;
        QAccessible::installActivationObserver(r);
        return r;
    }();
    reavisador->ventanas.emplace_back(ventana);
}

namespace {

// A message is said once: the control it rode on reads as before once the
// focus leaves it.
void OlvidarAlSalir()
{
    static const bool olvidar = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* antes, QWidget*) {
            if (antes)
                antes->setProperty(PropiedadAnuncio, QVariant());
        });
        return true;
    }();
    Q_UNUSED(olvidar);
}

} // namespace

void Anunciar(QWidget* foco, const QString& texto)
{
    if (!foco)
        return;
    // The change carries its text, and that is what a reader speaks. The
    // description holds the message only while the change is sent: a reader
    // still busy with the focus that just came here would otherwise read it
    // with the control as well, and say it twice. A message that waited to
    // be read with the control is old news by now, and goes with it.
    foco->setProperty(PropiedadAnuncio, texto);
    AvisarTexto(foco, QStringLiteral("accessible-description"), texto);
    // Then Qt's own notice, which carries no text: a reader that keeps what
    // the text notice told asks the control again.
    QAccessibleEvent e(foco, QAccessible::DescriptionChanged);
    EnviarAvisoAccesible(&e);
    foco->setProperty(PropiedadAnuncio, QVariant());
}

void PrepararAnuncio(QWidget* control, const QString& texto)
{
    if (!control)
        return;
    OlvidarAlSalir();
    control->setProperty(PropiedadAnuncio, texto);
}

QString AnuncioDe(const QWidget* control)
{
    return control ? control->property(PropiedadAnuncio).toString() : QString();
}

Tramo TramoDeTexto(const QString& texto, int offset, QAccessible::TextBoundaryType tipo, int lado)
{
    const int n = static_cast<int>(texto.size());
    if (offset < 0 || offset > n || lado < -1 || lado > 1)
        return {};

    // The edges of the pieces, from 0 to n.
    std::vector<int> bordes{0};
    const auto anotar = [&](QTextBoundaryFinder::BoundaryType clase, bool soloPalabras) {
        QTextBoundaryFinder buscador(clase, texto);
        // Only steps forward are taken, so this is one pass at most.
        qsizetype ultimo = 0;
        for (qsizetype p = buscador.toNextBoundary(); p > ultimo && p < n; p = buscador.toNextBoundary()) {
            ultimo = p;
            // A word piece runs from a word edge to the next; the breaks
            // inside runs of spaces or punctuation are no edges of their own.
            if (!soloPalabras ||
                (buscador.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
                bordes.push_back(static_cast<int>(p));
        }
    };
    switch (tipo) {
    case QAccessible::CharBoundary:
        anotar(QTextBoundaryFinder::Grapheme, false);
        break;
    case QAccessible::WordBoundary:
        anotar(QTextBoundaryFinder::Word, true);
        break;
    case QAccessible::SentenceBoundary:
        anotar(QTextBoundaryFinder::Sentence, false);
        break;
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        // One line, one paragraph.
        break;
    }
    if (n > 0)
        bordes.push_back(n);
    const int piezas = static_cast<int>(bordes.size()) - 1;

    // The piece the offset lies in; index `piezas` is the empty piece after
    // the last character. At the end of the text the piece is the last word,
    // sentence or line, but that empty piece for a character.
    int k = piezas;
    if (offset < n)
        k = static_cast<int>(std::upper_bound(bordes.begin(), bordes.end(), offset) - bordes.begin()) - 1;
    else if (tipo != QAccessible::CharBoundary && piezas > 0)
        k = piezas - 1;
    k += lado;
    if (k < 0 || k > piezas)
        return {};
    if (k == piezas)
        return lado == 0 ? Tramo{n, n} : Tramo{};
    return {bordes[k], bordes[k + 1]};
}

void InstalarInterfacesAccesibles()
{
    static const bool instalada = [] {
        QAccessible::installFactory(Fabrica);
        return true;
    }();
    (void)instalada;
}
