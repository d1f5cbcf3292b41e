// Pictures of every window in every state, as PNG files, so that two builds
// can be compared pixel for pixel (bench/capturas.sh runs it and compares).
//
//   capturas <folder>
//
// The windows are driven offscreen through their public controls and
// handlers with the tests' support: the same photo draw (a fixed seed) and a
// clock that moves only when told, so that two builds of the same game give
// the same pictures. Each file is named after the state and the device pixel
// ratio it was drawn at ("-x1", "-x2"; QT_SCALE_FACTOR=2 for the latter).
#include "apoyo/formulario.h"
#include "about/FormAcercade.h"
#include "records/FormRecords.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

QString carpeta;
int fallos = 0;

void Guardar(QWidget* w, const QString& nombre)
{
    const QPixmap imagen = w->grab();
    const QString ruta =
        QStringLiteral("%1/%2-x%3.png").arg(carpeta, nombre).arg(qRound(imagen.devicePixelRatio()));
    if (!imagen.save(ruta)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(ruta));
        ++fallos;
    }
}

// Runs `abrir`, which shows a modal window (at once inside its own event
// loop, or later from a queued call), saves that window's picture once it
// is there and `listo` says it shows what is wanted, and closes it with
// `cerrar`.
void CapturarModal(const QString& nombre, const std::function<void()>& abrir,
                   const std::function<bool(QWidget*)>& listo, const std::function<void(QWidget*)>& cerrar)
{
    bool hecho = false;
    QTimer sondeo;
    sondeo.setInterval(5);
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (hecho || !w || !w->isVisible() || !listo(w))
            return;
        hecho = true;
        sondeo.stop();
        Guardar(w, nombre);
        cerrar(w);
    });
    sondeo.start();
    abrir();
    QElapsedTimer plazo;
    plazo.start();
    while (!hecho && !plazo.hasExpired(5000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!hecho) {
        std::fprintf(stderr, "%s: the window did not open\n", qPrintable(nombre));
        ++fallos;
    }
}

// Moves the test's clock on and redraws the label from it.
void Avanzar(Mesa& m, std::chrono::milliseconds cuanto)
{
    m.ahora += cuanto;
    m->TmrTempo_Timer();
}

FormRecords* ComoSalon(QWidget* w) { return qobject_cast<FormRecords*>(w); }

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: capturas <folder>\n");
        return 2;
    }
    carpeta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(carpeta);

    {
        Mesa m;
        // Pictured as a player first sees it: once the window is exposed.
        if (!QTest::qWaitForWindowExposed(m.form.get()))
            ++fallos;
        QCoreApplication::processEvents();
        Guardar(m.form.get(), QStringLiteral("principal-detenida"));

        m->LBNum_DblClick();
        QCoreApplication::processEvents();
        Guardar(m.form.get(), QStringLiteral("principal-editor"));
        QTest::keyClicks(m->TB(), QStringLiteral("16"));
        QTest::keyClick(m->TB(), Qt::Key_Return);
        QCoreApplication::processEvents();

        CapturarModal(
            QStringLiteral("salon-consulta"), [&] { m->LBTempo_Click(); }, [](QWidget* w) { return ComoSalon(w); },
            [](QWidget* w) { ComoSalon(w)->ImCerrar_Click(); });
        CapturarModal(
            QStringLiteral("acercade"), [&] { m->ImAcercade_Click(); },
            [](QWidget* w) { return qobject_cast<FormAcercade*>(w) != nullptr; },
            [](QWidget* w) { qobject_cast<FormAcercade*>(w)->Form_Click(); });

        m.Jugar(16);
        QCoreApplication::processEvents();
        Guardar(m.form.get(), QStringLiteral("principal-repartida"));

        m->ImFicha_Click(1);
        Avanzar(m, std::chrono::milliseconds(65420));
        QCoreApplication::processEvents();
        Guardar(m.form.get(), QStringLiteral("principal-carta"));

        m->ImMenu_MouseDown(1, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::processEvents();
        Guardar(m.form.get(), QStringLiteral("principal-pausada"));

        m->ImMenu_MouseDown(0, Qt::LeftButton, Qt::NoModifier);
        Avanzar(m, std::chrono::milliseconds(1770));
        // Mesa's table holds times nobody beats: no hall of fame opens.
        m.Resolver();
        QCoreApplication::processEvents();
        Guardar(m.form.get(), QStringLiteral("principal-terminada"));
    }
    {
        // A hall of fame with no times in it: the game's end is a record.
        Mesa m;
        if (!QTest::qWaitForWindowExposed(m.form.get()))
            ++fallos;
        m->Fama().Records = RecordsPorDefecto(m->NumFotos);
        m.Jugar(4);
        m->ImFicha_Click(1);
        Avanzar(m, std::chrono::milliseconds(3217));
        CapturarModal(
            QStringLiteral("salon-record"), [&] { m.Resolver(); },
            [](QWidget* w) { return ComoSalon(w) && ComoSalon(w)->TB->isVisible(); },
            [](QWidget* w) { QTest::keyClick(ComoSalon(w)->TB, Qt::Key_Escape); });
    }
    return fallos ? 1 : 0;
}
