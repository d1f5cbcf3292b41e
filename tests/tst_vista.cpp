// The hall of fame as its window shows it, without the window: the pages
// and their arrows, the record's row and its name, and which counts a row
// may choose.
#include "records/vista.h"

#include <QTest>

namespace {

// A view as one line: "<" and ">" for the arrows that show, the entries on
// view, and the record's row when it is on view.
QString Describir(const VistaSalon& v)
{
    QString s;
    // The spaces belong to the arrows, so a view with no arrows is just its range, and the strings
    // must match the expected ones character for character.
    if (v.FlechaVisible(0))
        s += QStringLiteral("< ");
    // An empty view has no last entry. Without this case, a view starting at 0 with no entries
    // would read "[0..-1]". With 13 entries from 0 it reads "[0..12]".
    s += v.Cuantas() > 0 ? QStringLiteral("[%1..%2]").arg(v.Primera()).arg(v.Primera() + v.Cuantas() - 1)
                         : QStringLiteral("[]");
    if (v.FlechaVisible(1))
        s += QStringLiteral(" >");
    // Rows count from 1 at the top of the page, and -1 means that no record is on view.
    if (v.FilaRecord() != -1)
        s += QStringLiteral(" fila %1").arg(v.FilaRecord());
    return s;
}

// Builds a table in which only the count matters; the other two fields of each record get the
// filler value.
std::vector<TipoRecord> Cuentas(std::initializer_list<int> cuentas)
{
    std::vector<TipoRecord> tabla;
    // The cast is needed because braces refuse to narrow an int to int16_t.
    for (int n : cuentas)
        tabla.push_back({Vacio, int16_t(n), Vacio});
    return tabla;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The class has no fields, so each case builds its own view or table and no order
// between the tests matters.
class TstVista : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The view as it opens and after each arrow ("<" back, ">" on).
    void paginas_data()
    {
        // The values streamed into a row must follow the order and types of these columns. A
        // porPagina of 0 marks the layout in two halves, and vistas holds one string more than
        // flechas has characters.
        QTest::addColumn<int>("entradas");
        QTest::addColumn<int>("caben");
        QTest::addColumn<bool>("esRecord");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("flechas");
        QTest::addColumn<int>("porPagina");
        QTest::addColumn<QStringList>("vistas");

        // While the two halves fit: entries 0 to m and m + 1 to the last,
        // m half the last index rounded half to even.
        QTest::newRow("empty table") << 0 << 30 << false << -1 << "><" << 0 << QStringList{"[]", "[]", "[]"};
        // The last index is 0, so m is 0 and the second half would begin at entry 1, past the end.
        // Hence there is no arrow.
        QTest::newRow("1 entry: no second page")
            << 1 << 30 << false << -1 << "><" << 0 << QStringList{"[0..0]", "[0..0]", "[0..0]"};
        QTest::newRow("2 entries") << 2 << 30 << false << -1 << "><" << 0
                                   << QStringList{"[0..0] >", "< [1..1]", "[0..0] >"};
        QTest::newRow("3 entries") << 3 << 30 << false << -1 << "><" << 0
                                   << QStringList{"[0..1] >", "< [2..2]", "[0..1] >"};
        QTest::newRow("4 entries, m = 1.5 to 2") << 4 << 30 << false << -1 << ">" << 0
                                                 << QStringList{"[0..2] >", "< [3..3]"};
        // Rounding halves up would give m = 3 and a first page of [0..3]; the row for 4 entries,
        // in turn, catches plain truncation.
        QTest::newRow("6 entries, m = 2.5 to 2") << 6 << 30 << false << -1 << ">" << 0
                                                 << QStringList{"[0..2] >", "< [3..5]"};
        QTest::newRow("24 entries, past both ends")
            << 24 << 30 << false << -1 << "<>>><<" << 0
            << QStringList{"[0..12] >", "[0..12] >", "< [13..23]", "< [13..23]", "< [13..23]", "[0..12] >",
                           "[0..12] >"};
        QTest::newRow("25 entries") << 25 << 30 << false << -1 << ">" << 0 << QStringList{"[0..12] >", "< [13..24]"};
        // The first half is the longer one, 13 entries against 11, so it decides whether the
        // halves fit. Room for 13 is just enough.
        QTest::newRow("24 entries, the first half just fits")
            << 24 << 13 << false << -1 << ">" << 0 << QStringList{"[0..12] >", "< [13..23]"};

        // Too tall for that: pages of equal height, the last one shorter.
        QTest::newRow("24 entries, one row short of fitting")
            << 24 << 12 << false << -1 << "><" << 12 << QStringList{"[0..11] >", "< [12..23]", "[0..11] >"};
        // Three full pages take 162 entries and leave 38 for the last. The fourth press in each
        // direction finds no further page and changes nothing.
        QTest::newRow("200 entries, several pages")
            << 200 << 54 << false << -1 << ">>>><<<<" << 54
            << QStringList{"[0..53] >",     "< [54..107] >", "< [108..161] >", "< [162..199]", "< [162..199]",
                           "< [108..161] >", "< [54..107] >", "[0..53] >",       "[0..53] >"};
        // 108 is exactly two pages of 54, so no empty third page may follow.
        QTest::newRow("108 entries, full pages") << 108 << 54 << false << -1 << ">>" << 54
                                                 << QStringList{"[0..53] >", "< [54..107]", "< [54..107]"};
        // With no room at all the page height is still 1; a height of 0 would show no entries.
        QTest::newRow("no row fits: one row a page")
            << 3 << 0 << false << -1 << ">>>" << 1
            << QStringList{"[0..0] >", "< [1..1] >", "< [2..2]", "< [2..2]"};

        // Record mode: the record's page, no arrows, the page stays.
        QTest::newRow("record on the first half")
            << 24 << 30 << true << 5 << "><" << 0 << QStringList{"[0..12] fila 6", "[0..12] fila 6", "[0..12] fila 6"};
        QTest::newRow("record at m, the first half's last") << 24 << 30 << true << 12 << "" << 0
                                                             << QStringList{"[0..12] fila 13"};
        // The row is counted from the top of its own page: 13 - 13 + 1 = 1.
        QTest::newRow("record at m + 1, on the second half")
            << 24 << 30 << true << 13 << "<" << 0 << QStringList{"[13..23] fila 1", "[13..23] fila 1"};
        QTest::newRow("record on the last entry") << 24 << 30 << true << 23 << "" << 0
                                                  << QStringList{"[13..23] fila 11"};
        QTest::newRow("record in a table of 1") << 1 << 30 << true << 0 << "" << 0 << QStringList{"[0..0] fila 1"};
        QTest::newRow("record in a table of 2") << 2 << 30 << true << 1 << "" << 0 << QStringList{"[1..1] fila 1"};
        QTest::newRow("record on the first page") << 200 << 54 << true << 0 << ">" << 54
                                                  << QStringList{"[0..53] fila 1", "[0..53] fila 1"};
        // Entry 193 falls on page 3 (193 / 54), which begins at 162, so its row is 193 - 162 + 1 =
        // 32.
        QTest::newRow("record on the last page") << 200 << 54 << true << 193 << "<" << 54
                                                 << QStringList{"[162..199] fila 32", "[162..199] fila 32"};
        QTest::newRow("record whose count the table lacks")
            << 24 << 30 << true << -1 << ">" << 0 << QStringList{"[0..12]", "[0..12]"};
        // Index 24 is one past the last entry, 23. It is treated like a missing record: first
        // page, no row.
        QTest::newRow("record past the table's end") << 24 << 30 << true << 24 << "" << 0 << QStringList{"[0..12]"};
    }
    void paginas()
    {
        QFETCH(int, entradas);
        QFETCH(int, caben);
        QFETCH(bool, esRecord);
        QFETCH(int, indice);
        QFETCH(QString, flechas);
        QFETCH(int, porPagina);
        QFETCH(QStringList, vistas);
        VistaSalon v(entradas, caben, esRecord, indice);
        QCOMPARE(v.FilasPorPagina(), porPagina);
        // The opening view is noted before any arrow is pressed.
        QStringList vistos{Describir(v)};
        for (QChar f : flechas) {
            v.Pasar(f == QLatin1Char('<') ? 0 : 1);
            vistos << Describir(v);
        }
        // The view is now on its final page, so the row check below covers that page alone.
        QCOMPARE(vistos, vistas);
        // Each row stands for its own entry.
        for (int fila = 1; fila <= v.Cuantas(); ++fila)
            QCOMPARE(v.IndiceDeFila(fila), v.Primera() + fila - 1);
    }

    // The page number follows the arrows, and the last page is known.
    void numeroDePagina()
    {
        VistaSalon v(200, 54, false, -1);
        QCOMPARE(v.Paginas(), 4);
        QCOMPARE(v.Pagina(), 0);
        v.Pasar(1);
        v.Pasar(1);
        QCOMPARE(v.Pagina(), 2);
        // A record opens the view on its own page: 120 / 54 gives page 2, entries 108 to 161.
        VistaSalon r(200, 54, true, 120);
        QCOMPARE(r.Pagina(), 2);
    }

    // The pages told to a reader are those the arrows reach: a second half
    // with nothing in it is no page.
    void paginasQueSeAlcanzan_data()
    {
        QTest::addColumn<int>("entradas");
        QTest::addColumn<int>("caben");
        QTest::addColumn<int>("paginas");
        QTest::newRow("empty table") << 0 << 30 << 1;
        QTest::newRow("1 entry, the second half empty") << 1 << 30 << 1;
        QTest::newRow("2 entries, one in each half") << 2 << 30 << 2;
        QTest::newRow("24 entries in two halves") << 24 << 30 << 2;
        QTest::newRow("24 entries in pages of 12") << 24 << 12 << 2;
    }
    void paginasQueSeAlcanzan()
    {
        QFETCH(int, entradas);
        QFETCH(int, caben);
        QFETCH(int, paginas);
        VistaSalon v(entradas, caben, false, -1);
        QCOMPARE(v.Paginas(), paginas);
        // The view is still on its first page, so the forward arrow shows exactly when there is a
        // second one.
        QCOMPARE(v.FlechaVisible(1), paginas > 1);
    }

    // The name box is open only over a record on view, until Enter or Escape.
    void elNombre_data()
    {
        QTest::addColumn<bool>("esRecord");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("guardado");
        QTest::newRow("browse") << false << 3 << "" << false << false;
        QTest::newRow("record, typing") << true << 3 << "" << true << false;
        QTest::newRow("record, Enter") << true << 3 << "enter" << false << true;
        QTest::newRow("record, Escape") << true << 3 << "escape" << false << false;
        // The first key settles the name; the later one must not undo it.
        QTest::newRow("record, Enter then Escape") << true << 3 << "enter escape" << false << true;
        QTest::newRow("record, Escape then Enter") << true << 3 << "escape enter" << false << false;
        QTest::newRow("record with no entry") << true << -1 << "" << false << false;
        QTest::newRow("record with no entry, Enter") << true << -1 << "enter" << false << false;
    }
    void elNombre()
    {
        QFETCH(bool, esRecord);
        QFETCH(int, indice);
        QFETCH(QString, tecla);
        QFETCH(bool, abierto);
        QFETCH(bool, guardado);
        // With 24 entries and room for 30, index 3 lies in the first half, which starts at 0. That
        // is why the row expected below is simply indice + 1.
        VistaSalon v(24, 30, esRecord, indice);
        // Skipping empty parts makes "" mean no key at all. Otherwise it would yield one empty
        // string, which would count as Escape.
        for (const QString& t : tecla.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            t == QLatin1String("enter") ? v.GuardarNombre() : v.DescartarNombre();
        QCOMPARE(v.NombreAbierto(), abierto);
        QCOMPARE(v.NombreGuardado(), guardado);
        QCOMPARE(v.EsRecord(), esRecord);
        // The record keeps its row whatever became of the name.
        QCOMPARE(v.FilaRecord(), esRecord && indice >= 0 ? indice + 1 : -1);
    }

    void indiceDelRecord_data()
    {
        QTest::addColumn<int>("cartas");
        QTest::addColumn<int>("indice");
        QTest::newRow("first") << 4 << 0;
        QTest::newRow("middle") << 8 << 2;
        // The table used below holds 6 at positions 1 and 3.
        QTest::newRow("a count twice: the first") << 6 << 1;
        QTest::newRow("last") << 50 << 5;
        QTest::newRow("missing") << 10 << -1;
        QTest::newRow("negative, missing") << -4 << -1;
    }
    void indiceDelRecord()
    {
        QFETCH(int, cartas);
        QFETCH(int, indice);
        QCOMPARE(IndiceRecord(Cuentas({4, 6, 8, 6, 12, 50}), int16_t(cartas)), indice);
        // An empty table has no match for whichever count is asked.
        QCOMPARE(IndiceRecord({}, int16_t(cartas)), -1);
    }

    void cuentaElegible_data()
    {
        QTest::addColumn<int>("cartas");
        QTest::addColumn<bool>("elegible");
        QTest::newRow("4") << 4 << true;
        QTest::newRow("36") << 36 << true;
        // The limit is inclusive: 50 photos allow a count of 50.
        QTest::newRow("all the photos") << 50 << true;
        QTest::newRow("more than the photos") << 52 << false;
        QTest::newRow("odd") << 7 << false;
        QTest::newRow("two") << 2 << false;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("negative") << -4 << false;
        // 32766 is the largest even int16_t, so it is the limit that refuses it, not its parity.
        QTest::newRow("largest") << 32766 << false;
    }
    void cuentaElegible()
    {
        QFETCH(int, cartas);
        QFETCH(bool, elegible);
        QCOMPARE(CuentaElegible(int16_t(cartas), 50), elegible);
    }
};

// The guiless main creates no GUI application, so the tests run without a display. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstVista)
#include "tst_vista.moc"
