// The smallest Qt Widgets program that opens a window the way the game does:
// frameless, maximized and given the whole screen. Its start-up time is the
// floor that the game's own start-up is compared against.
//
// With --texto it also shows one line of text in the game's label font, so
// that the price of bringing up the font system (fontconfig, FreeType) can
// be told apart from the rest of the game's start-up.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Vacia"));
    ventana.setWindowFlag(Qt::FramelessWindowHint);
    if (QScreen* pantalla = ventana.screen())
        ventana.setGeometry(pantalla->availableGeometry());
    if (QCoreApplication::arguments().contains(QStringLiteral("--texto"))) {
        auto* texto = new QLabel(QStringLiteral("00h 00m 00s 00"), &ventana);
        QFont fuente(QStringLiteral("Arial"));
        fuente.setPixelSize(13);
        fuente.setBold(true);
        texto->setFont(fuente);
        texto->move(10, 10);
    }
    ventana.showMaximized();
    return QApplication::exec();
}
