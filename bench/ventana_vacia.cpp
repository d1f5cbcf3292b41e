// The smallest Qt Widgets program that opens a window the way the game does:
// frameless, maximized and given the whole screen. Its start-up time is the
// floor that the game's own start-up is compared against.
//
// With --texto it also shows one line of text in the game's label font, so
// that the price of bringing up the font system (fontconfig, FreeType) can
// be told apart from the rest of the game's start-up.
//
// With --reloj that line is a running clock in the game's text form: a 10 ms
// timer reads the elapsed time and sets the label at most 25 times a second.
// What the game's clock costs in a bare Qt window, the reference for its CPU
// while a game runs. With --reloj-cada-10 the label is set at every 10 ms
// event, a hundred redraws a second. With --reloj-cada-40 a 40 ms coarse
// timer sets the label at every event, as the game's clock does now: what
// the toolkit costs at the game's redraw rate.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Vacia"));
    ventana.setWindowFlag(Qt::FramelessWindowHint);
    if (QScreen* pantalla = ventana.screen())
        ventana.setGeometry(pantalla->availableGeometry());
    const QStringList args = QCoreApplication::arguments();
    QElapsedTimer desde;
    qint64 ultimo = -1000;
    QTimer tic;
    const bool cada10 = args.contains(QStringLiteral("--reloj-cada-10"));
    const bool cada40 = args.contains(QStringLiteral("--reloj-cada-40"));
    const bool reloj = cada10 || cada40 || args.contains(QStringLiteral("--reloj"));
    if (args.contains(QStringLiteral("--texto")) || reloj) {
        auto* texto = new QLabel(QStringLiteral("00h 00m 00s 00"), &ventana);
        QFont fuente(QStringLiteral("Arial"));
        fuente.setPixelSize(13);
        fuente.setBold(true);
        texto->setFont(fuente);
        texto->setGeometry(10, 10, 120, 18);
        if (reloj) {
            desde.start();
            tic.setTimerType(cada40 ? Qt::CoarseTimer : Qt::PreciseTimer);
            QObject::connect(&tic, &QTimer::timeout, texto, [&desde, &ultimo, cada10, cada40, texto] {
                const qint64 ms = desde.elapsed();
                if (!cada10 && !cada40 && ms - ultimo < 40)
                    return;
                ultimo = ms;
                const qint64 c = ms / 10;
                texto->setText(QStringLiteral("%1h %2m %3s %4")
                                   .arg(c / 360000, 2, 10, QLatin1Char('0'))
                                   .arg(c / 6000 % 60, 2, 10, QLatin1Char('0'))
                                   .arg(c / 100 % 60, 2, 10, QLatin1Char('0'))
                                   .arg(c % 100, 2, 10, QLatin1Char('0')));
            });
            tic.start(cada40 ? 40 : 10);
        }
    }
    ventana.showMaximized();
    return QApplication::exec();
}
