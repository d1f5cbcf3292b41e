// Click on a control to its modal window mapped and exposed: the timing shared by abrir_acercade and abrir_salon.
//
// The click is handed to the control in-process, so no xdotool start-up
// blurs the figure. The clock stops on the first expose of the modal window
// of the awaited type, which is then closed on the next turn of the loop.
#pragma once

#include "window/FormPrincipal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace abrir_ventana {

template <class Ventana>
class Cronometro : public QObject {
public:
    explicit Cronometro(void (Ventana::*cerrar)()) : cerrar_(cerrar) { reloj.start(); }

    QElapsedTimer reloj;
    qint64 clic = 0;
    std::vector<double> ms;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Expose || !clic)
            return false;
        auto* ventana = qobject_cast<QWindow*>(o);
        if (!ventana || !ventana->isExposed())
            return false;
        auto* modal = qobject_cast<Ventana*>(QApplication::activeModalWidget());
        if (!modal || modal->windowHandle() != ventana)
            return false;
        ms.push_back(static_cast<double>(reloj.nsecsElapsed() - clic) / 1e6);
        clic = 0;
        // Closed on the next turn of the loop, once it has been painted.
        QTimer::singleShot(0, modal, cerrar_);
        return false;
    }

private:
    void (Ventana::*cerrar_)();
};

inline double Percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Shows the game's window maximized and waits until it is on screen.
inline bool MostrarPrincipal(FormPrincipal& form)
{
    form.MostrarMaximizada();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the game's window did not appear\n");
        return false;
    }
    return true;
}

struct Aperturas {
    std::vector<double> ms; // every opening after the first, in order
    double primera = -1;    // the first opening, or -1 if it was not seen
};

// Clicks `control` veces + 1 times, each opening a `Ventana` that `cerrar`
// closes. The first opening pays for work done once (decoding pictures,
// laying out fonts), so it is kept apart from the rest. Says so on stderr,
// naming the window `nombre`, and gives nothing when the window did not
// appear on every click.
template <class Ventana>
std::optional<Aperturas> MedirAperturas(QWidget* control, void (Ventana::*cerrar)(), int veces, const char* nombre)
{
    Cronometro<Ventana> crono(cerrar);
    QApplication::instance()->installEventFilter(&crono);
    Aperturas aperturas;
    for (int i = 0; i <= veces; ++i) {
        QTest::qWait(100);
        crono.clic = crono.reloj.nsecsElapsed();
        QTest::mouseClick(control, Qt::LeftButton);
        if (i == 0 && !crono.ms.empty()) {
            aperturas.primera = crono.ms.front();
            crono.ms.clear();
        }
    }
    QApplication::instance()->removeEventFilter(&crono);
    if (crono.ms.size() != static_cast<size_t>(veces)) {
        std::fprintf(stderr, "the %s appeared %zu times out of %d\n", nombre, crono.ms.size(), veces);
        return std::nullopt;
    }
    aperturas.ms = std::move(crono.ms);
    return aperturas;
}

} // namespace abrir_ventana
