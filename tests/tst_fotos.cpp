// Runs at a device pixel ratio of 2, like a HiDPI screen.
#include "apoyo/formulario.h"
#include "apoyo/imagenes.h"
#include "pictures/modImagen.h"
#include "platform/datos.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

QImage Ajedrez(int ancho, int alto)
{
    QImage im(ancho, alto, QImage::Format_RGB32);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            im.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return im;
}

// Four coloured quarters, to see where the picture's edges end up.
QImage Cuartos()
{
    QImage im(240, 170, QImage::Format_RGB32);
    im.fill(Qt::black);
    for (int y = 0; y < 170; ++y)
        for (int x = 0; x < 240; ++x)
            im.setPixel(x, y, x < 120 ? (y < 85 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                      : (y < 85 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
    return im;
}

// The card shows the template's own back, not a copy of it.
bool BocaAbajoCompartida(const FormPrincipal& f, int k)
{
    return f.ImFicha[size_t(k)]->Picture().constBits() == f.ImFicha[0]->Picture().constBits();
}

} // namespace

class TstFotos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogoIntegrado()
    {
        const FormFotos fotos = FormFotos::Integrado();
        QCOMPARE(int(fotos.UltimaFoto()), 50);
        for (int n = 0; n <= 50; ++n) {
            const QImage& im = fotos.Image1[n].Picture();
            QCOMPARE(im.size(), QSize(240, 170));
            QVERIFY(!im.hasAlphaChannel());
            QVERIFY(fotos.Image1[n].Tag.isEmpty());
        }
    }

    // The photos come from the data file one folder up from the program, as
    // in an installed game; a missing or damaged file gives no pictures and
    // no crash.
    void elArchivoDeDatos()
    {
        QVERIFY(ArchivoDeDatos().endsWith(QLatin1String("/share/tolvin/tolvin.rcc")));
        QVERIFY(QFile::exists(ArchivoDeDatos()));
        QVERIFY(AbrirDatos());
        QVERIFY(QFile::exists(QStringLiteral(":/fotos/foto50.jpg")));
        QTemporaryDir dir;
        QVERIFY(!RegistrarDatos(dir.filePath(QStringLiteral("none.rcc"))));
        QFile basura(dir.filePath(QStringLiteral("basura.rcc")));
        QVERIFY(basura.open(QIODevice::WriteOnly));
        basura.write("not a resource file at all");
        basura.close();
        QVERIFY(!RegistrarDatos(basura.fileName()));
    }

    // Fifty different faces, told apart at the size of a small card.
    void lasCarasSeDistinguen()
    {
        const FormFotos fotos = FormFotos::Integrado();
        std::vector<QImage> pequenas;
        for (int n = 0; n <= 50; ++n)
            pequenas.push_back(AjustarImagen(fotos.Image1[n].Picture(), {100, 70}));
        for (int a = 0; a <= 50; ++a)
            for (int b = a + 1; b <= 50; ++b)
                QVERIFY2(Diferencia(pequenas[a], pequenas[b]) > 12,
                         qPrintable(QString("photos %1 and %2 look alike").arg(a).arg(b)));
    }

    void reduccionPromediada()
    {
        // Dropping rows and columns would leave black or white pixels.
        const QImage chico = AjustarImagen(Ajedrez(240, 170), {120, 85});
        QCOMPARE(chico.size(), QSize(120, 85));
        for (int y = 0; y < chico.height(); ++y)
            for (int x = 0; x < chico.width(); ++x)
                QVERIFY(qAbs(qGray(chico.pixel(x, y)) - 128) <= 2);
    }

    void fotoEnteraEstiradaSinMargen_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("square card") << QSize(90, 90);
        QTest::newRow("wide card") << QSize(300, 60);
        QTest::newRow("large card") << QSize(493, 352);
    }
    void fotoEnteraEstiradaSinMargen()
    {
        QFETCH(QSize, tamano);
        const QImage im = AjustarImagen(Cuartos(), tamano);
        QCOMPARE(im.size(), tamano);
        const int r = im.width() - 1, b = im.height() - 1;
        QVERIFY(Cerca(im.pixel(0, 0), qRgb(255, 0, 0)));
        QVERIFY(Cerca(im.pixel(r, 0), qRgb(0, 0, 255)));
        QVERIFY(Cerca(im.pixel(0, b), qRgb(0, 255, 0)));
        QVERIFY(Cerca(im.pixel(r, b), qRgb(255, 255, 0)));
        // The quarters meet in the middle of the card.
        QVERIFY(Cerca(im.pixel(r / 2 - 2, b / 2 - 2), qRgb(255, 0, 0)));
        QVERIFY(Cerca(im.pixel(r / 2 + 3, b / 2 + 3), qRgb(255, 255, 0)));
    }

    void tamanoVacioNoPintaNada()
    {
        QVERIFY(AjustarImagen(Cuartos(), {0, 50}).isNull());
        QVERIFY(AjustarImagen(Cuartos(), {-3, -3}).isNull());
        QVERIFY(AjustarImagen(QImage(), {10, 10}).isNull());
    }

    void pintarFicha()
    {
        Mesa m;
        FormPrincipal& f = *m;
        const qreal escala = f.devicePixelRatioF();
        QCOMPARE(escala, 2.0);

        m.Jugar(16);
        // The template got the back at the deal's size, at the screen's
        // resolution; cards show it without being painted themselves.
        const QImage dorso = f.ImFicha[0]->Picture();
        QCOMPARE(dorso.size(), f.ImFicha[0]->size() * 2);
        QCOMPARE(dorso.devicePixelRatio(), 2.0);
        QImage esperado = AjustarImagen(m.fotos.Image1[0].Picture(), f.ImFicha[0]->size() * 2);
        esperado.setDevicePixelRatio(2);
        QCOMPARE(dorso, esperado);
        for (int k = 1; k <= 16; ++k)
            QCOMPARE(f.ImFicha[k]->Picture(), dorso);

        const QImage catalogo = m.fotos.Image1[3].Picture().copy();
        f.PintarFicha(1, 3);
        const QImage primera = f.ImFicha[1]->Picture();
        f.PintarFicha(2, 4);
        f.PintarFicha(3, 3);
        QCOMPARE(f.ImFicha[1]->Picture(), primera);
        QCOMPARE(f.ImFicha[3]->Picture(), primera);
        QVERIFY(f.ImFicha[2]->Picture() != primera);
        QCOMPARE(m.fotos.Image1[3].Picture(), catalogo);
        QCOMPARE(f.ImFicha[4]->Picture(), dorso);
        QCOMPARE(f.ImFicha[0]->Picture(), dorso);
    }

    // A photo is decoded when a card first shows it, and let go with the
    // deal: hundreds of deals hold no more pictures than one.
    void lasFotosDuranLoQueElReparto()
    {
        Mesa m;
        FormPrincipal& f = *m;
        const auto decodificadas = [&] {
            QList<int> n;
            for (int k = 0; k < int(m.fotos.Image1.size()); ++k)
                if (m.fotos.Image1[size_t(k)].Decodificada())
                    n << k;
            return n;
        };
        QCOMPARE(decodificadas(), QList<int>{});
        m.Jugar(16);
        QCOMPARE(decodificadas(), QList<int>{0}); // the back, which every card shows
        const int uno = m.Foto(1), otra = m.Foto(m.NoPareja(1));
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(m.NoPareja(1)));
        QList<int> vistas{0, uno, otra};
        std::sort(vistas.begin(), vistas.end());
        QCOMPARE(decodificadas(), vistas);
        // Turned back, a card shares the template's back rather than a copy.
        for (int tic = 0; tic < 10 && f.Juego().CartaEn(1).cara != Cara::Abajo; ++tic)
            f.TmrVoltear_Timer();
        QVERIFY(f.Juego().CartaEn(1).cara == Cara::Abajo);
        QVERIFY(BocaAbajoCompartida(f, 1));
        // Stop lets go of them all; the next deal decodes its back again.
        f.ImMenu_MouseDown(2, Qt::LeftButton, {});
        QCOMPARE(decodificadas(), QList<int>{});
        m.Jugar(16);
        QCOMPARE(decodificadas(), QList<int>{0});
        QVERIFY(BocaAbajoCompartida(f, 3));
    }

    // What the card shows on screen is the picture, edge to edge.
    void laCartaSeVeEntera()
    {
        FormFotos c;
        c.Image1.push_back(Foto::DeImagen(Cuartos()));
        c.Image1.push_back(Foto::DeImagen(Cuartos()));
        Mesa m(std::move(c));
        m->Repartir(4);
        Imagen* carta = m->ImFicha[1];
        const QImage pantalla = carta->grab().toImage();
        QCOMPARE(pantalla.size(), carta->size() * 2);
        QVERIFY(Cerca(pantalla.pixel(0, 0), qRgb(255, 0, 0)));
        QVERIFY(Cerca(pantalla.pixel(pantalla.width() - 1, pantalla.height() - 1), qRgb(255, 255, 0)));
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstFotos t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_fotos.moc"
