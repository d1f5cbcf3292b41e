#include "platform/cifras.h"

#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace {

bool EsCifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Only plain Latin text is taken: no line breaks or tabs, which drawText
// treats on its own, no "&", and nothing written right to left.
bool Sencillo(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return ((u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff)) && u != u'&';
    });
}

QString Molde(const QString& texto)
{
    QString molde = texto;
    for (QChar& c : molde)
        if (EsCifra(c))
            c = u'0';
    return molde;
}

QString ConCifra(const QString& molde, QChar cifra)
{
    QString texto = molde;
    for (QChar& c : texto)
        if (c == u'0')
            c = cifra;
    return texto;
}

struct Linea {
    QGlyphRun corrida;
    qreal avance = 0;
    qreal ancho = 0;
    qreal alto = 0;
};

// One line laid out as drawText lays out a line it may not wrap: as wide as
// it likes, at the top of the box.
std::optional<Linea> Maquetar(const QString& texto, const QFont& fuente, const QPaintDevice* dispositivo)
{
    QTextLayout capa(texto, fuente, dispositivo);
    capa.beginLayout();
    QTextLine linea = capa.createLine();
    if (!linea.isValid())
        return std::nullopt;
    linea.setLineWidth(0x01000000);
    linea.setPosition(QPointF(0, 0));
    capa.endLayout();
    QList<QGlyphRun> corridas = capa.glyphRuns();
    // One run in one font, one glyph for each character.
    if (corridas.size() != 1 || corridas.front().glyphIndexes().size() != texto.size())
        return std::nullopt;
    return Linea{corridas.front(), linea.horizontalAdvance(), linea.naturalTextWidth(), linea.height()};
}

// Every ordered pair of digits, each starting at an even place.
QString TodosLosPares()
{
    QString pares;
    for (char16_t a = u'0'; a <= u'9'; ++a)
        for (char16_t b = u'0'; b <= u'9'; ++b) {
            pares += QChar(a);
            pares += QChar(b);
        }
    return pares;
}

} // namespace

bool RotuloDeCifras::Preparar(QPainter& p, const Clave& c)
{
    if (p.layoutDirection() == Qt::RightToLeft || !Sencillo(c.molde) || !c.molde.contains(u'0'))
        return false;
    const std::optional<Linea> base = Maquetar(c.molde, c.fuente, p.device());
    if (!base)
        return false;

    const QRawFont letra = base->corrida.rawFont();
    const QList<quint32> glifos = letra.glyphIndexesForString(QStringLiteral("0123456789"));
    if (glifos.size() != 10 || glifos.contains(0))
        return false;
    std::copy(glifos.begin(), glifos.end(), cifras.begin());
    corrida = base->corrida;
    huecos.clear();
    for (int i = 0; i < c.molde.size(); ++i)
        if (c.molde[i] == u'0')
            huecos << i;

    // Each digit in every place of the mould: the same positions, and the
    // very glyphs a swap would give.
    for (int d = 0; d < 10; ++d) {
        const QString texto = ConCifra(c.molde, QChar(u'0' + d));
        const std::optional<Linea> otra = Maquetar(texto, c.fuente, p.device());
        if (!otra || otra->corrida.positions() != base->corrida.positions()
            || otra->corrida.glyphIndexes() != Sustituidos(texto))
            return false;
    }

    // Two digits side by side, whichever they are, keep one step apart.
    const QString pares = TodosLosPares();
    const std::optional<Linea> todos = Maquetar(pares, c.fuente, p.device());
    if (!todos)
        return false;
    const QList<QPointF> puestos = todos->corrida.positions();
    const QList<quint32> dibujos = todos->corrida.glyphIndexes();
    const qreal paso = puestos[1].x() - puestos[0].x();
    for (int i = 0; i < pares.size(); ++i)
        if (dibujos[i] != cifras[pares[i].unicode() - u'0'] || puestos[i].y() != puestos[0].y()
            || puestos[i].x() != puestos[0].x() + i * paso)
            return false;

    // Where drawText puts the line in the box, and whether it would clip it.
    const QRectF caja(c.caja);
    qreal x = 0;
    qreal xLimites = 0;
    if (c.alineacion & Qt::AlignRight) {
        x = caja.width() - base->avance;
        xLimites = caja.width() - base->ancho;
    } else if (c.alineacion & Qt::AlignHCenter) {
        x = (caja.width() - base->avance) / 2;
        xLimites = (caja.width() - base->ancho) / 2;
    }
    if (!caja.contains(QRectF(caja.x() + xLimites, caja.y(), base->ancho, base->alto)))
        return false;

    origen = QPointF(caja.x() + x, caja.y());
    return true;
}

QList<quint32> RotuloDeCifras::Sustituidos(const QString& texto) const
{
    QList<quint32> glifos = corrida.glyphIndexes();
    for (int i : huecos)
        glifos[i] = cifras[texto[i].unicode() - u'0'];
    return glifos;
}

void RotuloDeCifras::Dibujar(QPainter& p, const QRect& caja, Qt::Alignment alineacion, const QString& texto)
{
    reutilizado = false;
    Clave nueva{Molde(texto), p.font(), caja, alineacion};
    if (nueva != clave) {
        clave = std::move(nueva);
        estado = Estado::Nuevo;
        corrida = QGlyphRun();
    } else if (estado == Estado::Nuevo && texto != ultimoTexto) {
        estado = Preparar(p, clave) ? Estado::Listo : Estado::Imposible;
    }
    ultimoTexto = texto;

    if (estado != Estado::Listo) {
        p.drawText(caja, static_cast<int>(alineacion | Qt::AlignTop | Qt::TextSingleLine), texto);
        return;
    }
    QGlyphRun propia = corrida;
    propia.setGlyphIndexes(Sustituidos(texto));
    p.drawGlyphRun(origen, propia);
    reutilizado = true;
}
