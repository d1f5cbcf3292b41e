#include "game/instancia.h"
#include "pictures/FormFotos.h"
#include "window/FormPrincipal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tolvin"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(TOLVIN_VERSION_MAYOR)
                                            .arg(TOLVIN_VERSION_MENOR)
                                            .arg(TOLVIN_VERSION_REVISION));

    const auto instancia = TomarInstanciaUnica();
    if (!instancia)
        return 0;

    const FormFotos fotos = FormFotos::Integrado();
    FormPrincipal form(fotos);
    form.MostrarMaximizada();
    return QApplication::exec();
}
