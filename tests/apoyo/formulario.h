// A main window at 1024 × 768 on the offscreen platform, and helpers that
// play it the way a player would.
#pragma once

#include "pictures/FormFotos.h"
#include "records/SalonDeLaFama.h"
#include "apoyo/mesa_modelo.h"
#include "window/FormPrincipal.h"

#include <QTest>

#include <chrono>
#include <map>
#include <memory>

// Two left clicks at the middle of a control, as the X server delivers them
// to the application: press, release, press, release, the second press
// `separacion` ms after the first. Qt itself decides whether the pair is a
// double click, by its double-click interval, exactly as for a real mouse.
inline void DosClics(QWidget* control, int separacion, Qt::KeyboardModifiers teclas = Qt::NoModifier)
{
    // Each gesture starts well after the last one, so that no two gestures
    // ever join into one double click.
    static int reloj = 1 << 20;
    reloj += 100000;
    QWindow* ventana = control->window()->windowHandle();
    const QPoint centro = control->rect().center();
    const QPoint local = control->mapTo(control->window(), centro);
    const QPoint global = control->mapToGlobal(centro);
    for (int t : {reloj, reloj + separacion}) {
        qt_handleMouseEvent(ventana, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, teclas, t);
        qt_handleMouseEvent(ventana, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, teclas,
                            t + 30);
    }
}
// Well within Qt's double-click interval, and well beyond it.
inline constexpr int Rapido = 120;
inline constexpr int Lento = 2000;

// Waits for the writer thread to finish what it was asked, and lets the
// window hear how it went.
inline void EsperarAlEscritor(FormPrincipal& f)
{
    QVERIFY(f.Fama().Esperar(10000));
    QCoreApplication::processEvents();
}

// The hall of fame's file, for Qt's file calls (the tests' folders are text).
inline QString RutaRecords(FormPrincipal&)
{
    return QString::fromStdString(RutaArchivoRecords());
}

// The pending record this process keeps beside a file while a name is typed.
inline QString RutaPendiente(const QString& archivo)
{
    return archivo + QStringLiteral(".pendiente-%1").arg(QCoreApplication::applicationPid());
}

struct Mesa {
    explicit Mesa(FormFotos catalogo = FormFotos::Integrado(), QSize tamano = {1024, 768}, GanchosDisco ganchos = {})
        : fotos(std::move(catalogo))
        , form(std::make_unique<FormPrincipal>(fotos, nullptr, std::move(ganchos)))
    {
        form->Juego().Motor.seed(2024);
        // The clock reads this time, which moves only when a test moves it.
        form->Juego().CambiarFuente([this] { return ahora; });
        // Games played here beat no time, so the hall of fame stays shut;
        // the hall-of-fame tests set the table they need.
        form->Fama().Records = RecordsPorDefecto(form->NumFotos);
        for (TipoRecord& r : form->Fama().Records)
            r.Tiempo = QStringLiteral("00h 00m 00s 00");
        form->resize(tamano);
        form->show();
    }

    // A window that closed saved the table: the next test starts with no
    // file, as a first run does, so that the table it sets in memory is
    // what the record check finds.
    ~Mesa()
    {
        const QString ruta = RutaRecords(*form);
        // The store waits for its writer as it goes.
        form.reset();
        QFile::remove(ruta);
    }
    Mesa(const Mesa&) = delete;
    Mesa& operator=(const Mesa&) = delete;

    FormPrincipal& operator*() { return *form; }
    FormPrincipal* operator->() { return form.get(); }

    void Jugar(int cartas, Qt::KeyboardModifiers teclas = Qt::NoModifier)
    {
        form->ElegirNumero(int16_t(cartas));
        form->ImMenu_MouseDown(0, Qt::LeftButton, teclas);
    }

    // The photo a card carries; the template (0) carries none.
    int Foto(int i) const { return i >= 1 && i <= form->Juego().NumFichas() ? form->Juego().CartaEn(int16_t(i)).foto : 0; }
    bool Encontrada(int i) const { return form->Juego().CartaEn(int16_t(i)).cara == Cara::Encontrada; }

    int Pareja(int i) const { return ::Pareja(form->Juego(), i); }
    int NoPareja(int i) const { return ::Otra(form->Juego(), {i}); }
    int Otra(std::initializer_list<int> no) const { return ::Otra(form->Juego(), no); }
    bool EsPareja(int i, int j) const { return ::EsPareja(form->Juego(), i, j); }

    // Every pair found, one turn each, through the cards' click handler,
    // and the record check's answer heard.
    void Resolver()
    {
        ::Resolver(form->Juego(), [this](int i) { form->ImFicha_Click(int16_t(i)); });
        Comprobado();
    }

    // The record check of a game that ended has its answer from the writer,
    // and the window hears it (the hall of fame, on a record, opens at the
    // next turn of the event loop).
    void Comprobado()
    {
        QVERIFY(form->Fama().Esperar(10000));
        QCoreApplication::sendPostedEvents(form.get(), QEvent::MetaCall);
    }

    std::chrono::nanoseconds ahora{0};
    FormFotos fotos;
    std::unique_ptr<FormPrincipal> form;
};
