// The about window: its picture, the version drawn on it, and the click that closes it.
#include "about/FormAcercade.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

QString TextoVersion()
{
    return QStringLiteral("v%1.%2.%3").arg(TOLVIN_VERSION_MAYOR).arg(TOLVIN_VERSION_MENOR).arg(TOLVIN_VERSION_REVISION);
}

QString TextoTarjeta()
{
    return QStringLiteral("Tolvin Juegos. Equipo Tolvin. Juegos de escritorio para Linux. Hecho con C++ y Qt. Tolvin");
}

FormAcercade::FormAcercade(const QCursor& mano, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint)
    , tarjeta(CargarDibujo(QStringLiteral(":/acercade.png")))
{
    setWindowTitle(QStringLiteral("tolvin"));
    setAccessibleName(QStringLiteral("Acerca de Tolvin"));
    setModal(true);
    setCursor(mano);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);
    setFixedSize(APixeles({0, 0, 5250, 3150}).size());

    LBVer = new Etiqueta(this);
    LBVer->Move(3960, 120, 1095, 255);
    LBVer->setCaption(QStringLiteral("versión"));
    LBVer->setAlignment(Qt::AlignRight);
    LBVer->setForeColor(0x00404040);
    LBVer->setFont(FuenteEtiqueta(8.25f, false));
}

void FormAcercade::Form_Load()
{
    LBVer->setCaption(TextoVersion());
    LBVer->setAccessibleName(LBVer->Caption());
    // The card's words are a picture; a screen reader reads them from here,
    // in the order the eye reads the card.
    setAccessibleDescription(TextoTarjeta() + QStringLiteral(". ") + TextoVersion());
}

void FormAcercade::Form_Click()
{
    accept();
}

void FormAcercade::Centrar(QScreen* pantalla)
{
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    QRect r(QPoint(0, 0), size());
    r.moveCenter(pantalla->geometry().center());
    move(r.topLeft());
}

void FormAcercade::MostrarModal(QScreen* pantalla)
{
    Form_Load();
    Centrar(pantalla);
    exec();
}

void FormAcercade::paintEvent(QPaintEvent*)
{
    // Unscaled from the top-left corner; its transparent parts show the
    // white ground.
    QPainter p(this);
    p.drawImage(QPoint(0, 0), tarjeta);
}

void FormAcercade::mousePressEvent(QMouseEvent* e)
{
    pulsada = e->button() == Qt::LeftButton;
}

void FormAcercade::mouseReleaseEvent(QMouseEvent* e)
{
    const bool eraClick = pulsada && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pulsada = false;
    if (eraClick)
        Form_Click();
}

void FormAcercade::keyPressEvent(QKeyEvent* e)
{
    // Escape closes it, so a player without a mouse is never left in front
    // of it; no other key does.
    e->accept();
    if (e->key() == Qt::Key_Escape)
        accept();
}

void FormAcercade::closeEvent(QCloseEvent* e)
{
    // Nor does the window manager's close key (Alt+F4): only a click closes
    // the card.
    if (e->spontaneous())
        e->ignore();
}
