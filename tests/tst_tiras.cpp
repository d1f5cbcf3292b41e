// Icons as runs of equal pixels: what the build writes is what the game reads,
// and a damaged picture reads as none.
#include "platform/controles.h"
#include "platform/tiras.h"

#include <QDir>
#include <QPainter>
#include <QTest>

namespace {

QImage Premultiplicada(const QImage& i)
{
    return i.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QByteArray Cabecera(int ancho, int alto)
{
    QByteArray c("TIR1");
    for (int v : {ancho, alto}) {
        c.append(static_cast<char>(v & 0xFF));
        c.append(static_cast<char>(v >> 8));
    }
    return c;
}

QByteArray Tira(int cuenta, uint32_t pixel)
{
    QByteArray t;
    t.append(static_cast<char>(cuenta & 0xFF));
    t.append(static_cast<char>(cuenta >> 8));
    for (int i = 0; i < 4; ++i, pixel >>= 8)
        t.append(static_cast<char>(pixel & 0xFF));
    return t;
}

} // namespace

class TstTiras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void idaYVuelta_data()
    {
        QTest::addColumn<QImage>("imagen");
        QImage uno(1, 1, QImage::Format_ARGB32);
        uno.fill(qRgba(10, 20, 30, 40));
        QTest::newRow("one pixel, half transparent") << uno;
        // Every pixel different: no run longer than one, and rows that end
        // in the middle of nothing.
        QImage degradado(7, 5, QImage::Format_ARGB32);
        for (int y = 0; y < degradado.height(); ++y)
            for (int x = 0; x < degradado.width(); ++x)
                degradado.setPixel(x, y, qRgba(x * 30, y * 50, 200, 255 - x * y * 7));
        QTest::newRow("no two pixels alike") << degradado;
        // One colour for more pixels than a run can count.
        QImage llano(300, 300, QImage::Format_RGB32);
        llano.fill(Qt::darkBlue);
        QTest::newRow("a run longer than 65535") << llano;
        // A shape on transparency, as the icons are: runs cross row ends.
        QImage forma(40, 30, QImage::Format_ARGB32_Premultiplied);
        forma.fill(Qt::transparent);
        {
            QPainter p(&forma);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Qt::red);
            p.drawEllipse(QRectF(3.5, 2.5, 30, 20));
        }
        QTest::newRow("an antialiased shape on transparency") << forma;
    }

    void idaYVuelta()
    {
        QFETCH(QImage, imagen);
        const QByteArray tiras = CodificarTiras(imagen);
        QCOMPARE(TamanoTiras(tiras), imagen.size());
        const QImage leida = DecodificarTiras(tiras);
        QCOMPARE(leida.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(leida, Premultiplicada(imagen));
    }

    void danadas_data()
    {
        QTest::addColumn<QByteArray>("datos");
        const QByteArray roja = Tira(4, 0xFFFF0000);
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("another signature") << QByteArray("TIR2").append(Cabecera(2, 2).mid(4)) + roja;
        QTest::newRow("header cut short") << Cabecera(2, 2).left(7);
        QTest::newRow("no width") << Cabecera(0, 2) + roja;
        QTest::newRow("wider than any picture") << Cabecera(5000, 1) + Tira(5000, 0);
        QTest::newRow("no runs") << Cabecera(2, 2);
        QTest::newRow("runs short of the picture") << Cabecera(2, 2) + Tira(3, 0);
        QTest::newRow("runs beyond the picture") << Cabecera(2, 2) + Tira(3, 0) + Tira(2, 0);
        QTest::newRow("a run of none") << Cabecera(2, 2) + Tira(0, 0) + roja;
        QTest::newRow("a run cut short") << Cabecera(2, 2) + roja.left(5);
        QTest::newRow("bytes after the last run") << Cabecera(2, 2) + roja + QByteArray(6, '\0');
    }

    void danadas()
    {
        QFETCH(QByteArray, datos);
        QVERIFY(DecodificarTiras(datos).isNull());
    }

    // Every icon the game carries is its drawing in assets/, pixel for pixel,
    // and is read without a header the reader would refuse.
    void losIconosDelJuego()
    {
        const QDir fuentes(QStringLiteral(TOLVIN_ASSETS "/iconos"));
        const QStringList dibujos = fuentes.entryList({QStringLiteral("*.png")});
        QVERIFY(dibujos.size() >= 24);
        for (const QString& png : dibujos) {
            const QString recurso = QStringLiteral(":/iconos/") + QString(png).replace(QLatin1String(".png"),
                                                                                      QLatin1String(".tir"));
            const QImage leida = LeerDibujo(recurso);
            QVERIFY2(!leida.isNull(), qPrintable(recurso));
            // Qt reads a name@2x.png at twice the density; CargarDibujo
            // decides that for the game, so only the pixels are compared.
            QImage dibujo = Premultiplicada(QImage(fuentes.filePath(png)));
            dibujo.setDevicePixelRatio(1.0);
            QCOMPARE(leida, dibujo);
        }
    }
};

QTEST_MAIN(TstTiras)
#include "tst_tiras.moc"
