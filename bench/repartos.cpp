// Memory over a long run: deals of 50 cards, every card turned face up and
// back down (each photo decoded and painted at the card's size), then Stop,
// again and again. Prints the resident memory after the first deal and every
// 50 deals, and the peak at the end.
//
//   bench/repartos [deals]      (300 by default)
//
// It shows the real main window (under X, or with QT_QPA_PLATFORM=offscreen)
// and plays it through the same handlers the window's events reach. Run it
// with XDG_DATA_HOME pointing at a scratch folder: the window loads the hall
// of fame from there.
#include "pictures/FormFotos.h"
#include "window/FormPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <cstdio>

namespace {

// A field of /proc/self/status in kB (VmRSS, VmHWM).
long CampoProc(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray clave = QByteArray(campo) + ':';
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(clave))
            return linea.mid(clave.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int repartos = argc > 1 ? std::atoi(argv[1]) : 300;
    const FormFotos fotos = FormFotos::Integrado();
    FormPrincipal f(fotos);
    f.MostrarMaximizada();
    if (!QTest::qWaitForWindowExposed(&f)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    f.ElegirNumero(50);
    long primero = 0;
    for (int r = 1; r <= repartos; ++r) {
        f.ImMenu_MouseDown(0, Qt::LeftButton, {}); // Play: a new deal
        for (int16_t k = 1; k <= f.NumFichas(); ++k) {
            // What turning the card over paints, and turning it back.
            f.PintarFicha(k, f.Juego().CartaEn(k).foto);
            QCoreApplication::processEvents();
            f.PintarFicha(k, 0);
        }
        QCoreApplication::processEvents();
        if (r == 1) {
            primero = CampoProc("VmRSS");
            std::printf("after deal %3d: VmRSS %ld kB\n", r, primero);
        }
        f.ImMenu_MouseDown(2, Qt::LeftButton, {}); // Stop
        QCoreApplication::processEvents();
        if (r % 50 == 0)
            std::printf("after deal %3d: VmRSS %ld kB (%+ld kB against the first)\n", r, CampoProc("VmRSS"),
                        CampoProc("VmRSS") - primero);
    }
    std::printf("VmHWM %ld kB\n", CampoProc("VmHWM"));
    return 0;
}
