// Speed of the operations a player waits for: painting a card, dealing and
// clearing the board, and turning a card face up.
//
// Run by hand, never from ctest (timings on a shared machine are not pass or
// fail material):
//   QT_QPA_PLATFORM=offscreen bench/bench_tolvin
// Each result is printed by QtTest as "msecs per iteration", and a summary
// with the goal of each operation closes the run.
//
// Where the part to measure cannot be repeated on its own (a deal must be
// cleared before the next one, a card turned face up must be turned back),
// the program times each repetition itself, leaves the preparation and the
// clean-up out of the clock, and hands QtTest the median.
#include "game/numeros.h"
#include "pictures/FormFotos.h"
#include "records/FormRecords.h"
#include "records/SalonDeLaFama.h"
#include "apoyo/formulario.h"
#include "platform/interfaz_accesible.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// The tests' window with its fixed seed, on the real clock, and drawn once
// before anything is timed.
struct MesaBanco : Mesa {
    explicit MesaBanco(QSize tamano)
        : Mesa(FormFotos::Integrado(), tamano)
    {
        form->Juego().CambiarFuente({});
        // The first expose paints the whole window; it must not land inside a
        // measurement.
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the window never showed");
        QCoreApplication::processEvents();
    }

    void Jugar(int cartas)
    {
        Mesa::Jugar(cartas);
        QCoreApplication::processEvents();
    }

    // Play on a stopped game: the model draws the photos, the window lays
    // the cards out.
    void Repartir(int cartas) { Mesa::Jugar(cartas); }

    void Quitar() { form->ImMenu_MouseDown(2, Qt::LeftButton, {}); }

    // The next card after k, wrapping, that does not pair with k.
    int16_t OtraFoto(int16_t k)
    {
        const int cartas = form->NumFichas();
        auto b = static_cast<int16_t>(k % cartas + 1);
        while (EsPareja(k, b))
            b = static_cast<int16_t>(b % cartas + 1);
        return b;
    }

    // The waiting failed pair turned back by the game's own two ticks.
    void VolverPareja()
    {
        form->TmrVoltear_Timer();
        form->TmrVoltear_Timer();
        QCoreApplication::processEvents();
    }

    // With k up as a turn's first card: back to "between turns" by a
    // failed pair, turned back.
    void CerrarTurno(int16_t k)
    {
        form->ImFicha_Click(OtraFoto(k));
        VolverPareja();
    }
};

struct Resultado {
    double ms = 0;
    double objetivo = 0;
};

// Filled as the benchmarks run, printed at the end. A QBENCHMARK function is
// called again with more iterations until its timing settles; the last call
// overwrites the earlier ones.
std::map<QString, Resultado>& Resultados()
{
    static std::map<QString, Resultado> r;
    return r;
}

QString Nombre()
{
    QString n = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* fila = QTest::currentDataTag())
        n += QStringLiteral(" [") + QString::fromUtf8(fila) + QLatin1Char(']');
    return n;
}

void Anotar(double ms, double objetivo)
{
    Resultados()[Nombre()] = {ms, objetivo};
}

// Repeats `paso` as QBENCHMARK decides and records its mean time per run.
template <class Paso>
void Repetir(double objetivo, Paso paso)
{
    int iteraciones = 0;
    QElapsedTimer t;
    t.start();
    QBENCHMARK {
        paso();
        ++iteraciones;
    }
    Anotar(static_cast<double>(t.nsecsElapsed()) / 1e6 / iteraciones, objetivo);
}

// Times `medir` alone, `veces` times after a few unrecorded warm-up rounds,
// and reports the median in milliseconds.
template <class Preparar, class Medir, class Recoger>
double MedianaMs(int veces, Preparar preparar, Medir medir, Recoger recoger)
{
    constexpr int calentamiento = 5;
    std::vector<qint64> ns;
    ns.reserve(static_cast<size_t>(veces));
    for (int i = 0; i < calentamiento + veces; ++i) {
        preparar();
        QElapsedTimer t;
        t.start();
        medir();
        const qint64 transcurrido = t.nsecsElapsed();
        recoger();
        if (i >= calentamiento)
            ns.push_back(transcurrido);
    }
    std::sort(ns.begin(), ns.end());
    const double mediana = static_cast<double>(ns[ns.size() / 2]) / 1e6;
    qInfo("  median %.4f ms, minimum %.4f ms, p90 %.4f ms (%d runs)", mediana,
          static_cast<double>(ns.front()) / 1e6, static_cast<double>(ns[ns.size() * 9 / 10]) / 1e6, veces);
    QTest::setBenchmarkResult(mediana, QTest::WalltimeMilliseconds);
    return mediana;
}

constexpr double ObjetivoPintar = 1.0;
constexpr double ObjetivoReparto = 5.0;
constexpr double ObjetivoVolteo = 1.0;
constexpr double ObjetivoRecords = 1.0;
// One frame at 60 Hz.
constexpr double ObjetivoFotograma = 1000.0 / 60.0;

// The default table with every count holding a record, as after a long
// time of play.
std::vector<TipoRecord> TablaLlena()
{
    std::vector<TipoRecord> tabla = RecordsPorDefecto(50);
    for (TipoRecord& r : tabla) {
        r.Nombre = QStringLiteral("Pérez Álvarez, María José");
        r.Tiempo = QStringLiteral("00h 03m 27s 91");
    }
    return tabla;
}

// A table of n entries, every one a record.
std::vector<TipoRecord> TablaDe(int n)
{
    std::vector<TipoRecord> tabla;
    for (int i = 0; i < n; ++i)
        tabla.push_back({QStringLiteral("Pérez Álvarez, María José"), static_cast<int16_t>(4 + 2 * (i % 24)),
                         QStringLiteral("00h 03m 27s 91")});
    return tabla;
}

} // namespace

class BancoTolvin : public QObject {
    Q_OBJECT

    // The windows keep their hall of fame here, never in the player's own
    // data folder: the fixture deletes the file each window leaves.
    QTemporaryDir datos;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(datos.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(datos.path()));
    }

    // Decoding one compiled-in JPEG, which the first paint of each photo pays
    // once; every later paint reuses the decoded picture.
    void decodificar_foto()
    {
        int lado = 0;
        Repetir(0, [&] {
            lado += Foto::DeRecurso(QStringLiteral(":/fotos/foto07.jpg")).Picture().width();
        });
        QVERIFY(lado > 0);
    }

    void pintar_data()
    {
        QTest::addColumn<int>("cartas");
        QTest::addColumn<QSize>("ventana");
        QTest::newRow("50 cards, 1024x768") << 50 << QSize(1024, 768);
        QTest::newRow("4 cards, 1024x768") << 4 << QSize(1024, 768);
    }

    // One face photo onto card 1, at the card size of the deal.
    void pintar()
    {
        QFETCH(int, cartas);
        QFETCH(QSize, ventana);
        MesaBanco m(ventana);
        m.Jugar(cartas);
        QCOMPARE(m->NumFichas(), cartas);
        if (Resultados().count(Nombre()) == 0)
            qInfo("  card of %dx%d px", m->ImFicha[1]->width(), m->ImFicha[1]->height());
        // The photo's decode is paid once per run, not per paint.
        m->PintarFicha(1, 7);
        Repetir(ObjetivoPintar, [&] {
            m->PintarFicha(1, 7);
        });
    }

    void pintar_fotos_distintas_data() { pintar_data(); }

    // As in play, each paint takes another photo: the source picture is then
    // rarely still in the processor's cache. All 50 are decoded beforehand.
    void pintar_fotos_distintas()
    {
        QFETCH(int, cartas);
        QFETCH(QSize, ventana);
        MesaBanco m(ventana);
        m.Jugar(cartas);
        for (int16_t foto = 1; foto <= m.fotos.UltimaFoto(); ++foto)
            m->PintarFicha(1, foto);
        int16_t foto = 0;
        Repetir(ObjetivoPintar, [&] {
            foto = static_cast<int16_t>(foto % m.fotos.UltimaFoto() + 1);
            m->PintarFicha(1, foto);
        });
    }

    void pintar_tras_dibujar_data() { pintar_data(); }

    // In play a paint always follows a frame drawn on screen, never another
    // paint, and it is then several times slower than in the tight loop
    // above: the window is redrawn before each paint, outside the clock.
    void pintar_tras_dibujar()
    {
        QFETCH(int, cartas);
        QFETCH(QSize, ventana);
        MesaBanco m(ventana);
        m.Jugar(cartas);
        m->PintarFicha(1, 7);
        const double ms = MedianaMs(
            300, [&] { m.form->repaint(); }, [&] { m->PintarFicha(1, 7); }, [] {});
        Anotar(ms, ObjetivoPintar);
    }

    void pintar_y_dibujar_data() { pintar_data(); }

    // The same, plus drawing the card into the window right away, as the
    // next frame does after a click.
    void pintar_y_dibujar()
    {
        QFETCH(int, cartas);
        QFETCH(QSize, ventana);
        MesaBanco m(ventana);
        m.Jugar(cartas);
        m->PintarFicha(1, 7);
        Repetir(0, [&] {
            m->PintarFicha(1, 7);
            m->ImFicha[1]->repaint();
        });
    }

    void repartir_data()
    {
        QTest::addColumn<QSize>("ventana");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    // Dealing 50 cards and giving them photos, without clearing the board.
    void repartir()
    {
        QFETCH(QSize, ventana);
        MesaBanco m(ventana);
        const double ms = MedianaMs(
            200, [] {},
            [&] {
                m.Repartir(50);
            },
            [&] {
                QCOMPARE(m->NumFichas(), int16_t(50));
                m.Quitar();
                QCoreApplication::processEvents();
            });
        Anotar(ms, ObjetivoReparto);
    }

    void repartir_y_quitar_data() { repartir_data(); }

    // A whole deal-and-clear cycle, repeated as QBENCHMARK likes it.
    void repartir_y_quitar()
    {
        QFETCH(QSize, ventana);
        MesaBanco m(ventana);
        Repetir(0, [&] {
            m.Repartir(50);
            m.Quitar();
        });
        QCOMPARE(m->NumFichas(), int16_t(0));
    }

    void quitar_data() { repartir_data(); }

    // Clearing a board of 50 cards.
    void quitar()
    {
        QFETCH(QSize, ventana);
        MesaBanco m(ventana);
        const double ms = MedianaMs(
            200,
            [&] {
                m.Repartir(50);
                QCoreApplication::processEvents();
            },
            [&] { m.Quitar(); },
            [&] {
                QCOMPARE(m->NumFichas(), int16_t(0));
                QCoreApplication::processEvents();
            });
        Anotar(ms, 0);
    }

    void repartir_y_dibujar_data() { repartir_data(); }

    // What Play costs until the new board is on screen: the deal plus the
    // synchronous repaint of the whole window.
    void repartir_y_dibujar()
    {
        QFETCH(QSize, ventana);
        MesaBanco m(ventana);
        const double ms = MedianaMs(
            100, [] {},
            [&] {
                m.Repartir(50);
                m.form->repaint();
            },
            [&] {
                m.Quitar();
                QCoreApplication::processEvents();
            });
        Anotar(ms, 0);
    }

    void voltear_primera_data()
    {
        QTest::addColumn<int>("cartas");
        QTest::newRow("50 cards, 1024x768") << 50;
        QTest::newRow("4 cards, 1024x768") << 4;
    }

    // The first card of a turn turned face up. Each round takes the next
    // face-down card and the game turns it back afterwards, outside the
    // measurement.
    void voltear_primera()
    {
        QFETCH(int, cartas);
        MesaBanco m({1024, 768});
        m.Jugar(cartas);
        int16_t k = 0;
        const double ms = MedianaMs(
            500, [&] { k = static_cast<int16_t>(k % cartas + 1); }, [&] { m->ImFicha_Click(k); },
            [&] {
                QCOMPARE(m->Juego().Levantadas(), int16_t(1));
                m.CerrarTurno(k);
            });
        m->TmrTempo->stop();
        Anotar(ms, ObjetivoVolteo);
    }

    // The second card of a failed pair: its paint, the score label and the
    // start of the turn-back timer. The game's own turn-back clears it.
    void voltear_segunda_data() { voltear_primera_data(); }

    void voltear_segunda()
    {
        QFETCH(int, cartas);
        MesaBanco m({1024, 768});
        m.Jugar(cartas);
        int16_t a = 0;
        int16_t b = 0;
        const double ms = MedianaMs(
            500,
            [&] {
                a = static_cast<int16_t>(a % cartas + 1);
                b = m.OtraFoto(a);
                m->ImFicha_Click(a);
                QCoreApplication::processEvents();
            },
            [&] { m->ImFicha_Click(b); },
            [&] {
                QVERIFY(m->TmrVoltear->isActive());
                m.VolverPareja();
            });
        m->TmrTempo->stop();
        Anotar(ms, ObjetivoVolteo);
    }

    // Reading the hall of fame at start-up: open, read and parse the file of
    // 24 entries.
    void cargar_records()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        const std::vector<TipoRecord> tabla = TablaLlena();
        bool escrito = false;
        SalonDeLaFama salon(QFile::encodeName(ruta).toStdString(), 50, {}, [&](const Guardado& g) { escrito = g.escrito; });
        salon.Records = tabla;
        salon.GuardarRecords();
        QVERIFY(salon.Esperar(10000) && escrito);
        const double ms = MedianaMs(
            500, [] {},
            [&] {
                salon.CargarRecords();
                QCOMPARE(salon.Records.size(), tabla.size());
            },
            [] {});
        Anotar(ms, ObjetivoRecords);
    }

    // Writing it: a new file beside the old one, flushed to the disk and
    // renamed over it.
    void guardar_records()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        bool escrito = false;
        SalonDeLaFama salon(QFile::encodeName(ruta).toStdString(), 50, {}, [&](const Guardado& g) { escrito = g.escrito; });
        salon.Records = TablaLlena();
        const double ms = MedianaMs(
            200, [] {},
            [&] {
                escrito = false;
                salon.GuardarRecords();
                QVERIFY(salon.Esperar(10000) && escrito);
            },
            [] {});
        Anotar(ms, ObjetivoRecords);
    }

    void salon_data()
    {
        QTest::addColumn<int>("entradas");
        QTest::newRow("24") << 24;
        QTest::newRow("32767") << 32767;
    }

    // Turning a page of the hall of fame: the rows of one page destroyed
    // and those of the next made (at 1024x768 a tall table has pages of 54
    // rows). Offscreen, so the drawing is not included; salon.sh gives the
    // figure on a real X server for the opening.
    void salon_paginar_data() { salon_data(); }
    void salon_paginar()
    {
        QFETCH(int, entradas);
        MesaBanco m(QSize(1024, 768));
        m->Fama().Records = TablaDe(entradas);
        FormRecords& f = m->Salon();
        f.EsRecord = false;
        f.Form_Load();
        f.show();
        int16_t flecha = 1;
        Repetir(ObjetivoFotograma, [&] {
            f.ImFlechas_Click(flecha);
            flecha = static_cast<int16_t>(1 - flecha);
            QCoreApplication::processEvents();
        });
        f.hide();
    }

    // Loading the window in record mode, on the page of an entry deep in
    // the table; and the same with the save kept ready for an abrupt end
    // (the file read and merged), which runs right after the window is up.
    void salon_abrir_record_data()
    {
        QTest::addColumn<int>("entradas");
        QTest::addColumn<bool>("conPreparacion");
        QTest::newRow("24") << 24 << false;
        QTest::newRow("32767") << 32767 << false;
        QTest::newRow("24, save kept ready") << 24 << true;
        QTest::newRow("32767, save kept ready") << 32767 << true;
    }
    void salon_abrir_record()
    {
        QFETCH(int, entradas);
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        MesaBanco m(QSize(1024, 768));
        std::vector<TipoRecord>& Records = m->Fama().Records;
        Records = TablaDe(entradas);
        m->GuardarRecords();
        QVERIFY(m->Fama().Esperar(10000));
        Records[static_cast<size_t>(entradas - 1)].Tiempo = Vacio;
        const int16_t cartas = Records[static_cast<size_t>(entradas - 1)].NumFichas;
        FormRecords& f = m->Salon();
        f.EsRecord = true;
        f.TiempoRecord = QStringLiteral("00h 00m 09s 00");
        f.NumRecord = cartas;
        QFETCH(bool, conPreparacion);
        Repetir(conPreparacion ? 0 : ObjetivoFotograma, [&] {
            f.Form_Load();
            if (conPreparacion)
                QCoreApplication::processEvents();
        });
        QVERIFY(f.FilaRecord() > 0);
        qputenv("XDG_DATA_HOME", QFile::encodeName(datos.path()));
    }

    // The save after Enter: the file read back, this run's record merged
    // in, written beside it, flushed and renamed; 24 and 32767 entries.
    void guardar_con_mezcla_data() { salon_data(); }
    void guardar_con_mezcla()
    {
        QFETCH(int, entradas);
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        MesaBanco m(QSize(1024, 768));
        m->Fama().Records = TablaDe(entradas);
        m->GuardarRecords();
        QVERIFY(m->Fama().Esperar(10000));
        m->Fama().AnotarRecord({QStringLiteral("Eva"), 16, QStringLiteral("00h 00m 01s 00")});
        const double ms = MedianaMs(
            100, [] {},
            [&] {
                m->GuardarRecords();
                QVERIFY(m->Fama().Esperar(10000));
            },
            [] {});
        qputenv("XDG_DATA_HOME", QFile::encodeName(datos.path()));
        Anotar(ms, entradas <= 24 ? ObjetivoRecords : ObjetivoFotograma);
    }

    // Enter on the focused card to the card painted face up: the key event
    // through the window, the model, the picture and a synchronous repaint.
    void tecla_a_carta_pintada_data() { voltear_primera_data(); }

    void tecla_a_carta_pintada()
    {
        QFETCH(int, cartas);
        MesaBanco m({1024, 768});
        m.Jugar(cartas);
        int16_t k = 0;
        const double ms = MedianaMs(
            200,
            [&] {
                k = static_cast<int16_t>(k % cartas + 1);
                m->Teclas().EnfocarFicha(k);
            },
            [&] {
                QTest::keyClick(m->ImFicha[k], Qt::Key_Return);
                m->ImFicha[k]->repaint();
            },
            [&] {
                QCOMPARE(m->Juego().Levantadas(), int16_t(1));
                m.CerrarTurno(k);
            });
        m->TmrTempo->stop();
        Anotar(ms, ObjetivoFotograma);
    }

    // Accessibility notices a second while the clock runs, over three
    // seconds of the real event loop (the "ms/op" column holds the count a
    // second here); a screen reader is told of the clock once a second.
    void avisos_por_segundo_con_el_reloj()
    {
        MesaBanco m({1024, 768});
        m.Jugar(16);
        m->ImFicha_Click(1);
        static int avisos = 0;
        avisos = 0;
        const auto anterior = EnviarAvisoAccesible;
        EnviarAvisoAccesible = [](QAccessibleEvent* e) {
            if (e->type() == QAccessible::NameChanged || e->type() == QAccessible::DescriptionChanged)
                ++avisos;
        };
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const double porSegundo = avisos * 1000.0 / static_cast<double>(t.elapsed());
        EnviarAvisoAccesible = anterior;
        qInfo("  %.1f notices a second", porSegundo);
        Anotar(porSegundo, 5.0);
    }

    void cleanupTestCase()
    {
        std::printf("\n%-44s %10s %10s\n", "operation", "ms/op", "goal");
        for (const auto& [nombre, r] : Resultados()) {
            const QByteArray n = nombre.toUtf8();
            if (r.objetivo > 0)
                std::printf("%-44s %10.4f %8s %.0f %s\n", n.constData(), r.ms, "<", r.objetivo,
                            r.ms < r.objetivo ? "met" : "NOT MET");
            else
                std::printf("%-44s %10.4f %10s\n", n.constData(), r.ms, "-");
        }
        std::fflush(stdout);
    }
};

QTEST_MAIN(BancoTolvin)
#include "bench_tolvin.moc"
