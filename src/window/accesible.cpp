// Accessible interfaces of pictures, labels and the game's windows.
#include "window/accesible.h"

#include "window/controles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>

#include <algorithm>
#include <typeinfo>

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
        return control->AccionAccesible == Accion::Ninguna ? rolSinAccion : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return control->Nombre();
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
            if (w && !w->isWindow() && !qobject_cast<Forma*>(w) && !qobject_cast<Contorno*>(w))
                hijos.append(w);
        }
        return EnOrdenDeLectura(hijos);
    }
};

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto)
{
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

void InstalarInterfacesAccesibles()
{
    static const bool instalada = [] {
        QAccessible::installFactory(Fabrica);
        return true;
    }();
    (void)instalada;
}
