// Click on the about icon to the about window mapped and exposed, on a real
// X server (bench/acercade.sh starts one). The click is handed to the icon
// in-process, so no xdotool start-up blurs the figure; what is timed is the
// handler, building the window and loading its picture, and the X server's
// round trip that maps it.
//
//   abrir_acercade [runs]      (20 by default)
#include "abrir_ventana.h"
#include "about/FormAcercade.h"
#include "pictures/FormFotos.h"
#include "window/FormPrincipal.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

using abrir_ventana::Percentil;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int veces = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const FormFotos fotos = FormFotos::Integrado();
    FormPrincipal form(fotos);
    if (!abrir_ventana::MostrarPrincipal(form))
        return 1;

    // The first opening decodes the card and lays out the label's font
    // for the first time; it is shown apart from the rest.
    const auto aperturas =
        abrir_ventana::MedirAperturas(form.ImAcercade, &FormAcercade::Form_Click, veces, "about window");
    if (!aperturas)
        return 1;
    const std::vector<double>& ms = aperturas->ms;
    for (size_t i = 0; i < ms.size(); ++i)
        std::printf("%zu %.2f ms\n", i + 1, ms[i]);
    const double mediana = Percentil(ms, 0.5);
    std::printf("\nclick -> about window mapped and exposed, %d runs: median %.2f ms, min %.2f, p90 %.2f, max %.2f\n",
                veces, mediana, Percentil(ms, 0), Percentil(ms, 0.9), Percentil(ms, 1));
    std::printf("first opening: %.2f ms\n", aperturas->primera);
    std::printf("goal: within one frame (16.7 ms): %s\n", mediana <= 16.7 ? "met" : "NOT MET");
    return 0;
}
