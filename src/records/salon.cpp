// FormPrincipal: loading and saving the hall of fame, the record check and
// the clock's click that opens the hall of fame.
#include "records/FormRecords.h"
#include "records/ModuloGeneral.h"
#include "records/comprobar.h"
#include "window/FormPrincipal.h"

#include <QCloseEvent>
#include <QFile>

#include <cstdio>

void FormPrincipal::CargarRecords()
{
    Records = CargarArchivoRecords(RutaRecords(), NumFotos);
}

namespace {

void Avisar(const QString& texto)
{
    std::fputs(("tolvin: " + texto + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

bool FormPrincipal::GuardarRecords()
{
    const QString ruta = RutaRecords();
    const PlanGuardado plan = PlanearGuardado(ruta, Records, RecordsNuevos);
    bool guardado = false;
    if (!plan.escribir) {
        if (!plan.motivo.isEmpty())
            Avisar(QStringLiteral("%1 %2; el salón de la fama no se guarda").arg(ruta, plan.motivo));
        // With no record of this run to keep, nothing is lost.
        guardado = RecordsNuevos.empty();
    } else {
        char error[512] = "";
        // A failed write leaves the previous file as it was.
        guardado = EjecutarGuardado(plan, error, sizeof error);
        if (!guardado)
            Avisar(QStringLiteral("no se pudo guardar el salón de la fama en %1: %2")
                       .arg(QFile::decodeName(plan.destino), QString::fromLocal8Bit(error)));
        else if (plan.apartar)
            Avisar(QStringLiteral("%1 no se podía leer: se ha apartado como %1.bad-… y se ha escrito el salón de "
                                  "la fama de nuevo")
                       .arg(QFile::decodeName(plan.destino)));
    }
    RecordSinGuardar = !guardado;
    return guardado;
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
    return ::EsNuevoRecord(Records, LBNum->Caption(), LBTempo->Caption());
}

FormRecords& FormPrincipal::Salon()
{
    if (!salon)
        salon = new FormRecords(*this);
    return *salon;
}

void FormPrincipal::LBTempo_Click()
{
    FormRecords& ventana = Salon();
    ventana.EsRecord = false;
    if (juego.Detenido() && !juego.Pausado())
        ventana.Mostrar();
}

void FormPrincipal::closeEvent(QCloseEvent* e)
{
    // The close icon and the window manager both end here.
    GuardarAlTerminar();
    QWidget::closeEvent(e);
}
