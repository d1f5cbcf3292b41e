// The short messages a window gives screen readers, gathered one input at a time.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// Messages go out on the window's focused control. Inside a turn (one input
// handled) they wait and go out together as it ends: one message per input,
// said once, in the order things happened.
class Anunciador {
public:
    explicit Anunciador(QWidget& ventana);

    // Open while one input is handled; turns nest, and the outermost says
    // what the inner ones gathered. Names of controls are not read out
    // meanwhile: the message says what changed.
    class Turno {
    public:
        explicit Turno(Anunciador& a);
        ~Turno();
        Turno(const Turno&) = delete;
        Turno& operator=(const Turno&) = delete;

    private:
        Anunciador& anuncios;
    };

    // Said at once outside a turn; inside one, kept for its end unless the
    // same words already wait (both cards of a pair turn back in one message).
    void Anunciar(const QString& texto);
    // Kept for the turn's end even if the same words already wait.
    void Apuntar(const QString& texto);
    // Words that wait and are no news any more.
    void Olvidar(const QString& texto);
    // Words that wait, said otherwise in their place; nothing when they
    // do not wait.
    void Cambiar(const QString& texto, const QString& nuevo);
    // The messages of the turn so far, taken out of it.
    QString TomarPendientes();

private:
    void DecirPendientes();

    QWidget& ventana;
    int turnos = 0;
    QPointer<QWidget> focoAlEmpezar;
    QStringList pendientes;
};
