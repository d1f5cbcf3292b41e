// The about window: the card picture with the version in its top-right
// corner. A click closes it; its only label swallows clicks of its own.
#pragma once

#include "platform/controles.h"

#include <QCursor>
#include <QDialog>
#include <QImage>

class QScreen;

class FormAcercade : public QDialog {
    Q_OBJECT
public:
    // `padre` is the game's window: the desktop keeps the about window
    // above it, and never lets the game hide the modal window it waits for.
    FormAcercade(const QCursor& mano, QWidget* padre);

    Etiqueta* LBVer;

    void Form_Load();
    void Form_Click();
    // Loads the window, centres it on the screen and waits until a click
    // closes it. No other window takes input meanwhile.
    void MostrarModal(QScreen* pantalla = nullptr);
    void Centrar(QScreen* pantalla);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QImage tarjeta;
    bool pulsada = false;
};

// "v2.0.0": the version the build was given, without leading zeros.
QString TextoVersion();
// The words the card's picture shows (tools/dibujos draws them), word for word.
QString TextoTarjeta();
