// How far the game clock drifts from the wall clock. The clock reads a
// monotonic time source, so late or lost timer events should only delay the
// label's redraw, never lose hundredths; a starved process (stopped with
// SIGSTOP from outside, see README.md) is the hard case.
//
//   bench/deriva_reloj [segundos] [--sin-pintar]      (60 s by default)
//
// It opens the real main window (under X, or with QT_QPA_PLATFORM=offscreen),
// starts a game, turns the first card over as a player would, which starts
// the clock, and lets the ordinary event loop run for the given wall time.
// With --sin-pintar the clock label stops repainting (its updates are turned
// off) while the clock still counts: the CPU figure then tells the price of
// the 100 Hz timer alone from that of drawing the label 100 times a second.
#include "pictures/FormFotos.h"
#include "window/FormPrincipal.h"
#include "game/reloj.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

double CpuSegundos()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

long long CentesimasContadas(const FormPrincipal& f)
{
    return f.Juego().CentesimasJugadas();
}

void Esperar(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = true;
    double segundos = 60.0;
    bool sinPintar = false;
    for (qsizetype i = 1; i < args.size() && ok; ++i) {
        if (args.at(i) == QStringLiteral("--sin-pintar"))
            sinPintar = true;
        else
            segundos = args.at(i).toDouble(&ok);
    }
    if (!ok || segundos <= 0) {
        std::fprintf(stderr, "usage: deriva_reloj [seconds] [--sin-pintar]\n");
        return 2;
    }

    const FormFotos fotos = FormFotos::Integrado();
    FormPrincipal f(fotos);
    f.MostrarMaximizada();
    // Let the window appear and settle before the clock starts.
    Esperar(500);

    f.ElegirNumero(16);
    f.ImMenu_MouseDown(0, Qt::LeftButton, {});
    Esperar(100);
    QElapsedTimer pared;
    f.ImFicha_Click(1);
    pared.start();
    const double cpu0 = CpuSegundos();
    if (sinPintar)
        f.LBTempo->setUpdatesEnabled(false);
    if (!f.TmrTempo->isActive()) {
        std::fprintf(stderr, "the clock did not start with the first click\n");
        return 1;
    }

    // A line every ten seconds shows whether the drift grows steadily or
    // comes from a few stalls.
    QTimer informe;
    informe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&informe, &QTimer::timeout, [&] {
        const double ms = static_cast<double>(pared.nsecsElapsed()) / 1e6;
        const auto contadas = CentesimasContadas(f);
        std::printf("  %6.1f s  clock %s  drift %+.3f %%\n", ms / 1000.0, qPrintable(f.LBTempo->Caption()),
                    (static_cast<double>(contadas) - ms / 10.0) / (ms / 10.0) * 100.0);
        std::fflush(stdout);
    });
    informe.start(10000);

    double ms = 0;
    double cpu = 0;
    QTimer::singleShot(static_cast<int>(segundos * 1000), Qt::PreciseTimer, &app, [&] {
        // Pause reads the clock and shows the exact time, as the end does.
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        ms = static_cast<double>(pared.nsecsElapsed()) / 1e6;
        cpu = CpuSegundos() - cpu0;
        QCoreApplication::quit();
    });
    QApplication::exec();

    const auto contadas = CentesimasContadas(f);
    const double esperadas = ms / 10.0;
    const double deriva = (static_cast<double>(contadas) - esperadas) / esperadas * 100.0;
    const QString texto = QString::fromStdString(TextoReloj(static_cast<int64_t>(contadas)));
    std::printf("wall time:            %.3f s (%.1f hundredths)\n", ms / 1000.0, esperadas);
    std::printf("game clock:           %s (%lld hundredths)%s\n", qPrintable(f.LBTempo->Caption()), contadas,
                f.LBTempo->Caption() == texto ? "" : "  [the label does not match the counters!]");
    std::printf("drift:                %+.3f %% (goal: under 0.5 %% either way) %s\n", deriva,
                std::abs(deriva) < 0.5 ? "met" : "NOT MET");
    std::printf("process CPU:          %.3f s = %.2f %% of a core%s\n", cpu, cpu / (ms / 1000.0) * 100.0,
                sinPintar ? " (clock label not painted)" : "");
    return 0;
}
