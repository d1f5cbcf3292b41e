// FormPrincipal: loading and saving the hall of fame, the record check and
// the clock's click that opens the hall of fame.
#include "records/FormRecords.h"
#include "records/ModuloGeneral.h"
#include "records/comprobar.h"
#include "window/FormPrincipal.h"
#include "window/reloj.h"

#include <QCloseEvent>

void FormPrincipal::CargarRecords()
{
    Records = CargarArchivoRecords(RutaRecords(), NumFotos);
}

bool FormPrincipal::GuardarRecords()
{
    RecordSinGuardar = !GuardarTablaRecords(RutaRecords(), Records, RecordsNuevos);
    return !RecordSinGuardar;
}

void FormPrincipal::GuardarAlTerminar()
{
    // A name still in its box is kept as if Enter had been pressed, which
    // saves.
    if (salon && salon->ConfirmarNombreAbierto())
        return;
    GuardarRecords();
}

bool FormPrincipal::EsNuevoRecord() const
{
    return ::EsNuevoRecord(Records, QString::number(juego.NumeroCartas()), TextoReloj(juego.CentesimasJugadas()));
}

FormRecords& FormPrincipal::Salon()
{
    if (!salon)
        salon = new FormRecords(this, {Mano, NumFotos, [this] { return GuardarRecords(); },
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
