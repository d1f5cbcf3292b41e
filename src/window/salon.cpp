// FormPrincipal: loading and saving the hall of fame, the record check and
// the clock's click that opens the hall of fame.
#include "records/FormRecords.h"
#include "records/ModuloGeneral.h"
#include "records/comprobar.h"
#include "records/escritor.h"
#include "window/FormPrincipal.h"
#include "game/reloj.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>

void FormPrincipal::CargarRecords()
{
    const std::string ruta = RutaArchivoRecords();
    Records = CargarRecordsAlEmpezar(ruta, NumFotos);
    // The writer tells how a save went from its own thread; the window
    // hears it on its own, if it is still there.
    EscritorRecords::Unico().Configurar(ruta, [ruta, ventana = QPointer<FormPrincipal>(this)](const Guardado& g) {
        InformarGuardado(g, ruta);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [ventana, bien = g.conservado] {
                if (!ventana)
                    return;
                ventana->RecordSinGuardar = !bien;
                if (ventana->salon)
                    ventana->salon->MostrarGuardado(bien);
            },
            Qt::QueuedConnection);
    });
}

void FormPrincipal::GuardarRecords()
{
    EscritorRecords::Unico().Guardar(EntradasDe(Records), EntradasDe(RecordsNuevos));
}

void FormPrincipal::GuardarAlTerminar()
{
    // A name still in its box is kept as if Enter had been pressed, which
    // saves.
    if (!salon || !salon->ConfirmarNombreAbierto())
        GuardarRecords();
    // The game is ending: this one save is waited for, within bounds.
    EscritorRecords::Unico().Esperar(EsperaGuardado + 3000);
}

bool FormPrincipal::EsNuevoRecord()
{
    const int16_t cartas = juego.NumeroCartas();
    const QString tiempo = QString::fromStdString(TextoReloj(juego.CentesimasJugadas()));
    const auto vigente = LeerVigente(RutaArchivoRecords(), Records, RecordsNuevos, cartas);
    if (vigente)
        Records = vigente->tabla;
    // Another game's name box open on a better time: that one is the record.
    if (vigente && vigente->pendienteAjeno && !MejoraTiempo(tiempo, RecordDe(*vigente->pendienteAjeno).Tiempo))
        return false;
    return ::EsNuevoRecord(Records, QString::number(cartas), tiempo);
}

FormRecords& FormPrincipal::Salon()
{
    if (!salon)
        salon = new FormRecords(this, {Mano, NumFotos, [this] { GuardarRecords(); },
                                       [this] { return RecordSinGuardar; },
                                       [this](int16_t n) { ElegirNumero(n); }});
    return *salon;
}

void FormPrincipal::LBTempo_Click()
{
    FormRecords& ventana = Salon();
    ventana.EsRecord = false;
    if (juego.Detenido() && !juego.Pausado()) {
        ventana.Mostrar();
        ConfirmarNumeroDelSalon();
    } else {
        Anunciar(QStringLiteral("Partida en curso"));
    }
}

void FormPrincipal::closeEvent(QCloseEvent* e)
{
    // The close icon and the window manager both end here.
    GuardarAlTerminar();
    QWidget::closeEvent(e);
}
