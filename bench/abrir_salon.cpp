// Click on the clock to the hall of fame mapped and exposed, on a real X
// server (bench/salon.sh starts one), with a table of 24 entries or of
// 32767. The click is handed to the clock in-process, so no xdotool
// start-up blurs the figure; what is timed is the handler, building the
// window and the rows of its first page, and the X server's round trip that
// maps it.
//
//   abrir_salon entries [runs]      (runs: 20 by default)
#include "pictures/FormFotos.h"
#include "records/FormRecords.h"
#include "records/ModuloGeneral.h"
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
        auto* salon = qobject_cast<FormRecords*>(QApplication::activeModalWidget());
        if (!salon || salon->windowHandle() != ventana)
            return false;
        ms.push_back(static_cast<double>(reloj.nsecsElapsed() - clic) / 1e6);
        clic = 0;
        // Closed on the next turn of the loop, once it has been painted.
        QTimer::singleShot(0, salon, &FormRecords::ImCerrar_Click);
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
    const int entradas = argc > 1 ? std::clamp(atoi(argv[1]), 1, 32767) : 24;
    const int veces = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    const FormFotos fotos = FormFotos::Integrado();
    FormPrincipal form(fotos);
    // Every entry holds a record, as after a long time of play.
    Records.clear();
    for (int i = 0; i < entradas; ++i)
        Records.push_back({QStringLiteral("Pérez Álvarez, María José"), static_cast<int16_t>(4 + 2 * (i % 24)),
                           QStringLiteral("00h 03m 27s 91")});
    form.MostrarMaximizada();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the game's window did not appear\n");
        return 1;
    }
    Cronometro crono;
    crono.reloj.start();
    app.installEventFilter(&crono);

    double primera = -1;
    for (int i = 0; i <= veces; ++i) {
        QTest::qWait(100);
        crono.clic = crono.reloj.nsecsElapsed();
        QTest::mouseClick(form.LBTempo, Qt::LeftButton);
        if (i == 0 && !crono.ms.empty()) {
            primera = crono.ms.front();
            crono.ms.clear();
        }
    }
    if (crono.ms.size() != static_cast<size_t>(veces)) {
        std::fprintf(stderr, "the hall of fame appeared %zu times out of %d\n", crono.ms.size(), veces);
        return 1;
    }
    const double mediana = Percentil(crono.ms, 0.5);
    std::printf("%d entries: click -> hall of fame mapped and exposed, %d runs: median %.2f ms, min %.2f, p90 %.2f, "
                "max %.2f; first opening %.2f ms\n",
                entradas, veces, mediana, Percentil(crono.ms, 0), Percentil(crono.ms, 0.9), Percentil(crono.ms, 1),
                primera);
    std::printf("goal: within one frame (16.7 ms): %s\n", mediana <= 16.7 ? "met" : "NOT MET");
    return 0;
}
