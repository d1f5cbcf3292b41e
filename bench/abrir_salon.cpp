// Click on the clock to the hall of fame mapped and exposed, on a real X
// server (bench/salon.sh starts one), with a table of 24 entries or of
// 32767. The click is handed to the clock in-process, so no xdotool
// start-up blurs the figure; what is timed is the handler, building the
// window and the rows of its first page, and the X server's round trip that
// maps it.
//
//   abrir_salon entries [runs]      (runs: 20 by default)
#include "abrir_ventana.h"
#include "pictures/FormFotos.h"
#include "records/FormRecords.h"
#include "records/SalonDeLaFama.h"
#include "window/FormPrincipal.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

using abrir_ventana::Percentil;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int entradas = argc > 1 ? std::clamp(atoi(argv[1]), 1, 32767) : 24;
    const int veces = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    const FormFotos fotos = FormFotos::Integrado();
    FormPrincipal form(fotos);
    // Every entry holds a record, as after a long time of play.
    std::vector<TipoRecord>& Records = form.Fama().Records;
    Records.clear();
    for (int i = 0; i < entradas; ++i)
        Records.push_back({QStringLiteral("Pérez Álvarez, María José"), static_cast<int16_t>(4 + 2 * (i % 24)),
                           QStringLiteral("00h 03m 27s 91")});
    if (!abrir_ventana::MostrarPrincipal(form))
        return 1;

    const auto aperturas =
        abrir_ventana::MedirAperturas(form.LBTempo, &FormRecords::ImCerrar_Click, veces, "hall of fame");
    if (!aperturas)
        return 1;
    const std::vector<double>& ms = aperturas->ms;
    const double mediana = Percentil(ms, 0.5);
    std::printf("%d entries: click -> hall of fame mapped and exposed, %d runs: median %.2f ms, min %.2f, p90 %.2f, "
                "max %.2f; first opening %.2f ms\n",
                entradas, veces, mediana, Percentil(ms, 0), Percentil(ms, 0.9), Percentil(ms, 1), aperturas->primera);
    std::printf("goal: within one frame (16.7 ms): %s\n", mediana <= 16.7 ? "met" : "NOT MET");
    return 0;
}
