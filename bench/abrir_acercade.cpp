// Click on the about icon to the about window mapped and exposed, on a real
// X server (bench/acercade.sh starts one). The click is handed to the icon
// in-process, so no xdotool start-up blurs the figure; what is timed is the
// handler, building the window and loading its picture, and the X server's
// round trip that maps it.
//
//   abrir_acercade [runs]      (20 by default)
#include "about/FormAcercade.h"
#include "pictures/FormFotos.h"
#include "window/FormPrincipal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class Cronometro : public QObject {
public:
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
        auto* acercade = qobject_cast<FormAcercade*>(QApplication::activeModalWidget());
        if (!acercade || acercade->windowHandle() != ventana)
            return false;
        ms.push_back(static_cast<double>(reloj.nsecsElapsed() - clic) / 1e6);
        clic = 0;
        // Closed on the next turn of the loop, once it has been painted.
        QTimer::singleShot(0, acercade, &FormAcercade::Form_Click);
        return false;
    }
};

double Percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int veces = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const FormFotos fotos = FormFotos::Integrado();
    FormPrincipal form(fotos);
    form.MostrarMaximizada();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the game's window did not appear\n");
        return 1;
    }
    Cronometro crono;
    crono.reloj.start();
    app.installEventFilter(&crono);

    // The first opening decodes the card and lays out the label's font
    // for the first time; it is shown apart from the rest.
    double primera = -1;
    for (int i = 0; i <= veces; ++i) {
        QTest::qWait(100);
        crono.clic = crono.reloj.nsecsElapsed();
        QTest::mouseClick(form.ImAcercade, Qt::LeftButton);
        if (i == 0 && !crono.ms.empty()) {
            primera = crono.ms.front();
            crono.ms.clear();
        }
    }
    if (crono.ms.size() != static_cast<size_t>(veces)) {
        std::fprintf(stderr, "the about window appeared %zu times out of %d\n", crono.ms.size(), veces);
        return 1;
    }
    for (size_t i = 0; i < crono.ms.size(); ++i)
        std::printf("%zu %.2f ms\n", i + 1, crono.ms[i]);
    const double mediana = Percentil(crono.ms, 0.5);
    std::printf("\nclick -> about window mapped and exposed, %d runs: median %.2f ms, min %.2f, p90 %.2f, max %.2f\n",
                veces, mediana, Percentil(crono.ms, 0), Percentil(crono.ms, 0.9), Percentil(crono.ms, 1));
    std::printf("first opening: %.2f ms\n", primera);
    std::printf("goal: within one frame (16.7 ms): %s\n", mediana <= 16.7 ? "met" : "NOT MET");
    return 0;
}
