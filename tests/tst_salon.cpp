// The hall-of-fame window, and how the main window opens it and keeps its
// table on disk.
#include "apoyo/formulario.h"
#include "apoyo/registros.h"
#include "apoyo/salon.h"
#include "records/FormRecords.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QAccessible>
#include <QTest>

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>

#include "records/disco.h"

// The disk as slow as a test wants it: while `retener` is set, every flush
// waits until the test lets it go. The game's own calls come here, since
// its code is linked into this program.
namespace {
std::mutex discoM;
std::condition_variable discoCv;
bool retener = false;
int retenidas = 0;
} // namespace

extern "C" int fdatasync(int fd)
{
    {
        std::unique_lock l(discoM);
        ++retenidas;
        discoCv.notify_all();
        discoCv.wait(l, [] { return !retener; });
    }
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

namespace {

using Tabla = std::vector<TipoRecord>;

// The file once the writer has done what it was asked.
QByteArray ArchivoRecords(FormPrincipal& m)
{
    EsperarAlEscritor(m);
    QFile f(RutaRecords(m));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file as another game or a hand edit leaves it.
void PonerArchivo(FormPrincipal& m, const std::vector<TipoRecord>& tabla)
{
    QFile f(RutaRecords(m));
    QVERIFY(QDir().mkpath(QFileInfo(f).path()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(EscribirRecords(tabla)), EscribirRecords(tabla).size());
}

// Every open in the data folder held, while `Retener` is in force, until the
// test lets it go: a disk as slow as the test wants, through the store's
// hooks.
class DiscoRetenido {
public:
    GanchosDisco Ganchos()
    {
        GanchosDisco g;
        g.antesDeAbrir = [this](const std::string&) {
            std::unique_lock l(m);
            if (!retener)
                return;
            ++abiertas;
            cv.notify_all();
            cv.wait(l, [this] { return !retener; });
        };
        return g;
    }
    void Retener()
    {
        std::lock_guard l(m);
        retener = true;
    }
    void Soltar()
    {
        std::lock_guard l(m);
        retener = false;
        cv.notify_all();
    }
    // An open is being held: the disk work has started and waits.
    bool EsperarAbierta()
    {
        std::unique_lock l(m);
        return cv.wait_for(l, std::chrono::seconds(10), [this] { return abiertas > 0; });
    }
    ~DiscoRetenido() { Soltar(); }

private:
    std::mutex m;
    std::condition_variable cv;
    bool retener = false;
    int abiertas = 0;
};

// Types text as a keyboard would, accents included.
void Teclear(QWidget* w, const QString& texto)
{
    for (const QChar c : texto) {
        QKeyEvent pulsar(QEvent::KeyPress, c.isLetter() ? Qt::Key_A : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent soltar(QEvent::KeyRelease, pulsar.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsar);
        QApplication::sendEvent(w, &soltar);
    }
}

QStringList Fila(const FormRecords& f, int k)
{
    return {f.LBNum[k]->Caption(), f.LBNom[k]->Caption(), f.LBTie[k]->Caption()};
}

} // namespace

class TstSalon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QFile::remove(QString::fromStdString(RutaArchivoRecords())); }

    void losControles()
    {
        Mesa m;
        Salon s(m);
        FormRecords& f = s.f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Salón de la fama"));
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(f.isModal());
        // Kept above the game by the desktop, where it cannot be placed.
        QCOMPARE(f.windowHandle()->transientParent(), m->windowHandle());
        QCOMPARE(f.width(), 231);
        QCOMPARE(f.LBTit->Caption(), QStringLiteral("Salón de la fama "));
        QCOMPARE(f.LBTit->Geometria().Width, 3495.f);
        QCOMPARE(f.ImCerrar->Geometria().Left, 3200.f);
        QCOMPARE(f.ImCerrar->toolTip(), QStringLiteral("Cerrar"));
        QCOMPARE(f.ImFlechas[1]->toolTip(), QStringLiteral("Siguientes"));
        QCOMPARE(f.ImFlechas[0]->toolTip(), QStringLiteral("Anteriores"));
        QCOMPARE(f.ImFlechas[1]->Picture().size(), QSize(8, 16));
        QCOMPARE(f.TB->text(), QStringLiteral("Anónimo"));
        QVERIFY(f.TB->isHidden());
        for (Etiqueta* plantilla : {f.LBNum[0], f.LBNom[0], f.LBTie[0]}) {
            QVERIFY(plantilla->isHidden());
            QCOMPARE(plantilla->ForeColor(), AzulClaro);
            QVERIFY(plantilla->font().bold());
        }
        QCOMPARE(f.LBNom[0]->Caption(), QStringLiteral(" < Vacío >"));
        QCOMPARE(f.LBNom[0]->Alignment(), Qt::AlignHCenter);
        QCOMPARE(f.LBTie[0]->Alignment(), Qt::AlignRight);
        QCOMPARE(f.LBTie[0]->Geometria().Left, 1920.f);

        // Stacking, top first: the name box, the arrows, the frame, the
        // three templates, the close icon and the title strip.
        const QList<QWidget*> orden{f.TB,       f.ImFlechas[1], f.ImFlechas[0], f.ShapeFondo, f.LBTie[0],
                                    f.LBNom[0], f.LBNum[0],     f.ImCerrar,     f.LBTit};
        const QObjectList hijos = f.children();
        for (int k = 1; k < orden.size(); ++k)
            QVERIFY2(hijos.indexOf(orden[k - 1]) > hijos.indexOf(orden[k]), qPrintable(QString::number(k)));
        // Earlier rows above later ones.
        QVERIFY(hijos.indexOf(f.LBNom[1]) > hijos.indexOf(f.LBNom[2]));

        // The hand on everything that can be clicked.
        for (QWidget* w : std::initializer_list<QWidget*>{f.LBNum[1], f.LBNom[3], f.LBTie[13], f.ImFlechas[0],
                                                           f.ImFlechas[1], f.ImCerrar})
            QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(f.LBTit->cursor().shape(), Qt::ArrowCursor);
    }

    void hojearLasDosPaginas()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m);
        FormRecords& f = s.f;
        const auto pagina = [&](int filas, float alto, int primera, bool siguientes) {
            QCOMPARE(int(f.Filas()), filas);
            QCOMPARE(f.Height(), alto);
            QCOMPARE(f.height(), qRound(alto / 15));
            QCOMPARE(f.ShapeFondo->Geometria().Height, alto);
            QCOMPARE(f.ShapeFondo->Geometria().Width, 3465.f);
            for (Imagen* flecha : f.ImFlechas)
                QCOMPARE(flecha->Top(), alto - 300);
            QCOMPARE(f.ImFlechas[1]->isVisible(), siguientes);
            QCOMPARE(f.ImFlechas[0]->isVisible(), !siguientes);
            for (int k = 1; k <= filas; ++k) {
                QCOMPARE(Fila(f, k), (QStringList{QString::number(primera + 2 * (k - 1)), "< Vacío >", "< Vacío >"}));
                QCOMPARE(f.LBNom[k]->Top(), 120.f + 200 * k);
                QVERIFY(f.LBTie[k]->isVisible());
            }
        };
        QCOMPARE(f.FilaRecord(), int16_t(-1));
        pagina(13, 3275, 4, true);
        QCOMPARE(f.LBNum[13]->Top(), 2720.f);
        QTest::mouseClick(f.ImFlechas[1], Qt::LeftButton);
        pagina(11, 2875, 30, false);
        QCOMPARE(f.LBNum[11]->Top(), 2320.f);
        QTest::mouseClick(f.ImFlechas[0], Qt::LeftButton);
        pagina(13, 3275, 4, true);
    }

    void paginasSegunLaTabla_data()
    {
        QTest::addColumn<int>("entradas");
        QTest::addColumn<int>("primera");
        QTest::addColumn<int>("segunda");
        QTest::newRow("1") << 1 << 1 << 0;
        QTest::newRow("2") << 2 << 1 << 1;
        QTest::newRow("3") << 3 << 2 << 1;
        QTest::newRow("24") << 24 << 13 << 11;
        QTest::newRow("25") << 25 << 13 << 12;
    }
    void paginasSegunLaTabla()
    {
        QFETCH(int, entradas);
        QFETCH(int, primera);
        QFETCH(int, segunda);
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(int16_t(2 + 2 * entradas));
        QCOMPARE(m->Fama().Records.size(), size_t(entradas));
        Salon s(m);
        FormRecords& f = s.f;
        QCOMPARE(int(f.Filas()), primera);
        QCOMPARE(f.Height(), 120.f + 200 * primera + 255 + 300);
        QCOMPARE(f.LBNum.back()->Caption(), QString::number(2 + 2 * primera));
        // With nothing on a second page there is no arrow to it.
        QCOMPARE(f.ImFlechas[1]->isVisible(), segunda > 0);
        if (segunda == 0)
            return;
        f.ImFlechas_Click(1);
        QCOMPARE(int(f.Filas()), segunda);
        QCOMPARE(f.LBNum[1]->Caption(), QString::number(4 + 2 * primera));
        QCOMPARE(f.LBNum.back()->Caption(), QString::number(2 + 2 * entradas));
        f.ImFlechas_Click(0);
        QCOMPARE(int(f.Filas()), primera);
    }

    void modoRecord_data()
    {
        QTest::addColumn<int>("cartas");
        QTest::addColumn<int>("fila");
        QTest::addColumn<float>("arriba");
        QTest::addColumn<int>("filas");
        QTest::newRow("4") << 4 << 1 << 320.f << 13;
        QTest::newRow("28") << 28 << 13 << 2720.f << 13;
        QTest::newRow("30") << 30 << 1 << 320.f << 11;
        QTest::newRow("50") << 50 << 11 << 2320.f << 11;
    }
    void modoRecord()
    {
        QFETCH(int, cartas);
        QFETCH(int, fila);
        QFETCH(float, arriba);
        QFETCH(int, filas);
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m, true, int16_t(cartas));
        FormRecords& f = s.f;
        QCOMPARE(int(f.Filas()), filas);
        QCOMPARE(int(f.FilaRecord()), fila);
        QCOMPARE(f.LBNum[fila]->Caption(), QString::number(cartas));
        QVERIFY(f.TB->isVisible());
        QCOMPARE(f.TB->Top(), arriba);
        QCOMPARE(f.TB->Left(), 480.f);
        QCOMPARE(f.TB->Width(), 1575.f);
        QCOMPARE(f.TB->selectedText(), QStringLiteral("Anónimo"));
        QVERIFY(f.TB->hasFocus() || !QApplication::focusWidget());
        QVERIFY(!f.ImFlechas[0]->isVisible() && !f.ImFlechas[1]->isVisible());
    }

    // The name box from the first key to Enter, and what Enter leaves.
    void escribirElNombre()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m, true, 16, QStringLiteral("00h 00m 12s 34"));
        FormRecords& f = s.f;
        const int k = f.FilaRecord();
        Teclear(f.TB, QStringLiteral("Zoë"));
        QCOMPARE(f.TB->text(), QStringLiteral("Zoë"));

        // Enter on an empty box does nothing.
        f.TB->clear();
        QTest::keyClick(f.TB, Qt::Key_Return);
        QVERIFY(f.TB->isVisible());
        QCOMPARE(m->Fama().Records[6].Nombre, QStringLiteral("< Vacío >"));

        // While the name is open, neither the close icon nor a double click
        // on a row closes the window.
        QTest::mouseClick(f.ImCerrar, Qt::LeftButton);
        QTest::mouseDClick(f.LBNom[2], Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("16"));

        Teclear(f.TB, QStringLiteral("Pérez, Ana"));
        QTest::keyClick(f.TB, Qt::Key_Enter);
        QVERIFY(f.TB->isHidden());
        QCOMPARE(Fila(f, k), (QStringList{"16", "Pérez, Ana", "00h 00m 12s 34"}));
        for (int j = 1; j <= f.Filas(); ++j)
            for (Etiqueta* lb : {f.LBNum[j], f.LBNom[j], f.LBTie[j]})
                QCOMPARE(lb->ForeColor(), j == k ? Blanco : AzulClaro);
        QCOMPARE(m->Fama().Records[6], (TipoRecord{QStringLiteral("Pérez, Ana"), 16, QStringLiteral("00h 00m 12s 34")}));
        // Already on disk, before the game ends.
        QCOMPARE(LeerRecords(ArchivoRecords(*m)).value_or(Tabla{}), m->Fama().Records);

        // Now the close icon works, and browsing shows the row like any other.
        QTest::mouseClick(f.ImCerrar, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        Salon otra(m);
        QCOMPARE(Fila(otra.f, 7), (QStringList{"16", "Pérez, Ana", "00h 00m 12s 34"}));
        QCOMPARE(otra->LBNom[7]->ForeColor(), AzulClaro);
        QCOMPARE(otra->TB->text(), QStringLiteral("Anónimo"));
    }

    // Once Enter has stored the name, the box takes no more keys even if
    // it still has the keyboard.
    void trasEnterNoSeEscribeMas()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m, true, 6, QStringLiteral("00h 00m 07s 00"));
        QTest::keyClicks(s->TB, QStringLiteral("Ana"));
        QTest::keyClick(s->TB, Qt::Key_Return);
        const QByteArray archivo = ArchivoRecords(*m);
        QTest::keyClicks(s->TB, QStringLiteral("XY"));
        QTest::keyClick(s->TB, Qt::Key_Backspace);
        QTest::keyClick(s->TB, Qt::Key_Return);
        QCOMPARE(m->Fama().Records[1].Nombre, QStringLiteral("Ana"));
        QCOMPARE(s->LBNom[s->FilaRecord()]->Caption(), QStringLiteral("Ana"));
        QCOMPARE(ArchivoRecords(*m), archivo);
    }

    // A name is as long as a name may be, and no longer: what would pass
    // the limit is refused where it is typed, pasted or set, and the player
    // is told (the warning line and the screen reader); every name the box
    // takes makes a file that loads.
    void unNombreNoPasaDelLimite()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m, true, 8);
        QVERIFY(s->LBAviso->isHidden());
        s->TB->clear();
        s->TB->insert(QString(40000, QLatin1Char('a')));
        QCOMPARE(s->TB->text(), QString());
        const QString nombre = QString(LargoMaximoNombre - 1, QLatin1Char('a')) + QLatin1Char('z');
        s->TB->insert(nombre);
        QCOMPARE(s->TB->text(), nombre);
        QTest::keyClick(s->TB, Qt::Key_B);
        QCOMPARE(s->TB->text(), nombre);
        QVERIFY(s->LBAviso->isVisible());
        QCOMPARE(s->LBAviso->Caption(), QStringLiteral("El nombre no puede tener más de 200 letras"));
        QTest::keyClick(s->TB, Qt::Key_Backspace);
        QVERIFY(s->LBAviso->isHidden());
        // Set through the accessibility interface: refused and told alike.
        QAccessible::queryAccessibleInterface(s->TB)->setText(QAccessible::Value, QString(300, QLatin1Char('x')));
        QCOMPARE(s->TB->text().size(), LargoMaximoNombre - 1);
        QVERIFY(s->LBAviso->isVisible());
        QTest::keyClick(s->TB, Qt::Key_Z);
        QTest::keyClick(s->TB, Qt::Key_Return);
        QCOMPARE(m->Fama().Records[2].Nombre, nombre);
        QCOMPARE(LeerRecords(ArchivoRecords(*m)).value_or(Tabla{}), m->Fama().Records);
    }

    // The record check reads the file as it is when the game ends: a
    // better time another game stored meanwhile, or one still pending in
    // another game's open name box, is no record here, and the window shows
    // what the file holds.
    void elRecordSeComparaConElArchivo_data()
    {
        QTest::addColumn<QString>("otro");
        QTest::addColumn<bool>("record");
        QTest::newRow("a better time stored") << "stored" << false;
        QTest::newRow("a better time pending in another game") << "pending" << false;
        QTest::newRow("a worse time stored") << "worse" << true;
    }
    void elRecordSeComparaConElArchivo()
    {
        QFETCH(QString, otro);
        QFETCH(bool, record);
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Tabla enDisco = RecordsPorDefecto(50);
        // The test's clock stands still: the game ends at 00h 00m 00s 00,
        // which a tie does not beat.
        const QString tiempo = otro == "worse" ? QStringLiteral("01h 00m 00s 00") : QStringLiteral("00h 00m 00s 00");
        RecordPendiente pendiente;
        if (otro == "pending")
            QVERIFY(pendiente.Escribir(CarpetaDeDatos(), {{4, "Otro", tiempo.toStdString()}}));
        else
            enDisco[0] = {QStringLiteral("Otro"), 4, tiempo};
        PonerArchivo(*m, enDisco);
        bool abierta = false;
        m.Jugar(4);
        m.Resolver();
        QTimer::singleShot(0, [&] {
            if (auto* s = qobject_cast<FormRecords*>(QApplication::activeModalWidget())) {
                abierta = true;
                s->TB->setText(QStringLiteral("Yo"));
                QTest::keyClick(s->TB, Qt::Key_Escape);
            }
        });
        QCoreApplication::processEvents();
        QCOMPARE(abierta, record);
        QCOMPARE(m->Fama().Records[0].Tiempo, otro == "pending" ? Vacio : tiempo);
        pendiente.Quitar();
    }

    // The window manager's close, like the close icon, does nothing while
    // a name waits; Escape still closes.
    void cerrarDesdeElGestorMientrasSeEscribe()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        const Tabla antes = m->Fama().Records;
        Salon s(m, true, 10);
        QTest::keyClicks(s->TB, QStringLiteral("Luz"));
        QVERIFY(!s->close());
        QVERIFY(s->isVisible());
        QVERIFY(s->TB->isVisible());
        QCOMPARE(s->TB->text(), QStringLiteral("Luz"));
        QCOMPARE(m->Fama().Records, antes);
        QTest::keyClick(s->TB, Qt::Key_Escape);
        QVERIFY(!s->isVisible());
        QCOMPARE(m->Fama().Records, antes);
    }

    // However the game ends while the box shows (a signal, the session's
    // end, the main window closed), the record is kept with the name typed,
    // or "Anónimo" for an empty box.
    void terminarConElNombreAbierto_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("cerrarVentana");
        QTest::newRow("typed") << "Eva" << "Eva" << false;
        QTest::newRow("empty box") << "" << "Anónimo" << false;
        QTest::newRow("proposal untouched") << "-" << "Anónimo" << false;
        QTest::newRow("main window closed") << "Leo" << "Leo" << true;
    }
    void terminarConElNombreAbierto()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, nombre);
        QFETCH(bool, cerrarVentana);
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m, true, 12, QStringLiteral("00h 00m 11s 00"));
        if (tecleado != "-") {
            s->TB->clear();
            QTest::keyClicks(s->TB, tecleado);
        }
        if (cerrarVentana)
            m->close();
        else
            m->GuardarAlTerminar();
        const TipoRecord esperado{nombre, 12, QStringLiteral("00h 00m 11s 00")};
        QCOMPARE(m->Fama().Records[4], esperado);
        QVERIFY(s->TB->isHidden());
        QCOMPARE(LeerRecords(ArchivoRecords(*m)).value_or(Tabla{}).at(4), esperado);
    }

    // A save that cannot keep the record says so in the window, keeps the
    // record and tries again at the next save.
    void unGuardadoFallidoSeAvisaYSeReintenta()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        // A folder where the file goes: nothing can replace it.
        QVERIFY(QDir().mkpath(RutaRecords(*m)));
        Salon s(m, true, 4, QStringLiteral("00h 00m 03s 00"));
        QVERIFY(s->LBAviso->isHidden());
        QTest::keyClicks(s->TB, QStringLiteral("Ivo"));
        QTest::keyClick(s->TB, Qt::Key_Return);
        EsperarAlEscritor(*m);
        QVERIFY(s->LBAviso->isVisible());
        QCOMPARE(s->LBAviso->Caption(), QStringLiteral("No se pudo guardar el récord"));
        QVERIFY(m->RecordSinGuardar);
        QCOMPARE(m->Fama().Records[0].Nombre, QStringLiteral("Ivo"));
        // Inside the window, clear of the rows and of the arrow.
        QVERIFY(s->LBAviso->Top() >= s->LBNum.back()->Top() + 255);
        QVERIFY(s->LBAviso->Top() + 255 <= s->Height());
        QVERIFY(s->LBAviso->Left() + s->LBAviso->Width() <= 3240 - 60);
        QTest::mouseClick(s->ImCerrar, Qt::LeftButton);
        // Browsing still shows that the record is not on disk.
        Salon hojear(m);
        QVERIFY(hojear->LBAviso->isVisible());
        hojear->ImCerrar_Click();

        QVERIFY(QDir(RutaRecords(*m)).removeRecursively());
        m->GuardarRecords();
        EsperarAlEscritor(*m);
        QVERIFY(!m->RecordSinGuardar);
        QCOMPARE(LeerRecords(ArchivoRecords(*m)).value_or(Tabla{}).at(0),
                 (TipoRecord{QStringLiteral("Ivo"), 4, QStringLiteral("00h 00m 03s 00")}));
        Salon otra(m);
        QVERIFY(otra->LBAviso->isHidden());
    }

    // A second game sharing the data folder wrote its own record while this
    // one ran: both are in the file after this one's record.
    void otroJuegoEscribioMientrasTanto()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        PonerArchivo(*m, m->Fama().Records);
        Tabla otro = RecordsPorDefecto(50);
        otro[3] = {QStringLiteral("Otro"), 10, QStringLiteral("00h 00m 20s 00")};
        otro[5] = {QStringLiteral("Mejor"), 14, QStringLiteral("00h 00m 01s 00")};
        PonerArchivo(*m, otro);
        Salon s(m, true, 14, QStringLiteral("00h 00m 09s 00"));
        QTest::keyClicks(s->TB, QStringLiteral("Yo"));
        QTest::keyClick(s->TB, Qt::Key_Return);
        // The window shows this run's table; the file keeps the better time.
        QCOMPARE(s->LBNom[s->FilaRecord()]->Caption(), QStringLiteral("Yo"));
        QCOMPARE(ArchivoRecords(*m), EscribirRecords(otro));
        m->Fama().Records[0] = {QStringLiteral("Solo aquí"), 4, QStringLiteral("00h 00m 02s 00")};
        s->ImCerrar_Click();
        m->close();
        QCOMPARE(ArchivoRecords(*m), EscribirRecords(otro));
    }

    // A table too tall for two pages on this screen (the largest table a
    // file may hold is tried among the end-to-end tests, for its time).
    void unaTablaGrande_data()
    {
        QTest::addColumn<int>("entradas");
        QTest::newRow("200") << 200;
        QTest::newRow("10000") << 10000;
    }
    void unaTablaGrande()
    {
        QFETCH(int, entradas);
        ProbarTablaGrande(entradas);
    }

    // A screen reader hears each row as one button, and pressing it does
    // what a double click does.
    void lasFilasParaUnLectorDePantalla()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m, true, 8, QStringLiteral("00h 00m 09s 50"));
        QAccessibleInterface* fila = QAccessible::queryAccessibleInterface(s->LBNum[3]);
        QVERIFY(fila);
        QCOMPARE(fila->role(), QAccessible::Button);
        QCOMPARE(fila->text(QAccessible::Name), QStringLiteral("8 cartas, vacío"));
        QCOMPARE(QAccessible::queryAccessibleInterface(s->TB)->text(QAccessible::Name), QStringLiteral("Tu nombre"));
        QTest::keyClicks(s->TB, QStringLiteral("Eva"));
        QTest::keyClick(s->TB, Qt::Key_Return);
        QCOMPARE(fila->text(QAccessible::Name), QStringLiteral("8 cartas, Eva, 9,50 segundos"));

        fila->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("8"));
        QVERIFY(!s->isVisible());
    }

    // A disk that takes its time holds up neither the window nor the screen
    // reader: keys typed while the writer waits on the disk show at once,
    // the name box answers its accessibility queries, and Enter takes the
    // name; the file follows once the disk is done.
    void unDiscoLentoNoDetieneLaVentana()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        {
            std::lock_guard l(discoM);
            retener = true;
            retenidas = 0;
        }
        Salon s(m, true, 12, QStringLiteral("00h 00m 05s 00"));
        QCoreApplication::processEvents();
        {
            // The pending file's flush is under way, and held.
            std::unique_lock l(discoM);
            QVERIFY(discoCv.wait_for(l, std::chrono::seconds(10), [] { return retenidas > 0; }));
        }
        QTest::keyClicks(s->TB, QStringLiteral("Eva"));
        QCOMPARE(s->TB->text(), QStringLiteral("Eva"));
        QAccessibleInterface* caja = QAccessible::queryAccessibleInterface(s->TB);
        QVERIFY(caja);
        QCOMPARE(caja->text(QAccessible::Value), QStringLiteral("Eva"));
        QTest::keyClick(s->TB, Qt::Key_Return);
        QCOMPARE(m->Fama().Records[4].Nombre, QStringLiteral("Eva"));
        QCOMPARE(s->LBNom[s->FilaRecord()]->Caption(), QStringLiteral("Eva"));
        QVERIFY(!m->Fama().Esperar(0));
        {
            std::lock_guard l(discoM);
            retener = false;
            discoCv.notify_all();
        }
        QCOMPARE(LeerRecords(ArchivoRecords(*m)).value_or(Tabla{}).at(4).Nombre, QStringLiteral("Eva"));
    }

    // A disk that takes its time at the end of a game holds up neither the
    // window nor the hall of fame: the record check waits on the disk off
    // the window's thread, the event loop keeps turning, the deadline lets
    // the table in memory decide, and the answer that comes later is
    // dropped (here it would have said no record: the file holds a tie).
    void unDiscoLentoNoRetrasaElRecord()
    {
        DiscoRetenido disco;
        Mesa m(FormFotos::Integrado(), {1024, 768}, disco.Ganchos());
        m->Fama().Records = RecordsPorDefecto(50);
        PonerArchivo(*m, {{QStringLiteral("Otro"), 4, QStringLiteral("00h 00m 00s 00")}});
        m.Jugar(4);
        disco.Retener();
        ::Resolver(m->Juego(), [&](int i) { m->ImFicha_Click(int16_t(i)); });
        QVERIFY(disco.EsperarAbierta());
        QVERIFY(!m->Fama().Esperar(0));
        bool girado = false;
        QTimer::singleShot(0, [&] { girado = true; });
        QCoreApplication::processEvents();
        QVERIFY(girado);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(m->TmrComprobar->isActive());

        // The deadline, as its timer would run it.
        m->TmrComprobar_Timer();
        QVERIFY(!m->TmrComprobar->isActive());
        bool abierta = false;
        QString nombre;
        QTimer::singleShot(0, [&] {
            auto* s = qobject_cast<FormRecords*>(QApplication::activeModalWidget());
            if (!s)
                return;
            abierta = s->TB->isVisible();
            disco.Soltar();
            m.Comprobado();
            QCoreApplication::processEvents();
            nombre = m->Fama().Records[0].Nombre;
            abierta = abierta && s->TB->isVisible() && QApplication::activeModalWidget() == s;
            QTest::keyClick(s->TB, Qt::Key_Escape);
        });
        QCoreApplication::processEvents();
        disco.Soltar();
        QVERIFY(abierta);
        QCOMPARE(nombre, Vacio);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The game closed while the record check waits on the disk: the close
    // waits for the answer, and a record is kept as "Anónimo", as with the
    // name box open; no hall of fame opens on the way out.
    void cerrarDuranteLaComprobacion()
    {
        DiscoRetenido disco;
        Mesa m(FormFotos::Integrado(), {1024, 768}, disco.Ganchos());
        m->Fama().Records = RecordsPorDefecto(50);
        m.Jugar(4);
        disco.Retener();
        ::Resolver(m->Juego(), [&](int i) { m->ImFicha_Click(int16_t(i)); });
        QVERIFY(disco.EsperarAbierta());
        disco.Soltar();
        QVERIFY(m->close());
        const TipoRecord anonimo{Anonimo, 4, m->LBTempo->Caption()};
        QCOMPARE(m->Fama().Records[0], anonimo);
        QCOMPARE(LeerRecords(ArchivoRecords(*m)).value_or(Tabla{}).at(0), anonimo);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The pending record follows the name box: made once the window is
    // up, rewritten as the name changes, gone with Enter (the hall of fame
    // then has it) or Escape, and never made for a name stored before the
    // window was up.
    void elPendienteSigueAlNombre_data()
    {
        QTest::addColumn<QString>("tecla");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Enter before the window is up") << "enter first";
    }
    void elPendienteSigueAlNombre()
    {
        QFETCH(QString, tecla);
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        const auto pendiente = [&] {
            EsperarAlEscritor(*m);
            QFile f(RutaPendiente(RutaRecords(*m)));
            return !f.exists() ? QByteArray() : f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
        };
        Salon s(m, true, 10, QStringLiteral("00h 00m 04s 00"));
        if (tecla == "enter first") {
            QTest::keyClicks(s->TB, QStringLiteral("Eva"));
            QTest::keyClick(s->TB, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(pendiente(), QByteArray());
            return;
        }
        QCoreApplication::processEvents();
        QCOMPARE(pendiente(), "10,\"An\xF3nimo\",\"00h 00m 04s 00\"\r\n");
        QTest::keyClicks(s->TB, QStringLiteral("Eva"));
        QCOMPARE(pendiente(), "10,\"Eva\",\"00h 00m 04s 00\"\r\n");
        QVERIFY(!QFile::exists(RutaRecords(*m)));
        QTest::keyClick(s->TB, tecla == "enter" ? Qt::Key_Return : Qt::Key_Escape);
        QCOMPARE(pendiente(), QByteArray());
        QCOMPARE(ArchivoRecords(*m).contains("10,\"Eva\",\"00h 00m 04s 00\"\r\n"), tecla == "enter");
    }

    void escapeCierraSinGuardar()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        const Tabla antes = m->Fama().Records;
        Salon s(m, true, 30);
        QTest::keyClicks(s->TB, QStringLiteral("Luis"));
        QTest::keyClick(s->TB, Qt::Key_Escape);
        QVERIFY(!s->isVisible());
        QCOMPARE(m->Fama().Records, antes);
        QVERIFY(!QFile::exists(RutaRecords(*m)));
    }

    // Nothing the file could not give back gets into the name.
    void elNombreRechazaLoQueElArchivoNoGuarda()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m, true, 4);
        CajaTexto* tb = s->TB;
        tb->clear();
        Teclear(tb, QStringLiteral("A\"B\tC,ñ€"));
        QCOMPARE(tb->text(), QStringLiteral("ABC,ñ€"));
        for (const QString& pegado : {QStringLiteral("x\"y"), QStringLiteral("uno\ndos"), QStringLiteral("Łódź")}) {
            QApplication::clipboard()->setText(pegado);
            tb->paste();
            QCOMPARE(tb->text(), QStringLiteral("ABC,ñ€"));
        }
        QApplication::clipboard()->setText(QStringLiteral(", Jr."));
        tb->paste();
        QCOMPARE(tb->text(), QStringLiteral("ABC,ñ€, Jr."));
        QTest::keyClick(tb, Qt::Key_Return);
        QCOMPARE(m->Fama().Records[0].Nombre, QStringLiteral("ABC,ñ€, Jr."));
        QCOMPARE(LeerRecords(ArchivoRecords(*m)).value_or(Tabla{}), m->Fama().Records);
    }

    void dobleClicEligeElNumeroDeCartas()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        Salon s(m);
        QTest::mouseClick(s->ImFlechas[1], Qt::LeftButton);
        QCOMPARE(s->LBNum[4]->Caption(), QStringLiteral("36"));
        QTest::mouseDClick(s->LBTie[4], Qt::LeftButton);
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("36"));
        QVERIFY(!s->isVisible());
    }

    // A hand-edited count no game can be dealt with is shown, not chosen.
    void dobleClicEnUnaCuentaImposible_data()
    {
        QTest::addColumn<int>("cartas");
        QTest::newRow("odd") << 7;
        QTest::newRow("two") << 2;
        QTest::newRow("negative") << -4;
        QTest::newRow("more than the photos") << 52;
        QTest::newRow("far more") << 30000;
    }
    void dobleClicEnUnaCuentaImposible()
    {
        QFETCH(int, cartas);
        Mesa m;
        m->Fama().Records = {{QStringLiteral("X"), int16_t(cartas), QStringLiteral("00h 00m 01s 00")},
                   {Vacio, 8, Vacio},
                   {Vacio, 10, Vacio}};
        Salon s(m);
        QCOMPARE(s->LBNum[1]->Caption(), QString::number(cartas));
        QTest::mouseDClick(s->LBNom[1], Qt::LeftButton);
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("16"));
        QVERIFY(s->isVisible());
        QTest::mouseDClick(s->LBNum[2], Qt::LeftButton);
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("8"));
        QVERIFY(!s->isVisible());
    }

    // Play never hangs on a count the photos cannot fill.
    void jugarConDemasiadasCartasNoSeCuelga()
    {
        Mesa m;
        m.Jugar(102);
        QCOMPARE(int(m->NumFichas()), 102);
        m->ImMenu_MouseDown(2, Qt::LeftButton, {});
        m->Juego().ParejasAsociadas = true;
        m.Jugar(52);
        QCOMPARE(int(m->NumFichas()), 52);
    }

    // The clock opens the hall of fame only while no game is dealt; every
    // click forgets record mode.
    void elRelojAbreElSalon_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("abre");
        QTest::newRow("stopped") << "stopped" << true;
        QTest::newRow("playing") << "playing" << false;
        QTest::newRow("paused") << "paused" << false;
        // Pause is hidden before dealing, so the press changes nothing.
        QTest::newRow("pause pressed before dealing") << "paused before dealing" << true;
        QTest::newRow("finished, still dealt") << "finished" << false;
        QTest::newRow("stopped after a game") << "stopped again" << true;
    }
    void elRelojAbreElSalon()
    {
        QFETCH(QString, estado);
        QFETCH(bool, abre);
        Mesa m;
        if (estado != "stopped" && estado != "paused before dealing")
            m.Jugar(4);
        if (estado.startsWith("paused"))
            m->ImMenu_MouseDown(1, Qt::LeftButton, {});
        if (estado == "finished" || estado == "stopped again")
            m.Resolver();
        if (estado == "stopped again")
            m->ImMenu_MouseDown(2, Qt::LeftButton, {});

        m->Salon().EsRecord = true;
        bool abierta = false;
        QTimer::singleShot(0, [&] {
            auto* salon = qobject_cast<FormRecords*>(QApplication::activeModalWidget());
            abierta = salon && salon->isVisible() && !salon->EsRecord && salon->Filas() == 13;
            if (salon)
                salon->ImCerrar_Click();
        });
        QTest::mouseClick(m->LBTempo, Qt::LeftButton);
        if (!abre)
            QCoreApplication::processEvents();
        QCOMPARE(abierta, abre);
        QVERIFY(!m->Salon().EsRecord);
        QVERIFY(!m->Salon().isVisible());
        // Closed is unloaded: no rows are left behind.
        QCOMPARE(int(m->Salon().Filas()), -1);
    }

    // The end of a record game opens the window in record mode; a game that
    // beats nothing does not.
    void elFinDeUnaPartidaRecord_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<bool>("record");
        QTest::newRow("empty") << "< Vacío >" << true;
        QTest::newRow("unbeatable") << "00h 00m 00s 00" << false;
    }
    void elFinDeUnaPartidaRecord()
    {
        QFETCH(QString, guardado);
        QFETCH(bool, record);
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        m->Fama().Records[2].Tiempo = guardado;
        m.Jugar(8);
        m->ImFicha_Click(1);
        m.ahora += std::chrono::milliseconds(70);
        bool abierta = false;
        m.Resolver();
        QTimer::singleShot(0, [&] {
            auto* salon = qobject_cast<FormRecords*>(QApplication::activeModalWidget());
            if (!salon)
                return;
            abierta = salon->EsRecord && salon->NumRecord == 8 && salon->TB->isVisible();
            QTest::keyClicks(salon->TB, QStringLiteral("Eva"));
            QTest::keyClick(salon->TB, Qt::Key_Return);
            salon->ImCerrar_Click();
        });
        QCoreApplication::processEvents();
        QCOMPARE(abierta, record);
        if (record)
            QCOMPARE(m->Fama().Records[2], (TipoRecord{"Eva", 8, m->LBTempo->Caption()}));
        else
            QCOMPARE(m->Fama().Records[2].Tiempo, guardado);
    }

    // The hall of fame of a record opens once the model has told every
    // observer of the end and returned, never in a modal loop inside its
    // notification: an observer after the window's finds the game over and
    // no window open, and the hall shows with the events that follow.
    void elSalonSeAbreTrasElAviso()
    {
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        m.Jugar(4);
        int avisos = 0;
        bool modalEnElAviso = true;
        Estado estadoEnElAviso = Estado::Jugando;
        m->Juego().Observar([&](const Evento& e) {
            if (!std::holds_alternative<Terminada>(e))
                return;
            ++avisos;
            modalEnElAviso = QApplication::activeModalWidget() != nullptr;
            estadoEnElAviso = m->Juego().EstadoActual();
        });
        bool dentroDelJuego = true;
        bool abiertaDentro = false;
        bool abierta = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* salon = qobject_cast<FormRecords*>(QApplication::activeModalWidget());
            if (!salon || !salon->isVisible())
                return;
            vigia.stop();
            abierta = salon->EsRecord;
            abiertaDentro = dentroDelJuego;
            QTest::keyClick(salon->TB, Qt::Key_Escape);
        });
        vigia.start(0);
        m.Resolver();
        dentroDelJuego = false;
        QCOMPARE(avisos, 1);
        QVERIFY(!modalEnElAviso);
        QCOMPARE(estadoEnElAviso, Estado::Terminado);
        QVERIFY(!abiertaDentro);
        QVERIFY(!QApplication::activeModalWidget());
        QCoreApplication::processEvents();
        QVERIFY(abierta);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void alCargarSeLeeElArchivo()
    {
        Tabla t{{QStringLiteral("Ana, la \x81"), 6, QStringLiteral("00h 00m 07s 00")}, {Vacio, 31, Vacio}};
        Mesa m;
        PonerArchivo(*m, t);
        // The fixture replaces the table; the window loads it again.
        m->CargarRecords();
        QCOMPARE(m->Fama().Records, t);
    }

    // Closing the window, by the close icon or by the window manager, leaves
    // the table on disk.
    void cerrarGuarda_data()
    {
        QTest::addColumn<bool>("icono");
        QTest::newRow("close icon") << true;
        QTest::newRow("window manager") << false;
    }
    void cerrarGuarda()
    {
        QFETCH(bool, icono);
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        m->Fama().Records[3] = {QStringLiteral("Íñigo"), 10, QStringLiteral("00h 00m 20s 05")};
        if (icono) {
            QTimer::singleShot(0, m.form.get(), [&] { QTest::mouseClick(m->ImCerrar, Qt::LeftButton); });
            QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
            QCOMPARE(QCoreApplication::exec(), 0);
        } else {
            QVERIFY(m->close());
        }
        QVERIFY(!m->isVisible());
        const QByteArray archivo = ArchivoRecords(*m);
        QCOMPARE(archivo, EscribirRecords(m->Fama().Records));
        QVERIFY(archivo.contains("10,\"\xCD\xF1igo\",\"00h 00m 20s 05\"\r\n"));
    }
};

QTEST_MAIN(TstSalon)
#include "tst_salon.moc"
