// FormPrincipal: what screen readers call each control and card, and what
// pressing them does.
#include "window/accesibilidad.h"

#include "window/FormPrincipal.h"

QString NombreCarta(int16_t indice, int16_t foto, bool emparejada, const QString& descripcion)
{
    const QString carta = QStringLiteral("Carta %1, ").arg(indice);
    if (foto == 0)
        return carta + QStringLiteral("boca abajo");
    const QString cara = descripcion.isEmpty() ? QStringLiteral("foto %1").arg(foto) : descripcion;
    return carta + (emparejada ? QStringLiteral("emparejada: ") : QStringLiteral("descubierta: ")) + cara;
}

QString NombreVistas(const QString& caption)
{
    QString nombre = caption;
    return nombre.replace(QStringLiteral(" = "), QStringLiteral(": "));
}

QString NombreFilaRecord(const QString& numero, const QString& nombre, const QString& tiempo)
{
    QString quien = nombre.trimmed();
    // The file's marker of an empty entry is read as a word, not as signs.
    if (quien.size() >= 2 && quien.startsWith(QLatin1Char('<')) && quien.endsWith(QLatin1Char('>'))) {
        quien = quien.mid(1, quien.size() - 2).trimmed();
        if (quien == QStringLiteral("Vacío"))
            quien = QStringLiteral("vacío");
    }
    // An entry without a record has no time worth reading out.
    if (tiempo.trimmed().startsWith(QLatin1Char('<')))
        return QStringLiteral("%1 cartas, %2").arg(numero.trimmed(), quien);
    return QStringLiteral("%1 cartas, %2, %3").arg(numero.trimmed(), quien, tiempo.trimmed());
}

void FormPrincipal::PrepararAccesibilidad()
{
    // Pictures are buttons and labels static text unless told otherwise; the
    // menu icons, the about icon and the close icon are named by their tooltips.
    FrScore->setAccessibleName(QStringLiteral("Marcador"));
    ImUpDown[0]->NombreAccesible = [] { return QStringLiteral("Más cartas"); };
    ImUpDown[1]->NombreAccesible = [] { return QStringLiteral("Menos cartas"); };
    LBNumTit->NombreAccesible = [] { return QStringLiteral("Número"); };
    LBNum->NombreAccesible = [this] { return QStringLiteral("Número de cartas: ") + LBNum->Caption(); };
    LBNum->AccionAccesible = Accion::DobleClick;
    LBTempo->NombreAccesible = [this] { return QStringLiteral("Tiempo: ") + LBTempo->Caption(); };
    LBTempo->AccionAccesible = Accion::Click;
    LBVistas->NombreAccesible = [this] { return NombreVistas(LBVistas->Caption()); };
    LBVoltear->AccionAccesible = Accion::Click;
    // The template card is never shown or clicked.
    ImFicha[0]->AccionAccesible = Accion::Ninguna;
}

void FormPrincipal::PrepararFichaAccesible(int16_t index)
{
    // A frame turning light red comes with the card found: read it again.
    connect(Shficha[index], &Forma::CambioColor, ImFicha[index], [this, index] { ImFicha[index]->AvisarNombre(); });
    NombrarFicha(index);
}

void FormPrincipal::NombrarFicha(int16_t index)
{
    if (index == 0)
        return;
    // Read from the model: what the card's face is, never what its frame shows.
    ImFicha[index]->NombreAccesible = [this, index] {
        if (index > juego.NumFichas())
            return NombreCarta(index, 0, false, {});
        const Carta& carta = juego.CartaEn(index);
        const int16_t foto = carta.cara == Cara::Abajo ? 0 : carta.foto;
        return NombreCarta(index, foto, carta.cara == Cara::Encontrada,
                           foto == 0 ? QString() : Fotos.Descripcion(foto));
    };
}
