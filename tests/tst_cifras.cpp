// A label whose digits change reuses its shaped text: it must still be the
// very pixels QPainter::drawText gives, whatever the font, box and alignment,
// and anything the reuse cannot reproduce is drawn the ordinary way.
#include "platform/cifras.h"
#include "platform/controles.h"

#include <QPainter>
#include <QTest>

namespace {

constexpr int Margen = 3;

QImage Lienzo(QSize caja, qreal escala)
{
    QImage im((caja + QSize(2 * Margen, 2 * Margen)) * escala, QImage::Format_RGB32);
    im.setDevicePixelRatio(escala);
    im.fill(Qt::black);
    return im;
}

QFont Letra(const QString& familia, int pixeles, bool negrita = false)
{
    QFont f(familia);
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

// Draws one text on a fresh canvas, either with drawText or with the label's
// reuse, which keeps what it learnt from the texts drawn before.
QImage Dibujado(RotuloDeCifras* rotulo, const QFont& fuente, QSize caja, Qt::Alignment alineacion,
                const QString& texto, qreal escala = 1)
{
    QImage im = Lienzo(caja, escala);
    QPainter p(&im);
    p.setFont(fuente);
    p.setPen(QColor(0, 255, 255));
    const QRect r(QPoint(Margen, Margen), caja);
    if (rotulo)
        rotulo->Dibujar(p, r, alineacion, texto);
    else
        p.drawText(r, static_cast<int>(alineacion | Qt::AlignTop | Qt::TextSingleLine), texto);
    return im;
}

const QStringList Reloj{QStringLiteral("00h 00m 00s 00"), QStringLiteral("00h 00m 00s 04"),
                        QStringLiteral("12h 34m 56s 78"), QStringLiteral("01h 10m 11s 19"),
                        QStringLiteral("99h 59m 59s 99")};

} // namespace

class TstCifras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void comoDrawText_data()
    {
        QTest::addColumn<QFont>("fuente");
        QTest::addColumn<QSize>("caja");
        QTest::addColumn<int>("alineacion");
        QTest::addColumn<qreal>("escala");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("reutiliza");

        const QSize relojCaja(120, 17);
        const int izq = Qt::AlignLeft;
        QTest::newRow("the clock") << FuenteEtiqueta() << relojCaja << izq << 1.0 << Reloj << true;
        QTest::newRow("centred") << FuenteEtiqueta() << relojCaja << int(Qt::AlignHCenter) << 1.0 << Reloj << true;
        QTest::newRow("to the right") << FuenteEtiqueta() << relojCaja << int(Qt::AlignRight) << 1.0 << Reloj << true;
        QTest::newRow("twice the pixels") << FuenteEtiqueta() << relojCaja << izq << 2.0 << Reloj << true;
        QTest::newRow("odd half pixels") << FuenteEtiqueta() << QSize(121, 17) << int(Qt::AlignHCenter) << 1.5
                                         << Reloj << true;
        QTest::newRow("larger, regular") << Letra(QStringLiteral("Liberation Sans"), 19) << QSize(200, 24)
                                         << int(Qt::AlignRight) << 1.0 << Reloj << true;
        // It kerns "11" closer than other pairs, so no two clock texts share
        // one layout.
        QTest::newRow("a font that kerns digits")
            << Letra(QStringLiteral("Liberation Serif"), 19, true) << QSize(200, 24) << int(Qt::AlignRight) << 1.0
            << Reloj << false;
        QTest::newRow("monospaced") << Letra(QStringLiteral("Liberation Mono"), 11) << relojCaja << izq << 1.0
                                    << Reloj << true;
        // The mould changes at ten; the second text of the new one reuses it.
        QTest::newRow("a count passing ten")
            << FuenteEtiqueta() << QSize(80, 17) << izq << 1.0
            << QStringList{QStringLiteral("Vistas = 8"), QStringLiteral("Vistas = 9"), QStringLiteral("Vistas = 10"),
                           QStringLiteral("Vistas = 11")}
            << true;
        QTest::newRow("trailing space, right")
            << FuenteEtiqueta() << QSize(80, 17) << int(Qt::AlignRight) << 1.0
            << QStringList{QStringLiteral("N 12 "), QStringLiteral("N 47 ")} << true;
        // drawText clips a text wider than its box; that is left to it.
        QTest::newRow("wider than the box") << FuenteEtiqueta() << QSize(60, 17) << int(Qt::AlignHCenter) << 1.0
                                            << Reloj << false;
        QTest::newRow("an ampersand") << FuenteEtiqueta() << QSize(80, 17) << izq << 1.0
                                      << QStringList{QStringLiteral("A&B 12"), QStringLiteral("A&B 13")} << false;
        QTest::newRow("no digits") << FuenteEtiqueta() << QSize(80, 17) << izq << 1.0
                                   << QStringList{QStringLiteral("Pausado"), QStringLiteral("Pausado")} << false;
    }

    void comoDrawText()
    {
        QFETCH(QFont, fuente);
        QFETCH(QSize, caja);
        QFETCH(int, alineacion);
        QFETCH(qreal, escala);
        QFETCH(QStringList, textos);
        QFETCH(bool, reutiliza);

        RotuloDeCifras rotulo;
        const auto a = static_cast<Qt::Alignment>(alineacion);
        for (const QString& t : textos) {
            const QImage esperado = Dibujado(nullptr, fuente, caja, a, t, escala);
            QVERIFY2(Dibujado(&rotulo, fuente, caja, a, t, escala) == esperado, qPrintable(t));
            // Redrawn unchanged, as on an expose.
            QVERIFY2(Dibujado(&rotulo, fuente, caja, a, t, escala) == esperado, qPrintable(t));
        }
        QCOMPARE(rotulo.UltimoReutilizado(), reutiliza);
    }

    // What was learnt for one font, box or alignment is not used for another.
    void cadaCambioEmpiezaDeNuevo()
    {
        RotuloDeCifras rotulo;
        const QSize caja(150, 24);
        const auto dibujarTodo = [&](const QFont& f, Qt::Alignment a, QSize c) {
            for (const QString& t : Reloj)
                QVERIFY2(Dibujado(&rotulo, f, c, a, t) == Dibujado(nullptr, f, c, a, t), qPrintable(t));
            QVERIFY(rotulo.UltimoReutilizado());
        };
        dibujarTodo(FuenteEtiqueta(), Qt::AlignLeft, caja);
        dibujarTodo(FuenteEtiqueta(14.0f), Qt::AlignLeft, caja);
        dibujarTodo(FuenteEtiqueta(14.0f, true), Qt::AlignLeft, caja);
        dibujarTodo(FuenteEtiqueta(14.0f, true), Qt::AlignRight, caja);
        dibujarTodo(FuenteEtiqueta(14.0f, true), Qt::AlignRight, caja + QSize(7, 0));
    }
};

QTEST_MAIN(TstCifras)
#include "tst_cifras.moc"
