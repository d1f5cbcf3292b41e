// The hall of fame on screens of several sizes and densities: the warning
// line says all it says, and the name box writes on its row's line.
#include "apoyo/formulario.h"
#include "apoyo/salon.h"
#include "records/FormRecords.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The offscreen platform's screens, side by side and far apart: sizes in
// device pixels, with their ratio to logical pixels.
struct Pantalla {
    const char* nombre;
    int ancho, alto;
    double proporcion;
};
constexpr Pantalla Pantallas[] = {
    {"1024x768", 1024, 768, 1},
    // A high-density screen of the same logical size.
    {"1024x768 at 2", 2048, 1536, 2},
    // What QT_SCALE_FACTOR=2 makes of a 1024 x 768 screen: half as many
    // logical pixels.
    {"1024x768 scaled by 2", 1024, 768, 2},
    {"1920x1080 at 1.5", 1920, 1080, 1.5},
    // A bare Xvfb's default.
    {"640x480", 640, 480, 1},
};

QByteArray Configuracion()
{
    QByteArray pantallas;
    int x = 0;
    for (const Pantalla& p : Pantallas) {
        if (!pantallas.isEmpty())
            pantallas += ',';
        pantallas += QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4, )"
                                    R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": %5})")
                         .arg(QString::fromLatin1(p.nombre))
                         .arg(x)
                         .arg(p.ancho)
                         .arg(p.alto)
                         .arg(p.proporcion)
                         .toUtf8();
        x += 10000;
    }
    return R"({"synchronousWindowSystemEvents": true, "screens": [)" + pantallas + "]}";
}

QScreen* PantallaLlamada(const QString& nombre)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == nombre)
            return s;
    return nullptr;
}

// The main window and the hall of fame on the same screen.
void Llevar(Mesa& m, QScreen* pantalla)
{
    m->setScreen(pantalla);
    m->move(pantalla->availableGeometry().topLeft());
}

// Whether a pixel is of the text's colour, at least half way from the black
// ground.
bool Tinta(QRgb p, QRgb color)
{
    const auto suma = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
    return std::abs(qRed(p) - qRed(color)) <= 64 && std::abs(qGreen(p) - qGreen(color)) <= 64 &&
           std::abs(qBlue(p) - qBlue(color)) <= 64 && suma(p) >= suma(color) / 2;
}

// The rows and columns, in device pixels of the picture, that hold ink of
// the colour inside a rectangle of logical pixels.
struct Manchas {
    int arriba = -1, abajo = -1, derecha = -1;
};
Manchas Buscar(const QImage& imagen, const QRect& logico, QRgb color)
{
    const qreal d = imagen.devicePixelRatio();
    const QRect r(QPoint(qRound(logico.left() * d), qRound(logico.top() * d)),
                  QSize(qRound(logico.width() * d), qRound(logico.height() * d)));
    Manchas m;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Tinta(imagen.pixel(x, y), color)) {
                if (m.arriba < 0)
                    m.arriba = y - r.top();
                m.abajo = y - r.top();
                m.derecha = std::max(m.derecha, x - r.left());
            }
    return m;
}

QImage Captura(QWidget* w)
{
    QCoreApplication::processEvents();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(uint32_t bgr)
{
    return ColorDesdeBGR(bgr, QPalette()).rgb();
}

// One row for each screen.
void FilasDePantallas()
{
    QTest::addColumn<QString>("pantalla");
    for (const Pantalla& p : Pantallas)
        QTest::newRow(p.nombre) << QString::fromLatin1(p.nombre);
}

} // namespace

class TstPantallas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), qsizetype(std::size(Pantallas)));
        for (const Pantalla& p : Pantallas) {
            QScreen* s = PantallaLlamada(QString::fromLatin1(p.nombre));
            QVERIFY(s);
            QCOMPARE(s->devicePixelRatio(), p.proporcion);
        }
    }

    // The name's limit, told at the end of its warning, is never cut off:
    // the warning goes on over a second line under the rows, inside the
    // window, which grows to hold it and shrinks back when it goes.
    void elAvisoSeLeeEntero_data() { FilasDePantallas(); }
    void elAvisoSeLeeEntero()
    {
        QFETCH(QString, pantalla);
        QScreen* s = PantallaLlamada(pantalla);
        Mesa m;
        Llevar(m, s);
        m->Fama().Records = RecordsPorDefecto(50);
        // The page's last row, right above the warning.
        Salon salon(m, true, 28);
        FormRecords& f = salon.f;
        QCOMPARE(f.screen(), s);
        const float pagina = f.Height();
        f.TB->clear();
        f.TB->insert(QString(LargoMaximoNombre, QLatin1Char('a')));
        QTest::keyClick(f.TB, Qt::Key_B);
        Etiqueta* aviso = f.LBAviso;
        QVERIFY(aviso->isVisible());
        QVERIFY(aviso->Caption().endsWith(QStringLiteral(" 200 letras")));

        const QRect r = aviso->geometry();
        const QFontMetrics fm = aviso->fontMetrics();
        const QRect texto =
            fm.boundingRect(QRect(0, 0, r.width(), 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, aviso->Caption());
        QVERIFY2(texto.width() <= r.width() && texto.height() <= r.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(texto.width()).arg(texto.height()).arg(r.width()).arg(r.height())));
        QVERIFY(f.rect().contains(r));
        // Below the last row, and below the name box on it and the focus
        // ring around the box.
        QVERIFY(r.top() >= f.LBNum[f.Filas()]->geometry().bottom());
        QVERIFY(r.top() > f.TB->geometry().bottom() + AnilloGrosor);
        QVERIFY(f.height() <= s->availableGeometry().height());
        QCOMPARE(f.ShapeFondo->Geometria().Height, f.Height());
        QCOMPARE(f.height(), qRound(f.Height() / 15));

        // As painted on this screen: every line the metrics count is drawn,
        // and nothing reaches the edges where it would be cut.
        const QImage imagen = Captura(&f);
        const qreal d = imagen.devicePixelRatio();
        QCOMPARE(d, s->devicePixelRatio());
        // The keys typed there: the ring shows, and leaves the warning be.
        QVERIFY(Buscar(imagen, f.rect(), Rgb(AnilloColor)).abajo >= 0);
        QCOMPARE(Buscar(imagen, r, Rgb(AnilloColor)).abajo, -1);
        const Manchas t = Buscar(imagen, r, Rgb(RojoClaro));
        QVERIFY(t.abajo >= 0);
        QVERIFY((t.abajo + 1) / d > texto.height() - fm.lineSpacing());
        QVERIFY(t.abajo < qFloor(r.height() * d) - 1);
        QVERIFY(t.derecha < qFloor(r.width() * d) - 1);

        QTest::keyClick(f.TB, Qt::Key_Backspace);
        QVERIFY(aviso->isHidden());
        QCOMPARE(f.Height(), pagina);
        QCOMPARE(f.height(), qRound(pagina / 15));
    }

    // The name box writes the name where its row's label would: the same
    // text's ink lies on the same pixel rows, give or take one.
    void elNombreEnLaLineaDeSuFila_data() { FilasDePantallas(); }
    void elNombreEnLaLineaDeSuFila()
    {
        QFETCH(QString, pantalla);
        QScreen* s = PantallaLlamada(pantalla);
        Mesa m;
        Llevar(m, s);
        m->Fama().Records = RecordsPorDefecto(50);
        Salon salon(m, true, 16);
        FormRecords& f = salon.f;
        const int k = f.FilaRecord();
        // The row's own line: the next row's labels overlap the foot of
        // this one's.
        const QRect linea(f.TB->geometry().topLeft(), QSize(f.TB->width(), f.LBNum[k + 1]->y() - f.LBNum[k]->y()));
        // Without the caret and the selection, which are drawn in the
        // text's colour and around it.
        f.TB->deselect();
        f.TB->clearFocus();
        const QImage conCaja = Captura(&f);
        const Manchas caja = Buscar(conCaja, linea, Rgb(AzulClaro));
        f.TB->hide();
        f.LBNom[k]->setCaption(f.TB->text());
        const Manchas etiqueta = Buscar(Captura(&f), linea, Rgb(AzulClaro));
        QVERIFY(caja.abajo >= 0 && etiqueta.abajo >= 0);
        const qreal d = conCaja.devicePixelRatio();
        QVERIFY2(std::abs(caja.abajo - etiqueta.abajo) <= d && std::abs(caja.arriba - etiqueta.arriba) <= d,
                 qPrintable(QStringLiteral("box %1-%2, label %3-%4 device pixels")
                                .arg(caja.arriba)
                                .arg(caja.abajo)
                                .arg(etiqueta.arriba)
                                .arg(etiqueta.abajo)));
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("pantallas.json"));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(Configuracion()) < 0)
        return 1;
    archivo.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ruta));
    QApplication app(argc, argv);
    TstPantallas prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_pantallas.moc"
