#include "game/instancia.h"
#include "game/senales.h"
#include "pictures/FormFotos.h"
#include "window/FormPrincipal.h"

#include <QApplication>
#include <QSessionManager>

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

    // However the game ends, the hall of fame reaches the disk: the close
    // icon and the window manager close the window, which saves it; a
    // session that ends and a signal save it here.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.GuardarRecords(); });
    SenalesDeCierre senales;
    QObject::connect(&senales, &SenalesDeCierre::Recibida, &form, [&form] {
        form.GuardarRecords();
        QCoreApplication::exit(0);
    });

    form.MostrarMaximizada();
    return QApplication::exec();
}
