// The hall of fame's file and the record check, on bytes and tables alone.
#include "apoyo/registros.h"
#include "game/reloj.h"
#include "records/SalonDeLaFama.h"

#include <QDir>
#include <QRegularExpression>
#include <grp.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <pwd.h>
#include <sys/file.h>
#include <sys/time.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using Tabla = std::vector<TipoRecord>;
// Registers the table type with Qt's meta-type system, so that a whole Tabla can be a test column:
// addColumn stores it and QFETCH takes it out again.
Q_DECLARE_METATYPE(Tabla)

namespace {

// A missing or unreadable file and an empty one both come back as an empty array, so a comparison
// with expected bytes that are not empty also proves that the file exists.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so this replaces whatever the file held, and the bytes are flushed when f
// goes out of scope. It creates the file but not its folder. A failed open marks the test as
// failed but returns from this helper alone; the calling test goes on.
void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The store and the disk functions take paths as plain bytes, so a QString path goes through Qt's
// file name encoding first.
std::string Bytes(const QString& ruta)
{
    return QFile::encodeName(ruta).toStdString();
}

// A save as the game makes it, through the store and its writer: this run's
// table with the records it confirmed.
Guardado Guardar(const QString& ruta, const Tabla& tabla, const Tabla& nuevos = {}, GanchosDisco ganchos = {})
{
    // The callback holds a reference to g, so g is declared before the store: locals are destroyed
    // in reverse order, and g is still there if the store reports while it is being destroyed.
    Guardado g;
    SalonDeLaFama s(Bytes(ruta), 50, std::move(ganchos), [&](const Guardado& dicho) { g = dicho; });
    s.Records = tabla;
    // The records are noted after the table is set and before the save is asked for, so that this
    // save carries them.
    for (const TipoRecord& r : nuevos)
        s.AnotarRecord(r);
    // The outcome does not come back from this call but through the callback, so g means nothing
    // until Esperar has returned true. A wait of 20 seconds that runs out is reported in motivo.
    s.GuardarRecords();
    if (!s.Esperar(20000))
        g.motivo = "the writer did not finish";
    return g;
}

// The pending record this process keeps beside a file while a name is typed.
QString RutaPendiente(const QString& archivo)
{
    // The process number is part of the name: process 4242 keeps sco.sco.pendiente-4242. After a
    // fork, parent and child therefore get different names for the same hall of fame.
    return archivo + QStringLiteral(".pendiente-%1").arg(getpid());
}

// The table the game loads from a file.
Tabla Cargar(const QString& ruta, int16_t numFotos)
{
    // A new store for each load, so the result comes from the disk and not from a table left by an
    // earlier save. Records can be read straight after CargarRecords, with no Esperar between.
    SalonDeLaFama s(Bytes(ruta), numFotos);
    s.CargarRecords();
    return s.Records;
}

// Runs a save of the default table in a child process set up by `preparar`,
// and tells whether the save reported failure, as it must.
template <class Preparar>
bool GuardarFallaEnHijo(const QString& ruta, Preparar preparar)
{
    // The save runs in a child because `preparar` changes the whole process, with a file size
    // limit or another user, and such a change could not be undone for the tests that follow.
    const pid_t hijo = fork();
    if (hijo < 0)
        return false;
    if (hijo == 0) {
        preparar();
        // The exit code is turned round: 0 means that the save was not written, which is what the
        // caller hopes for, and 1 that it was. _exit leaves without running the exit handlers and
        // static destructors inherited from the test program.
        _exit(Guardar(ruta, RecordsPorDefecto(50)).escrito ? 1 : 0);
    }
    int estado = -1;
    // A child killed by a signal, or one that `preparar` ended with its own code such as 2, gives
    // false. A crash therefore cannot pass for a save that reported failure.
    return waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// Builds the default table of 24 entries with one of them held by Ana. Grabado(8, ...) changes
// index 2, since the counts run 4, 6, 8. A count without an entry leaves the default table as it
// was.
Tabla Grabado(int16_t fichas, const QString& tiempo)
{
    Tabla t = RecordsPorDefecto(50);
    for (TipoRecord& r : t)
        if (r.NumFichas == fichas) {
            r.Nombre = QStringLiteral("Ana");
            r.Tiempo = tiempo;
        }
    return t;
}

// The unprivileged user the permission cases run as when the suite is root.
constexpr uid_t Nadie = 65534;

// Runs `hacer` in a child process, as nobody when this process is root, and
// waits at most ten seconds: a child still running then has blocked.
template <class Hacer>
int EnHijo(Hacer hacer, bool* bloqueado)
{
    *bloqueado = false;
    const pid_t hijo = fork();
    if (hijo < 0)
        return -1;
    if (hijo == 0) {
        // The order matters: groups first, then the group, and the user last, because a process
        // that has given up root may no longer change its groups. Code 99 tells the caller that
        // the change of user failed, apart from the codes of `hacer`.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(Nadie) != 0 || setuid(Nadie) != 0))
            _exit(99);
        _exit(hacer());
    }
    int estado = 0;
    // 1000 rounds of 10 ms make the ten seconds. WNOHANG returns 0 while the child still runs, so
    // the loop goes on until the child's own number comes back. A child ended by a signal is
    // reported as 98.
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(hijo, &estado, WNOHANG) == hijo)
            return WIFEXITED(estado) ? WEXITSTATUS(estado) : 98;
        usleep(10000);
    }
    *bloqueado = true;
    // SIGKILL also ends a child stuck in a blocking open, and the waitpid after it collects the
    // child so that no zombie stays behind. The -1 returned here differs from a failed fork by
    // `bloqueado` being true.
    kill(hijo, SIGKILL);
    waitpid(hijo, &estado, 0);
    return -1;
}

// bind makes the socket's node in the file system, and closing the descriptor does not remove it.
// What stays at the path is a socket that nobody listens on, which is what the case needs.
bool CrearSocket(const QString& ruta)
{
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    const QByteArray nombre = QFile::encodeName(ruta);
    // The name must be shorter than sun_path, not just as long, so that a terminating zero from
    // the cleared structure remains after the copy.
    if (s < 0 || size_t(nombre.size()) >= sizeof dir.sun_path)
        return false;
    memcpy(dir.sun_path, nombre.constData(), size_t(nombre.size()));
    const bool hecho = bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0;
    close(s);
    return hecho;
}

// What a file case leaves: the kind of thing at a path.
QString Tipo(const QString& ruta)
{
    // lstat looks at the thing itself, so a link is reported as "enlace" whatever it points to,
    // even if it points to nothing. That is how the tests tell a link that was kept from one
    // replaced by a regular file.
    struct stat st {};
    if (lstat(QFile::encodeName(ruta).constData(), &st) != 0)
        return QStringLiteral("nada");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("enlace");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("archivo");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("carpeta");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    // What is left after the checks above is taken for a device; the tests make no other kind.
    return QStringLiteral("dispositivo");
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the rows for
// the slot of the same name, which then runs once per row. A failed check returns from the slot at
// once, so the lines after it do not run.
class TstRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tablaPorDefecto()
    {
        const Tabla t = RecordsPorDefecto(50);
        // Even counts from 4 to 50 make (50 - 4) / 2 + 1 = 24 entries, so index k holds the count
        // 4 + 2k. Later tests rely on this when they pick entries by index, such as 8 for 20
        // cards.
        QCOMPARE(t.size(), size_t(24));
        for (size_t k = 0; k < t.size(); ++k) {
            QCOMPARE(int(t[k].NumFichas), int(4 + 2 * k));
            QCOMPARE(t[k].Nombre, QStringLiteral("< Vacío >"));
            QCOMPARE(t[k].Tiempo, QStringLiteral("< Vacío >"));
        }
    }

    // Rows with a table say how the bytes must be read; rows with the empty table `nada` say that
    // the whole file must be refused.
    void lectura_data()
    {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<Tabla>("tabla");
        // The order differs between the two sides: the file has count, name, time, while a
        // TipoRecord starts with the name and has the count in the middle. This helper takes the
        // file's order.
        const auto uno = [](int n, const char* nombre, const char* tiempo) {
            return Tabla{{QString::fromLatin1(nombre), int16_t(n), QString::fromLatin1(tiempo)}};
        };
        QTest::newRow("as written") << QByteArray("16,\"An\xF3nimo\",\"00h 01m 05s 42\"\r\n")
                                    << Tabla{{QStringLiteral("Anónimo"), 16, QStringLiteral("00h 01m 05s 42")}};
        // A line end separates fields just as a comma does, so three lines with one field each
        // make a single entry.
        QTest::newRow("line ends separate fields") << QByteArray("4\r\n\"a\"\r\n\"b\"\r\n") << uno(4, "a", "b");
        // Entries are formed by counting three fields, not by lines: 4, a, b and then 6, c, d,
        // although the first line stops after the name.
        QTest::newRow("entries across lines")
            << QByteArray("4,\"a\"\r\n\"b\",6\r\n\"c\",\"d\"\r\n")
            << Tabla{{"a", 4, "b"}, {"c", 6, "d"}};
        QTest::newRow("spaces before fields") << QByteArray("   4,   \"a\",  b\r\n") << uno(4, "a", "b");
        QTest::newRow("quotes keep commas and spaces") << QByteArray("4,\" a, b \",\"c,d\"") << uno(4, " a, b ", "c,d");
        // Spaces inside an unquoted field stay and those at its end go, so "Ana Mar  " becomes
        // "Ana Mar". The count may have spaces after it too.
        QTest::newRow("unquoted to comma, trailing spaces off") << QByteArray("4 ,Ana Mar  ,x y \r\n")
                                                                << uno(4, "Ana Mar", "x y");
        // The count alone is read as a number. The other two fields keep their characters, so 0012
        // does not lose its zeros.
        QTest::newRow("unquoted numbers are text") << QByteArray("4,0012,345\r\n") << uno(4, "0012", "345");
        // Whatever stands between a closing quote and the next separator is dropped, here "zz ".
        QTest::newRow("text after a closing quote") << QByteArray("4,\"a\"zz ,\"b\"\r\n") << uno(4, "a", "b");
        QTest::newRow("no line end at the end") << QByteArray("4,\"a\",\"b\"") << uno(4, "a", "b");
        QTest::newRow("LF and CR alone") << QByteArray("4,a,b\n6,c,d\r8,e,f\n")
                                         << Tabla{{"a", 4, "b"}, {"c", 6, "d"}, {"e", 8, "f"}};
        QTest::newRow("a line end inside quotes") << QByteArray("4,\"a\r\nb\",\"c\"\r\n") << uno(4, "a\r\nb", "c");
        QTest::newRow("empty fields") << QByteArray("4,,\"\"\r\n") << uno(4, "", "");
        // The count is a signed 16-bit number, so both ends of its range must load. A plus sign
        // and leading zeros are accepted: +6 is 6 and 0007 is 7.
        QTest::newRow("16-bit limits") << QByteArray("-32768,a,b\r\n32767,c,d\r\n+6,e,f\r\n0007,g,h\r\n")
                                       << Tabla{{"a", -32768, "b"}, {"c", 32767, "d"}, {"e", 6, "f"}, {"g", 7, "h"}};
        // The reader checks that the count fits its type, not that a game could have it. Odd,
        // negative and too large counts load, and so survive the next save of a file edited by
        // hand.
        QTest::newRow("counts no game has") << QByteArray("7,a,b\r\n-2,c,d\r\n60,e,f\r\n")
                                            << Tabla{{"a", 7, "b"}, {"c", -2, "d"}, {"e", 60, "f"}};

        // An empty table can stand for "refused" because the reader never returns one in these
        // rows: even an empty file is refused instead of being read as no entries.
        const Tabla nada;
        QTest::newRow("empty file") << QByteArray() << nada;
        QTest::newRow("only a line end") << QByteArray("\r\n") << nada;
        QTest::newRow("only spaces") << QByteArray("   ") << nada;
        // The second entry lacks its time. The good entry before it is not returned either: a file
        // loads whole or not at all.
        QTest::newRow("last entry cut short") << QByteArray("4,a,b\r\n6,\"c\"\r\n") << nada;
        // After a complete entry, anything but the end of the file begins a new one. An empty line
        // is therefore an entry whose count is empty, and the file is refused; the single space in
        // the next row does the same.
        QTest::newRow("empty line after the last entry") << QByteArray("4,a,b\r\n\r\n") << nada;
        QTest::newRow("a space after the last entry") << QByteArray("4,a,b\r\n ") << nada;
        QTest::newRow("a name where the count goes") << QByteArray("4,a,b\r\nAna,6,\"c\"\r\n") << nada;
        // 40000 is past 32767. It must be refused, not wrapped round to a negative count, as a
        // plain cast to 16 bits would do.
        QTest::newRow("40000") << QByteArray("40000,a,b\r\n") << nada;
        QTest::newRow("-32769") << QByteArray("-32769,a,b\r\n") << nada;
        QTest::newRow("a huge count") << QByteArray("99999999999999999999999,a,b\r\n") << nada;
        QTest::newRow("a fraction") << QByteArray("4.5,a,b\r\n") << nada;
        QTest::newRow("an empty count") << QByteArray(",a,b\r\n") << nada;
        QTest::newRow("a sign alone") << QByteArray("-,a,b\r\n") << nada;
        QTest::newRow("a quote that never closes") << QByteArray("4,\"a,b\r\n") << nada;
        QTest::newRow("a quote inside an unquoted name") << QByteArray("4,a\"b,c\r\n") << nada;
        // The length is passed because the bytes contain zeros, at which a plain C string would
        // end. Without it the row would test just the first eight bytes.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << nada;
    }
    void lectura()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(Tabla, tabla);
        const auto leida = LeerRecords(archivo);
        // The early return also keeps the test from dereferencing an optional that holds nothing.
        if (tabla.empty()) {
            QVERIFY(!leida);
            return;
        }
        QVERIFY(leida);
        QCOMPARE(*leida, tabla);
    }

    void a32767EntradasComoMucho()
    {
        QByteArray linea("4,a,b\r\n");
        // The limit is tested on both sides: 32767 entries load, and one more makes the reader
        // refuse the file instead of cutting it short.
        QByteArray archivo = linea.repeated(32767);
        const auto justas = LeerRecords(archivo);
        QVERIFY(justas);
        QCOMPARE(justas->size(), size_t(32767));
        archivo += linea;
        QVERIFY(!LeerRecords(archivo));
    }

    void escrituraExacta()
    {
        const QByteArray archivo = EscribirRecords(RecordsPorDefecto(50));
        // The first line byte by byte: count, comma and quote take 3 bytes, the name 9, the quotes
        // and comma between the fields 3, the time 9, and the last quote with CR LF 3, which makes
        // 27. The í is the single byte ED, not the two bytes of UTF-8.
        const QByteArray primera =
            QByteArray::fromHex("34 2C 22 3C 20 56 61 63 ED 6F 20 3E 22 2C 22 3C 20 56 61 63 ED 6F 20 3E 22 0D 0A");
        QCOMPARE(primera.size(), 27);
        QCOMPARE(archivo.left(27), primera);
        QCOMPARE(archivo.count("\r\n"), 24);
        QVERIFY(archivo.endsWith("50,\"< Vac\xEDo >\",\"< Vac\xEDo >\"\r\n"));
        QVERIFY(!archivo.contains("\n\n") && !archivo.contains("\r\r"));

        // The name and the time are quoted even when empty, and a null QString is written as "".
        // The comma in the second name needs no escape inside the quotes, the euro sign becomes
        // byte 80, and the count -2 is written as it is.
        QCOMPARE(EscribirRecords({{QStringLiteral("Anónimo"), 16, QStringLiteral("00h 01m 05s 42")},
                                  {QStringLiteral("Zoë, €"), -2, QString()}}),
                 QByteArray("16,\"An\xF3nimo\",\"00h 01m 05s 42\"\r\n-2,\"Zo\xEB, \x80\",\"\"\r\n"));
    }

    // Whatever loads saves back to a file that loads the same; a file in the
    // written form comes back byte for byte.
    void idaYVuelta_data()
    {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<bool>("formaEscrita");
        // The 254 byte values from 1 to 255 without the quote, which would end the field. Zero is
        // left out as well.
        QByteArray todos;
        for (int b = 1; b < 256; ++b)
            if (b != '"')
                todos += char(b);
        QTest::newRow("default") << EscribirRecords(RecordsPorDefecto(50)) << true;
        // The literal is split before the last "a" because a hexadecimal escape takes in all the
        // hex digits that follow it: \xEDa would be read as one number.
        QTest::newRow("commas and accents")
            << QByteArray("4,\"P\xE9rez, Jos\xE9 Mar\xED" "a\",\"00h 00m 09s 87\"\r\n6,\"a,b,,c\",\"< Vac\xEDo >\"\r\n")
            << true;
        // Windows-1252 gives these five bytes no character. They must come back as the same bytes,
        // or a save would damage a name that it merely carried along.
        QTest::newRow("unassigned bytes") << QByteArray("4,\"\x81\x8D\x8F\x90\x9D\",\"\x9D\x81\"\r\n") << true;
        QTest::newRow("every byte but the quote") << QByteArray("8,\"" + todos + "\",\"x\"\r\n") << true;
        // Reads as 4, Ana, 1 and 6, the byte 81, x. Saving puts it in the strict quoted form, so
        // the bytes differ from the original and just the tables are compared.
        QTest::newRow("loose form") << QByteArray("  4 , Ana ,\"1\"zz\n6\r\n\x81,x") << false;
    }
    void idaYVuelta()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(bool, formaEscrita);
        const auto tabla = LeerRecords(archivo);
        QVERIFY(tabla);
        const QByteArray guardado = EscribirRecords(*tabla);
        if (formaEscrita)
            QCOMPARE(guardado, archivo);
        // The second reading checks the meaning and not the bytes, so it holds for loose files
        // too: what was saved must load as the table that was loaded first.
        const auto otraVez = LeerRecords(guardado);
        QVERIFY(otraVez);
        QCOMPARE(*otraVez, *tabla);
    }

    void windows1252()
    {
        QCOMPARE(AWindows1252(QStringLiteral("Vacío€œ")), QByteArray("Vac\xEDo\x80\x9C"));
        QCOMPARE(DesdeWindows1252("\xED\x80\x9F\x81"), QString::fromUtf8("í€Ÿ\u0081"));
        // Each of the 256 byte values must survive the trip to text and back, the unassigned ones
        // included. The round trip of a whole file rests on this.
        for (int b = 0; b < 256; ++b) {
            const QByteArray uno(1, char(b));
            QCOMPARE(AWindows1252(DesdeWindows1252(uno)), uno);
        }
        QVERIFY(!CabeEnWindows1252(QChar(0x4E2D)));
        // A character outside the code page is written as a question mark, so the loss is silent
        // at this level. NombreGuardable refuses such names beforehand.
        QCOMPARE(AWindows1252(QStringLiteral("中")), QByteArray("?"));
    }

    void nombresGuardables_data()
    {
        // A name is accepted if it can be written and read back unchanged and holds no control
        // characters. The double quote fails because the writer does not escape it, and it would
        // close the field.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("guardable");
        QTest::newRow("accents and commas") << QStringLiteral("José, el de Ávila") << true;
        QTest::newRow("euro and quotes of 1252") << QStringLiteral("€ “Pepe” ‘x’ ñ ü") << true;
        // The empty name passes here, yet a pending record with an empty name is refused further
        // down. The two checks are not the same rule.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("double quote") << QStringLiteral("Ana \"la\"") << false;
        QTest::newRow("tab") << QStringLiteral("a\tb") << false;
        QTest::newRow("line end") << QStringLiteral("a\r\nb") << false;
        QTest::newRow("DEL") << QStringLiteral("a\x7F") << false;
        // U+0081 does have a byte to go to, as the round trip above shows, but it is still refused
        // as a control character. Fitting in the code page is not enough.
        QTest::newRow("C1 control") << QString(QChar(0x81)) << false;
        QTest::newRow("not in 1252") << QStringLiteral("Łukasz") << false;
        QTest::newRow("emoji") << QStringLiteral("a😀") << false;
        // The limit itself is allowed and one more is not. The pending record tests use the same
        // boundary with the literal lengths 200 and 201.
        QTest::newRow("as long as a name may be") << QString(LargoMaximoNombre, QLatin1Char('x')) << true;
        QTest::newRow("one letter more") << QString(LargoMaximoNombre + 1, QLatin1Char('x')) << false;
    }
    void nombresGuardables()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, guardable);
        QCOMPARE(NombreGuardable(nombre), guardable);
    }

    void comprobacion_data()
    {
        QTest::addColumn<Tabla>("tabla");
        QTest::addColumn<int>("cartas");
        QTest::addColumn<QString>("reloj");
        QTest::addColumn<bool>("record");
        const Tabla vacia = RecordsPorDefecto(50);
        // The stored time, 1 minute 5.42 seconds, is 6542 hundredths. The rows below place the new
        // time just around it.
        const Tabla t = Grabado(16, QStringLiteral("00h 01m 05s 42"));
        QTest::newRow("empty entry") << vacia << 16 << "99h 59m 59s 99" << true;
        // A stored time that cannot be read as a clock time counts as an empty entry, so a first
        // time beats it, whatever text a person put there.
        QTest::newRow("empty entry, hand-written") << Grabado(16, "<nadie>") << 16 << "00h 00m 01s 00" << true;
        QTest::newRow("a hundredth less") << t << 16 << "00h 01m 05s 41" << true;
        // The new time must be strictly less: 6542 against 6542 is no record, and the first player
        // to reach a time keeps it.
        QTest::newRow("a tie") << t << 16 << "00h 01m 05s 42" << false;
        QTest::newRow("a hundredth more") << t << 16 << "00h 01m 05s 43" << false;
        // 1 minute 4.99 seconds is 6499 hundredths, less than 6542 although its last two digits
        // are larger. The next row is the reverse case, 6600 against 6542. Both would fail if the
        // parts were compared separately.
        QTest::newRow("a second less, larger fraction") << t << 16 << "00h 01m 04s 99" << true;
        QTest::newRow("a second more, smaller fraction") << t << 16 << "00h 01m 06s 00" << false;
        QTest::newRow("a minute less") << t << 16 << "00h 00m 59s 99" << true;
        QTest::newRow("hours count") << Grabado(16, "01h 00m 00s 00") << 16 << "00h 59m 59s 99" << true;
        QTest::newRow("other counts are not looked at") << t << 18 << "00h 09m 00s 00" << true;
        // A table that ends at 20 cards has no entry for 22, and no entry means no record. This
        // differs from an entry that is present but empty, which takes whatever time comes.
        QTest::newRow("no entry for the count") << RecordsPorDefecto(20) << 22 << "00h 00m 01s 00" << false;
        QTest::newRow("no entry at all") << Tabla{} << 4 << "00h 00m 01s 00" << false;
        QTest::newRow("unreadable stored time") << Grabado(16, "ayer") << 16 << "00h 00m 01s 00" << true;
        QTest::newRow("stored minutes past 59") << Grabado(16, "00h 61m 00s 00") << 16 << "00h 59m 00s 00" << true;
        // Hours do not wrap round at a day: 24 hours are 8640000 hundredths, one more than the
        // 8639999 stored, so this is no record.
        QTest::newRow("24 hours against 23") << Grabado(16, "23h 59m 59s 99") << 16 << "24h 00m 00s 00" << false;
        QTest::newRow("24 hours against 25") << Grabado(16, "25h 00m 00s 00") << 16 << "24h 59m 59s 99" << true;
        // Hours may have more than two digits. Compared as text, "99h" would come after "100h" and
        // the record would be missed; as numbers, 35999999 is less than 36000000.
        QTest::newRow("three hour digits") << Grabado(16, "100h 00m 00s 00") << 16 << "99h 59m 59s 99" << true;
        QTest::newRow("three hour digits, later") << Grabado(16, "100h 00m 00s 00") << 16 << "100h 00m 00s 01"
                                                 << false;
        // Twenty nines do not fit in 64 bits. The stored time must not overflow into a small or
        // negative number that could not be beaten.
        QTest::newRow("absurd stored hours") << Grabado(16, "99999999999999999999h 00m 00s 00") << 16
                                             << "32767h 00m 00s 00" << true;

        // Two entries for 16 cards: Ana's ten seconds in front and the default empty one behind.
        // Eleven seconds would beat the empty one, so a result of false proves that the search
        // stops at the first match.
        Tabla dobles = vacia;
        dobles.insert(dobles.begin(), {QStringLiteral("Ana"), 16, QStringLiteral("00h 00m 10s 00")});
        QTest::newRow("only the first of two entries") << dobles << 16 << "00h 00m 11s 00" << false;
        QTest::newRow("only the first of two entries, beaten") << dobles << 16 << "00h 00m 09s 00" << true;
    }
    void comprobacion()
    {
        QFETCH(Tabla, tabla);
        QFETCH(int, cartas);
        QFETCH(QString, reloj);
        QFETCH(bool, record);
        // A copy to show that the check merely answers: the table must be the same afterwards, and
        // the new time is put in elsewhere.
        const Tabla antes = tabla;
        const auto centesimas = CentesimasDeTiempo(reloj.toStdString());
        QVERIFY(centesimas);
        QCOMPARE(EsNuevoRecord(tabla, int16_t(cartas), *centesimas), record);
        QCOMPARE(tabla, antes);
    }

    void archivoQueFaltaOMalo_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        // The size picks how the file is made: -1 makes no file, 0 leaves the contents as they
        // are, and a larger number stretches the file to that many bytes.
        QTest::addColumn<qint64>("tamano");
        QTest::newRow("missing") << QByteArray() << qint64(-1);
        QTest::newRow("no entry") << QByteArray("") << qint64(0);
        QTest::newRow("malformed") << QByteArray("4,a,b\r\nx") << qint64(0);
        // Sparse: huge on paper, instant to make.
        QTest::newRow("enormous") << QByteArray("4,a,b\r\n") << qint64(64) * 1024 * 1024;
    }
    void archivoQueFaltaOMalo()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(qint64, tamano);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        if (tamano >= 0) {
            Escribir(ruta, contenido);
            if (tamano > 0)
                QVERIFY(QFile::resize(ruta, tamano));
        }
        // Whatever is wrong with the file, the game starts with the default table; loading has no
        // failure to report here.
        QCOMPARE(Cargar(ruta, 50), RecordsPorDefecto(50));
    }

    void guardarCreaLaCarpeta()
    {
        QTemporaryDir dir;
        // Two folder levels are missing, so the save has to make the whole path and not just the
        // last folder.
        const QString ruta = dir.filePath(QStringLiteral("nueva/carpeta/sco.sco"));
        const Tabla t = Grabado(8, QStringLiteral("00h 00m 03s 10"));
        QVERIFY(Guardar(ruta, t).escrito);
        QCOMPARE(Leer(ruta), EscribirRecords(t));
        QCOMPARE(Cargar(ruta, 50), t);
    }

    // A write that fails halfway leaves the previous file whole.
    void unaEscrituraCortadaNoDestruyeElArchivo()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        const QByteArray antes = EscribirRecords(Grabado(4, QStringLiteral("00h 00m 02s 00")));
        Escribir(ruta, antes);

        QVERIFY(GuardarFallaEnHijo(ruta, [] {
            // Files may not grow past 100 bytes in this process.
            std::signal(SIGXFSZ, SIG_IGN);
            // Past the limit the kernel sends SIGXFSZ, which ends the process by default. With the
            // signal ignored the write fails with an error instead, and the save has to deal with
            // it. The default table takes 669 bytes, 3 lines of 27 and 21 of 28, so 100 cuts it
            // partway.
            const rlimit limite{100, 100};
            setrlimit(RLIMIT_FSIZE, &limite);
        }));
        QCOMPARE(Leer(ruta), antes);
        // The listing shows hidden files too, so a half-written temporary file would appear here.
        // The turn file stays after a save, whether or not it succeeded.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"sco.sco", "sco.sco.turno"}));
    }

    // Every kind of thing that can lie at the file's place, what loads from
    // it and what a save then does, with and without a record of the run.
    // The cases run in a child process as nobody when the suite is root,
    // since root reads and writes past any permission; devices (made by
    // root) and everything else live in the test's own folder.
    void casosDeArchivo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("conRecord");
        QTest::addColumn<int>("estado");
        // "tabla": the run's whole table is written; "mezcla": the file as
        // it was with the record put in; "intacto": the file is not touched.
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("apartado");
        // The states go into the rows as plain integers, which the child process below can also
        // hand back in its exit code.
        const int falta = int(EstadoArchivo::Falta), cargado = int(EstadoArchivo::Cargado),
                  rechazado = int(EstadoArchivo::Rechazado), noRegular = int(EstadoArchivo::NoRegular);
        // Each case is made twice, without and with a record of this run, since a damaged file is
        // treated differently in the two.
        for (const bool record : {false, true}) {
            const char* con = record ? ", record" : "";
            const auto fila = [&](const char* caso, int estado, const char* escrito, bool apartado) {
                QTest::addRow("%s%s", caso, con) << QString::fromLatin1(caso) << record << estado
                                                  << QString::fromLatin1(escrito) << apartado;
            };
            fila("no file", falta, "tabla", false);
            fila("a file that loads", cargado, "mezcla", false);
            fila("a better time on disk", cargado, "mezcla", false);
            fila("the count missing from the file", cargado, "mezcla", false);
            // Without a record there is nothing to lose, so the damaged file stays for a person to
            // mend. With one, the run's whole table is written and the damaged file is set aside
            // under another name.
            for (const char* malo : {"trailing empty line", "byte-order mark", "0x1A at the end", "a mistyped digit",
                                     "over the size limit", "unreadable"})
                fila(malo, rechazado, record ? "tabla" : "intacto", record);
            // Something that is not a regular file is not replaced even when there is a record to
            // keep. The save fails and the thing stays, whether it lies at the path itself or
            // behind a link.
            for (const char* raro : {"FIFO", "folder", "device", "socket", "link to a FIFO", "link to a folder",
                                     "link to a device", "link to a socket", "dangling link"})
                fila(raro, noRegular, "intacto", false);
            // A link is followed when the link and the file it leads to are both the player's. The
            // next two rows change the owner of one of them at a time, and each change alone is
            // enough to refuse.
            fila("link to a regular file of the player's", cargado, "mezcla", false);
            fila("link to a file of another user", noRegular, "intacto", false);
            fila("link of another user", noRegular, "intacto", false);
        }
    }
    void casosDeArchivo()
    {
        QFETCH(QString, caso);
        QFETCH(bool, conRecord);
        QFETCH(int, estado);
        QFETCH(QString, escrito);
        QFETCH(bool, apartado);
        const bool root = geteuid() == 0;
        if (!root && (caso == "device" || caso == "link to a device" || caso.contains("another user")))
            QSKIP("making a device node or another user's file needs root");

        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        const QString otro = dir.filePath(QStringLiteral("otro"));
        const QByteArray guardado = EscribirRecords(Grabado(6, QStringLiteral("00h 00m 10s 00")));
        QByteArray archivo = guardado;
        // Variants of the good file, in which Ana holds 6 cards with ten seconds. In this one she
        // holds 4 cards with one second, which the run's new five seconds do not beat.
        if (caso == "a better time on disk")
            archivo = EscribirRecords(Grabado(4, QStringLiteral("00h 00m 01s 00")));
        else if (caso == "the count missing from the file")
            archivo = "8,\"Bea\",\"00h 00m 09s 00\"\r\n";
        else if (caso == "trailing empty line")
            archivo += "\r\n";
        else if (caso == "byte-order mark")
            archivo.prepend("\xEF\xBB\xBF");
        else if (caso == "0x1A at the end")
            archivo += '\x1A';
        else if (caso == "a mistyped digit")
            archivo.replace("12,", "1w,");

        // What root must make: the device node, and whatever belongs to
        // another user than the one the save runs as.
        if (caso == "device" || caso == "link to a device")
            QCOMPARE(mknod(QFile::encodeName(caso == "device" ? ruta : otro).constData(), S_IFCHR | 0666,
                           makedev(1, 3)),
                     0);
        // Written here, in the parent, the file belongs to root, while the save runs as nobody.
        // That makes it another user's file.
        if (caso == "link to a file of another user")
            Escribir(otro, archivo);
        // Here the link belongs to root and its target to nobody, the user who saves. If the save
        // refuses, it can only be because of the owner of the link.
        if (caso == "link of another user") {
            Escribir(otro, archivo);
            QVERIFY(QFile::link(otro, ruta));
            QVERIFY(lchown(QFile::encodeName(ruta).constData(), 0, 0) == 0);
            QVERIFY(chown(QFile::encodeName(otro).constData(), Nadie, Nadie) == 0);
        }
        // The folder is handed to the user the child will run as; otherwise each save would fail
        // for lack of permission and the cases would prove nothing.
        if (root)
            QVERIFY(chown(QFile::encodeName(dir.path()).constData(), Nadie, Nadie) == 0);

        // The record this run confirmed, over the default table it loaded.
        const TipoRecord nuevo{QStringLiteral("Eva"), 4, QStringLiteral("00h 00m 05s 00")};
        // The run's table is the default one and lacks the entry for Ana that the file has. If Ana
        // is in the result, the file was merged; if she is not, the table was written whole.
        Tabla tabla = RecordsPorDefecto(50);
        if (conRecord)
            tabla[0] = nuevo;
        const Tabla nuevos = conRecord ? Tabla{nuevo} : Tabla{};

        bool bloqueado = false;
        // The child sets up the file, loads it and saves. Its exit code tells where it stopped: 10
        // to 16 for a setup that failed, 20 plus the state for an unexpected load, 0 for a save
        // that was written and 1 for one that was not.
        const int resultado = EnHijo(
            [&]() -> int {
                // Makes the special thing that the case name ends in, either at the path itself or
                // at the target of a link. For other names there is nothing to make, and it
                // reports success.
                const auto hacer = [&](const QString& donde) -> bool {
                    if (caso.endsWith("FIFO"))
                        return mkfifo(QFile::encodeName(donde).constData(), 0600) == 0;
                    if (caso.endsWith("folder"))
                        return QDir().mkdir(donde);
                    if (caso.endsWith("socket"))
                        return CrearSocket(donde);
                    return true;
                };
                const bool enlace = caso.startsWith("link") || caso == "dangling link";
                if (caso != "no file" && !caso.startsWith("link") && caso != "dangling link" && caso != "device") {
                    if (caso == "FIFO" || caso == "folder" || caso == "socket") {
                        if (!hacer(ruta))
                            return 10;
                    } else {
                        // The regular files are made in the child so that they belong to the user
                        // who then loads and saves them.
                        QFile f(ruta);
                        if (!f.open(QIODevice::WriteOnly) || f.write(archivo) != archivo.size())
                            return 11;
                        f.close();
                        // 9 MiB is over the reader's 8 MiB. Resizing adds the length without
                        // writing that many bytes.
                        if (caso == "over the size limit" && !QFile::resize(ruta, 9 * 1024 * 1024))
                            return 12;
                        // Write permission alone, mode 0200: the file is there and is regular, but
                        // opening it for reading fails.
                        if (caso == "unreadable" && !QFile::setPermissions(ruta, QFileDevice::WriteOwner))
                            return 13;
                    }
                }
                if (enlace && caso != "link of another user") {
                    if (caso == "link to a regular file of the player's") {
                        QFile f(otro);
                        // The target of the remaining links is made here, unless root has made it
                        // already or, for the dangling link, there must be none.
                        if (!f.open(QIODevice::WriteOnly) || f.write(archivo) != archivo.size())
                            return 14;
                    } else if (!caso.contains("device") && !caso.contains("another user") && caso != "dangling link" &&
                               !hacer(otro))
                        return 15;
                    if (!QFile::link(otro, ruta))
                        return 16;
                }
                // The load comes before the save because the save may replace the file, and its
                // state would then no longer be the one the case is about.
                const LecturaArchivo l = LeerArchivo(Bytes(ruta));
                if (int(l.estado) != estado)
                    return 20 + int(l.estado);
                // The disk function is called directly, without the store, so these cases show its
                // behaviour alone, with no pending record and no turn.
                const Guardado g =
                    GuardarEnDisco(QFile::encodeName(ruta).toStdString(), EntradasDe(tabla), EntradasDe(nuevos), {}, 50);
                return g.escrito ? 0 : 1;
            },
            &bloqueado);
        // Opening a FIFO for reading waits for a writer unless it is opened without blocking. This
        // is the check that would catch a load or a save stuck there.
        QVERIFY2(!bloqueado, "the load or the save blocked");
        if (root)
            QVERIFY(chown(QFile::encodeName(dir.path()).constData(), 0, 0) == 0);
        QVERIFY2(resultado == 0 || resultado == 1, qPrintable(QString::number(resultado)));

        // What was written, or left, where it was to go.
        const QString donde = caso.startsWith("link to a") ? otro : ruta;
        // System makes QDir list the FIFOs, sockets, devices and broken links that it otherwise
        // leaves out, and Hidden the temporary files, whose names begin with a dot.
        const QStringList quedan = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                              QDir::NoDotAndDotDot);
        // A file set aside gets .bad- and two groups of eight and six digits after its name.
        // Temporary files also have a dash in their names, so the check below can count the dashes
        // and compare.
        QStringList apartados = quedan.filter(QRegularExpression(QStringLiteral("^sco\\.sco\\.bad-\\d{8}-\\d{6}$")));
        QCOMPARE(apartados.size(), apartado ? 1 : 0);
        // No temporary file is left behind.
        QVERIFY2(quedan.filter(QStringLiteral("-")).size() == apartados.size(), qPrintable(quedan.join(' ')));
        if (escrito == "tabla") {
            QCOMPARE(resultado, 0);
            QCOMPARE(Leer(ruta), EscribirRecords(tabla));
        } else if (escrito == "mezcla") {
            QCOMPARE(resultado, 0);
            // The expected table comes from the original bytes and the same merge function that
            // has its own test further down. Without a record the list is empty, and the save must
            // give back what the file held.
            const Tabla mezcla = MezclarRecords(*LeerRecords(archivo), nuevos);
            QCOMPARE(Leer(donde), EscribirRecords(mezcla));
            if (conRecord && caso == "a better time on disk")
                QCOMPARE(Leer(donde), archivo);
            if (conRecord && caso == "the count missing from the file")
                QCOMPARE(Leer(donde), "4,\"Eva\",\"00h 00m 05s 00\"\r\n8,\"Bea\",\"00h 00m 09s 00\"\r\n");
            // The new contents went to the file behind the link. A save that replaced the path
            // itself would have left a regular file here.
            if (caso.startsWith("link"))
                QCOMPARE(Tipo(ruta), QStringLiteral("enlace"));
        } else {
            QCOMPARE(resultado, 1);
            const QString tipo = Tipo(ruta);
            if (caso.startsWith("link") || caso == "dangling link")
                QCOMPARE(tipo, QStringLiteral("enlace"));
            if (caso == "FIFO" || caso == "link to a FIFO")
                QCOMPARE(Tipo(donde == ruta ? ruta : otro), QStringLiteral("fifo"));
            if (caso.endsWith("folder"))
                QCOMPARE(Tipo(caso == "folder" ? ruta : otro), QStringLiteral("carpeta"));
            if (caso.endsWith("socket"))
                QCOMPARE(Tipo(caso == "socket" ? ruta : otro), QStringLiteral("socket"));
            if (caso.endsWith("device"))
                QCOMPARE(Tipo(caso == "device" ? ruta : otro), QStringLiteral("dispositivo"));
            // The save must not create the missing target by writing through the link.
            if (caso == "dangling link")
                QCOMPARE(Tipo(otro), QStringLiteral("nada"));
            if (caso.contains("another user"))
                QCOMPARE(Leer(otro), archivo);
            // Two cases are left out: the unreadable file cannot be read back unless the test is
            // root, and the oversized one was stretched and no longer equals the original bytes.
            if (estado == int(EstadoArchivo::Rechazado) && caso != "unreadable" && caso != "over the size limit")
                QCOMPARE(Leer(ruta), archivo);
        }
        if (apartado && caso != "unreadable" && caso != "over the size limit")
            QCOMPARE(Leer(dir.filePath(apartados.value(0))), archivo);
        if (apartado && caso == "over the size limit")
            QCOMPARE(QFileInfo(dir.filePath(apartados.value(0))).size(), qint64(9 * 1024 * 1024));
        // The file that replaces an unreadable one takes the usual mode of a
        // new file, never the broken one's (0200 here), which would hide the
        // record for good.
        if (escrito == "tabla") {
            // The mask can be read only by setting it, so it is set to some value and put back at
            // once. With a mask of 022 the expected mode is 0666 less 022, that is 0644.
            const mode_t mascara = umask(022);
            umask(mascara);
            struct stat st {};
            QCOMPARE(stat(QFile::encodeName(ruta).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, 0666 & ~mascara);
        }
    }

    void mezcla_data()
    {
        QTest::addColumn<Tabla>("guardada");
        QTest::addColumn<Tabla>("nuevos");
        QTest::addColumn<Tabla>("resultado");
        // Five seconds with 6 cards. The rows change what is stored, and this record is the one
        // merged in.
        const TipoRecord eva{"Eva", 6, "00h 00m 05s 00"};
        QTest::newRow("beats an empty entry") << Tabla{{Vacio, 4, Vacio}, {Vacio, 6, Vacio}} << Tabla{eva}
                                              << Tabla{{Vacio, 4, Vacio}, eva};
        QTest::newRow("beats a slower time") << Tabla{{"Ana", 6, "00h 00m 06s 00"}} << Tabla{eva} << Tabla{eva};
        // The same strict rule as in the record check: an equal time does not take the entry from
        // Ana.
        QTest::newRow("a tie keeps the stored entry")
            << Tabla{{"Ana", 6, "00h 00m 05s 00"}} << Tabla{eva} << Tabla{{"Ana", 6, "00h 00m 05s 00"}};
        // Both stored times are slower than Eva's, but just the first is replaced. The second
        // stays even though it is now beaten.
        QTest::newRow("only the first entry of the count")
            << Tabla{{"Ana", 6, "00h 00m 09s 00"}, {"Bea", 6, "00h 00m 09s 00"}} << Tabla{eva}
            << Tabla{eva, {"Bea", 6, "00h 00m 09s 00"}};
        QTest::newRow("added in its place by count")
            << Tabla{{"A", 4, "x"}, {"B", 8, "y"}} << Tabla{eva} << Tabla{{"A", 4, "x"}, eva, {"B", 8, "y"}};
        QTest::newRow("added at the end") << Tabla{{"A", 4, "x"}} << Tabla{eva} << Tabla{{"A", 4, "x"}, eva};
        // The new entry goes in before the first one with a larger count, here 50. The table is
        // not sorted again, so the 7 that a person put after the 50 stays there.
        QTest::newRow("other entries untouched, order kept")
            << Tabla{{"Z", 50, "z"}, {"A", 7, "a"}} << Tabla{eva} << Tabla{eva, {"Z", 50, "z"}, {"A", 7, "a"}};
    }
    void mezcla()
    {
        QFETCH(Tabla, guardada);
        QFETCH(Tabla, nuevos);
        QFETCH(Tabla, resultado);
        QCOMPARE(MezclarRecords(guardada, nuevos), resultado);
    }

    // A folder the player cannot write to: the save fails and the old file
    // stays. Root writes anywhere, so the save runs as nobody.
    void unaCarpetaDeSoloLecturaConservaElArchivo()
    {
        QTemporaryDir dir;
        const QString carpeta = dir.filePath(QStringLiteral("datos"));
        QVERIFY(QDir().mkpath(carpeta));
        const QString ruta = carpeta + QStringLiteral("/sco.sco");
        const QByteArray antes = EscribirRecords(Grabado(6, QStringLiteral("00h 00m 04s 00")));
        Escribir(ruta, antes);
        // Both folders lose their write permission, but others may still read and enter them. The
        // save as nobody can reach the file and must fail on writing in the folder, not on finding
        // it.
        for (const QString& c : {dir.path(), carpeta})
            QVERIFY(QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                 QFileDevice::ExeGroup));
        // The file itself stays writable for others, so a save that wrote straight into it would
        // succeed and the test would notice.
        QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                        QFileDevice::WriteOther);

        QVERIFY(GuardarFallaEnHijo(ruta, [] {
            // Code 2 is not 0, so a child that could not change its user counts as a failed test
            // and not as the expected failure to save.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(2);
        }));
        QCOMPARE(Leer(ruta), antes);
        // The folders become writable again so that the temporary folder can delete its contents
        // when it goes out of scope.
        for (const QString& c : {dir.path(), carpeta})
            QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The data folder as the environment gives it, byte for byte; the XDG
    // rules ignore a relative value, and a missing or empty HOME falls back
    // to the user database.
    void carpetaDeDatos_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("carpeta");
        // The home folder from the user database, which the rows without a usable HOME expect as
        // the fallback.
        const QByteArray casa = QByteArray(getpwuid(geteuid())->pw_dir);
        QTest::newRow("XDG_DATA_HOME") << QByteArray("/d") << QByteArray("/h") << QByteArray("/d/tolvin");
        // A null array means that the variable is not set at all, while an empty one, as in the
        // row for HOME, means that it is set to nothing. The test below tells them apart with
        // isNull.
        QTest::newRow("no XDG_DATA_HOME") << QByteArray() << QByteArray("/h") << QByteArray("/h/.local/share/tolvin");
        QTest::newRow("relative XDG_DATA_HOME") << QByteArray("datos") << QByteArray("/h")
                                                << QByteArray("/h/.local/share/tolvin");
        QTest::newRow("empty HOME") << QByteArray() << QByteArray("") << casa + "/.local/share/tolvin";
        QTest::newRow("relative HOME") << QByteArray() << QByteArray("h") << casa + "/.local/share/tolvin";
        // The root folder must not give a path that starts with two slashes.
        QTest::newRow("HOME is /") << QByteArray() << QByteArray("/") << QByteArray("/.local/share/tolvin");
        QTest::newRow("a Latin-1 byte") << QByteArray("/tmp/caf\xE9") << QByteArray("/h")
                                        << QByteArray("/tmp/caf\xE9/tolvin");
    }
    void carpetaDeDatos()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, carpeta);
        const QByteArray antesXdg = qgetenv("XDG_DATA_HOME"), antesHome = qgetenv("HOME");
        xdg.isNull() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", xdg.constData(), 1);
        setenv("HOME", home.constData(), 1);
        const std::string hallada = CarpetaDeDatos();
        // The old values go back before the comparison, because a failed QCOMPARE returns at once
        // and the later tests would run with the changed folders.
        setenv("XDG_DATA_HOME", antesXdg.constData(), 1);
        setenv("HOME", antesHome.constData(), 1);
        QCOMPARE(QByteArray::fromStdString(hallada), carpeta);
    }

    // A folder whose name is not UTF-8 is used as it is: the file is saved
    // there and read back, and no look-alike folder appears.
    void unaCarpetaQueNoEsUtf8()
    {
        QTemporaryDir dir;
        // The byte E9 on its own is not valid UTF-8. The helpers above take a QString, which could
        // not carry this name, so the test calls the byte-level functions directly.
        const std::string carpeta = QFile::encodeName(dir.path()).toStdString() + "/caf\xE9";
        const std::string ruta = carpeta + "/sco.sco";
        const Tabla t = Grabado(6, QStringLiteral("00h 00m 03s 00"));
        QVERIFY(GuardarEnDisco(ruta, EntradasDe(t), {}, {}, 50).escrito);
        const LecturaArchivo l = LeerArchivo(ruta);
        QCOMPARE(int(l.estado), int(EstadoArchivo::Cargado));
        QCOMPARE(RecordsDe(l.tabla), t);
        // Qt cannot name it, so the folder is looked at and cleared by bytes.
        const std::filesystem::path raiz(QFile::encodeName(dir.path()).toStdString());
        QList<std::string> nombres;
        for (const auto& e : std::filesystem::directory_iterator(raiz))
            nombres << e.path().filename().string();
        // A second name here would mean that the path was converted on the way and a folder with a
        // similar name was made.
        QCOMPARE(nombres, QList<std::string>{"caf\xE9"});
        std::filesystem::remove_all(carpeta);
    }

    // A record to keep over an unreadable file, and the write fails: the
    // unreadable file stays where it was, and nothing is set aside.
    void unaEscrituraFallidaNoApartaElArchivo()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        // The second entry has "x" where its count goes, so the file is refused when it is loaded.
        const QByteArray malo = "4,a,b\r\nx";
        Escribir(ruta, malo);
        const Tabla tabla = Grabado(4, QStringLiteral("00h 00m 02s 00"));
        const pid_t hijo = fork();
        QVERIFY(hijo >= 0);
        if (hijo == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            // Ten bytes are fewer than a single entry takes, so whatever the save writes is cut
            // off.
            const rlimit limite{10, 10};
            setrlimit(RLIMIT_FSIZE, &limite);
            // The record is passed as confirmed too. Without it the save would leave the refused
            // file alone and would not get as far as the write that has to fail.
            _exit(Guardar(ruta, tabla, {tabla[0]}).conservado ? 1 : 0);
        }
        int estado = -1;
        QCOMPARE(waitpid(hijo, &estado, 0), hijo);
        QVERIFY(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        QCOMPARE(Leer(ruta), malo);
        // Neither a file set aside nor a temporary one is listed, which shows that the old file is
        // not moved away until the new one has been written.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"sco.sco", "sco.sco.turno"}));
    }

    // What a save killed halfway leaves is cleared at the next save: only
    // this program's temporary files, only the player's, only old ones.
    void losTemporalesAbandonadosSeBorran()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        // Makes a file and sets its access and modification times back by `edad` seconds, so that
        // it looks abandoned without any waiting.
        const auto temporal = [&](const char* nombre, int edad) {
            const QString r = dir.filePath(QString::fromLatin1(nombre));
            Escribir(r, "4,a,b\r\n");
            const timeval hace[2] = {{time(nullptr) - edad, 0}, {time(nullptr) - edad, 0}};
            utimes(QFile::encodeName(r).constData(), hace);
            return r;
        };
        // This one has to go: the right prefix, six characters after the dash, and ten minutes
        // old. The three that follow each miss one condition: XyZ789 is new, Large12 has seven
        // characters, and the last has another prefix.
        temporal(".sco.sco-AbC123", 600);
        temporal(".sco.sco-XyZ789", 0);
        temporal(".sco.sco-Large12", 600);
        temporal("otro-ABCDEF", 600);
        // As root the file is given to another user and must stay. Without root it remains the
        // player's own and is cleared like the first, so the expected list depends on who runs the
        // test.
        const QString ajeno = temporal(".sco.sco-Ajeno1", 600);
        if (geteuid() == 0)
            QCOMPARE(chown(QFile::encodeName(ajeno).constData(), Nadie, Nadie), 0);
        QVERIFY(Guardar(ruta, RecordsPorDefecto(50)).conservado);
        QStringList quedan = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        quedan.sort();
        QStringList esperados{".sco.sco-Large12", ".sco.sco-XyZ789", "otro-ABCDEF", "sco.sco", "sco.sco.turno"};
        if (geteuid() == 0)
            esperados.prepend(".sco.sco-Ajeno1");
        QCOMPARE(quedan, esperados);
    }

    // A hand edit made while a save is under way, after the save read the
    // file, is kept: the save reads and merges again before it replaces it.
    void unaEdicionAManoDuranteElGuardadoSeConserva()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        Escribir(ruta, EscribirRecords(RecordsPorDefecto(50)));
        const TipoRecord eva{QStringLiteral("Eva"), 4, QStringLiteral("00h 00m 05s 00")};
        const TipoRecord mano{QStringLiteral("Mano"), 20, QStringLiteral("00h 00m 30s 00")};
        int veces = 0;
        GanchosDisco ganchos;
        ganchos.antesDeReemplazar = [&] {
            // The edit is made the first time alone. The save notices that the file has changed
            // and starts over, which calls the hook again; an edit on each call would keep the
            // file changing.
            if (veces++ == 0) {
                Tabla editada = RecordsPorDefecto(50);
                editada[8] = mano;
                Escribir(ruta, EscribirRecords(editada));
            }
        };
        QVERIFY(Guardar(ruta, RecordsPorDefecto(50), {eva}, ganchos).conservado);
        // Both must be there: Eva at index 0 for 4 cards, and the hand edit at index 8 for 4 + 2 *
        // 8 = 20.
        const Tabla final = *LeerRecords(Leer(ruta));
        QCOMPARE(final[0], eva);
        QCOMPARE(final[8], mano);
    }

    // A game that ended with its name box open left its record pending:
    // the next save or start of any game puts it in the file, as a record
    // confirmed with the name it holds, and removes it; a better time on
    // disk stays.
    //
    // A pending record the game could not have written (planted, or hand
    // made) is left for a person, as a file that does not parse is: the
    // file stays and the hall of fame is not touched.
    void unPendienteDeUnJuegoTerminadoSeGuarda_data()
    {
        QTest::addColumn<bool>("alEmpezar");
        QTest::addColumn<bool>("mejorEnDisco");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<Tabla>("mezclado"); // empty: left for a person
        const QByteArray leon = "8,\"Le\xF3n\",\"00h 00m 04s 00\"\r\n";
        // On disk Ana holds 8 cards with nine seconds, and the pending León has four. Index 2 is
        // the entry for 8 cards, so that is where he is expected.
        const Tabla conLeon = Grabado(8, QStringLiteral("00h 00m 09s 00"));
        Tabla esperada = conLeon;
        esperada[2] = {QStringLiteral("León"), 8, QStringLiteral("00h 00m 04s 00")};
        for (const bool alEmpezar : {false, true}) {
            const char* cuando = alEmpezar ? "next start" : "next save";
            QTest::addRow("%s", cuando) << alEmpezar << false << leon << esperada;
            QTest::addRow("%s, a better time on disk", cuando) << alEmpezar << true << leon << Tabla{};
            // As long and as large as the game goes.
            Tabla alLimite = conLeon;
            // Index 23 is the last entry, 4 + 2 * 23 = 50 cards. The row takes the longest name
            // and the highest count that are still accepted.
            alLimite[23] = {QString(200, QLatin1Char('x')), 50, QStringLiteral("01h 02m 03s 04")};
            QTest::addRow("%s, a 200-character name at 50 cards", cuando)
                << alEmpezar << false << "50,\"" + QByteArray(200, 'x') + "\",\"01h 02m 03s 04\"\r\n" << alLimite;
            const auto imposible = [&](const char* caso, const QByteArray& bytes) {
                QTest::addRow("%s, %s", cuando, caso) << alEmpezar << false << bytes << Tabla{};
            };
            // One character past the limit. Each of these rows breaks one rule that a record
            // written by the game keeps, and the file must then stay where it is.
            imposible("a 201-character name", "10,\"" + QByteArray(201, 'x') + "\",\"00h 00m 04s 00\"\r\n");
            imposible("a 60,000-character name", "10,\"" + QByteArray(60000, 'x') + "\",\"00h 00m 04s 00\"\r\n");
            imposible("an odd count", "9,\"Eva\",\"00h 00m 04s 00\"\r\n");
            imposible("a count of 52", "52,\"Eva\",\"00h 00m 04s 00\"\r\n");
            imposible("a time that is not a clock time", "10,\"Eva\",\"<00h 00m 04s 00\"\r\n");
            imposible("a clock time with a digit too many", "10,\"Eva\",\"000h 00m 04s 00\"\r\n");
            imposible("an empty name", "10,\"\",\"00h 00m 04s 00\"\r\n");
            imposible("a control character in the name", "10,\"E\x01va\",\"00h 00m 04s 00\"\r\n");
            // León's record alone would be merged, but the odd count beside it spoils the whole
            // file: nothing is taken from it and nothing is removed.
            imposible("one good record and one bad", leon + "9,\"Eva\",\"00h 00m 04s 00\"\r\n");
        }
    }
    void unPendienteDeUnJuegoTerminadoSeGuarda()
    {
        QFETCH(bool, alEmpezar);
        QFETCH(bool, mejorEnDisco);
        QFETCH(QByteArray, contenido);
        QFETCH(Tabla, mezclado);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        const Tabla enDisco = Grabado(8, mejorEnDisco ? QStringLiteral("00h 00m 01s 00") : QStringLiteral("00h 00m 09s 00"));
        Escribir(ruta, EscribirRecords(enDisco));
        // Written by a game that is gone: nobody holds it.
        const QString pendiente = dir.filePath(QStringLiteral("sco.sco.pendiente-4242"));
        Escribir(pendiente, contenido);
        // Loading is enough to take in the pending record: no save is asked for in this branch,
        // yet the file on disk must have changed too.
        const Tabla cargada = alEmpezar ? Cargar(ruta, 50) : Tabla{};
        if (!alEmpezar)
            QVERIFY(Guardar(ruta, RecordsPorDefecto(50)).conservado);
        // An empty expected table has two meanings. With a better time on disk the pending record
        // was considered and lost, so its file is removed; otherwise the file was refused and
        // stays. In both cases the hall of fame keeps what it had.
        const bool dejado = mezclado.empty() && !mejorEnDisco;
        const Tabla esperada = mezclado.empty() ? enDisco : mezclado;
        QCOMPARE(Leer(ruta), EscribirRecords(esperada));
        if (alEmpezar)
            QCOMPARE(cargada, esperada);
        QCOMPARE(QFile::exists(pendiente), dejado);
        if (dejado)
            QCOMPARE(Leer(pendiente), contenido);
    }

    // Another game's name box still open: its record is not put in the file
    // (its player has not confirmed it), but the record check counts it.
    void unPendienteDeOtroJuegoVivo()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        // Plays the other game from within this process. The object must stay alive throughout the
        // test, since a pending file that is still held counts as a game still running. Its
        // entries start with the count, unlike a TipoRecord.
        RecordPendiente otro;
        QVERIFY(otro.Escribir(Bytes(dir.path()), {{8, "Ana", "00h 00m 02s 00"}}));
        QVERIFY(Guardar(ruta, RecordsPorDefecto(50)).conservado);
        QCOMPARE(*LeerRecords(Leer(ruta)), RecordsPorDefecto(50));
        QVERIFY(QFile::exists(QString::fromStdString(otro.Ruta())));
        SalonDeLaFama salon(Bytes(ruta), 50);
        salon.Records = RecordsPorDefecto(50);
        // Gives the answer, or nothing if the wait ran out, no answer came or the answer was no
        // longer current. A missing answer equals neither true nor false, so the comparisons below
        // fail in that case.
        const auto comprobar = [&](int16_t cartas, int64_t centesimas) {
            std::optional<SalonDeLaFama::Respuesta> r;
            salon.Comprobar(cartas, centesimas, [&](SalonDeLaFama::Respuesta dada) { r = std::move(dada); });
            return salon.Esperar(5000) && r && r->vigente ? std::optional<bool>(r->record) : std::nullopt;
        };
        // Ana's two seconds, still being named, beat three and tie two.
        QCOMPARE(comprobar(8, 300), false);
        QCOMPARE(comprobar(8, 200), false);
        QCOMPARE(comprobar(8, 199), true);
        // Ana's pending time is for 8 cards; the entry for 10 is empty and has no rival, so the
        // same three seconds are a record there.
        QCOMPARE(comprobar(10, 300), true);
        // Once the other record is gone, three seconds are compared with the empty entry on disk
        // alone and become a record.
        otro.Quitar();
        QCOMPARE(comprobar(8, 300), true);
    }

    // The writer keeps the pending file with the name as typed, leaves the
    // hall of fame alone until the name is confirmed, and the exit puts it
    // in; Escape leaves nothing behind.
    void elEscritorGuardaElNombreTecleado_data()
    {
        QTest::addColumn<bool>("salir");
        QTest::newRow("the game ends with the box open") << true;
        QTest::newRow("Escape") << false;
    }
    void elEscritorGuardaElNombreTecleado()
    {
        QFETCH(bool, salir);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        Escribir(ruta, EscribirRecords(RecordsPorDefecto(50)));
        const QByteArray antes = Leer(ruta);
        // Held in an optional so that the test can destroy the store when it chooses: reset plays
        // the end of the game. The reference `w` must not be used after that.
        std::optional<SalonDeLaFama> salon(std::in_place, Bytes(ruta), 50);
        SalonDeLaFama& w = *salon;
        w.Records = RecordsPorDefecto(50);
        w.Tecleado(TipoRecord{QStringLiteral("Anónimo"), 10, QStringLiteral("00h 00m 04s 00")});
        // The pending file is written after the call has returned, so it is read only once the
        // wait is over.
        QVERIFY(w.Esperar(5000));
        const QString pendiente = RutaPendiente(ruta);
        QCOMPARE(Leer(pendiente), "10,\"An\xF3nimo\",\"00h 00m 04s 00\"\r\n");
        w.Tecleado(TipoRecord{QStringLiteral("Eva"), 10, QStringLiteral("00h 00m 04s 00")});
        QVERIFY(w.Esperar(5000));
        // The new name replaces the old one; the pending file does not collect a line for each
        // change.
        QCOMPARE(Leer(pendiente), "10,\"Eva\",\"00h 00m 04s 00\"\r\n");
        QCOMPARE(Leer(ruta), antes);
        if (salir) {
            salon.reset();
            // Index 3 is the entry for 4 + 2 * 3 = 10 cards. Destroying the store was enough: no
            // save was asked for, and the file is complete by the time reset returns.
            QCOMPARE(LeerRecords(Leer(ruta))->at(3), (TipoRecord{"Eva", 10, "00h 00m 04s 00"}));
        } else {
            // No record stands for Escape: the pending file goes and the hall of fame keeps its
            // bytes.
            w.Tecleado(std::nullopt);
            QVERIFY(w.Esperar(5000));
            QCOMPARE(Leer(ruta), antes);
        }
        QVERIFY(!QFile::exists(pendiente));
    }

    // A confirmed record whose save failed stays pending in its own file
    // until a later save keeps it, so a game killed meanwhile loses nothing.
    void unRecordSinGuardarQuedaPendiente()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        // A folder in the file's place makes the save fail in a way that the test can undo later,
        // and it works for root as well.
        QVERIFY(QDir().mkpath(ruta));
        // Atomic because the callback may run on another thread than the one that reads the count.
        std::atomic<int> fallos = 0;
        SalonDeLaFama w(Bytes(ruta), 50, {}, [&](const Guardado& g) { fallos += !g.conservado; });
        w.Records = RecordsPorDefecto(50);
        const TipoRecord eva{QStringLiteral("Eva"), 4, QStringLiteral("00h 00m 03s 00")};
        w.AnotarRecord(eva);
        w.GuardarRecords();
        QVERIFY(w.Esperar(5000));
        QCOMPARE(fallos.load(), 1);
        const QString pendiente = RutaPendiente(ruta);
        QCOMPARE(Leer(pendiente), "4,\"Eva\",\"00h 00m 03s 00\"\r\n");
        QVERIFY(QDir(ruta).removeRecursively());
        // The record is not noted again: the store must have kept it from the save that failed.
        // The folder is gone now, so this save can write the file.
        w.GuardarRecords();
        QVERIFY(w.Esperar(5000));
        // Still one failure, so the second save was reported as kept.
        QCOMPARE(fallos.load(), 1);
        QCOMPARE(LeerRecords(Leer(ruta))->at(0), eva);
        QVERIFY(!QFile::exists(pendiente));
    }

    // A game stopped while it holds the turn delays another's save by the
    // bounded wait at most; the other then saves without its turn.
    void unJuegoParadoConElTurnoSoloRetrasa()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        int listo[2];
        QCOMPARE(pipe(listo), 0);
        const pid_t parado = fork();
        QVERIFY(parado >= 0);
        if (parado == 0) {
            // The child takes the turn for the folder, waiting at most 1000 ms, and holds it for
            // as long as this object lives.
            TurnoGuardado turno(QFile::encodeName(dir.path()).toStdString(), 1000);
            // The byte goes out after the turn was taken and before the child stops itself, so the
            // parent, which waits for it, cannot start its save too early. A "0" would mean that
            // the turn was not had.
            [[maybe_unused]] auto n = ::write(listo[1], turno.Tomado() ? "1" : "0", 1);
            ::raise(SIGSTOP);
            _exit(0);
        }
        char c = 0;
        QCOMPARE(::read(listo[0], &c, 1), 1);
        QCOMPARE(c, '1');
        QElapsedTimer reloj;
        reloj.start();
        const TipoRecord eva{QStringLiteral("Eva"), 4, QStringLiteral("00h 00m 03s 00")};
        QVERIFY(Guardar(ruta, RecordsPorDefecto(50), {eva}).conservado);
        // The time is taken before the child is killed. The child is still stopped and still holds
        // its turn at that point, so the save cannot have been let through by its end.
        const qint64 tardo = reloj.elapsed();
        kill(parado, SIGKILL);
        waitpid(parado, nullptr, 0);
        QCOMPARE(LeerRecords(Leer(ruta))->at(0), eva);
        // The save has to wait its time out, less 50 ms for the clocks, and then go on within
        // three seconds. A shorter time would mean that the turn was not respected.
        QVERIFY2(tardo >= EsperaGuardado - 50 && tardo < EsperaGuardado + 3000, qPrintable(QString::number(tardo)));
    }

    // Another local user locks whatever they can open in the data folder
    // (the folder, the hall of fame's file, anything else readable): the
    // save takes its turn at once all the same, and saves.
    void otroUsuarioNoDetieneElGuardado()
    {
        if (geteuid() != 0)
            QSKIP("a second user needs root");
        QTemporaryDir dir;
        // Readable by others, as a home and its data folder usually are.
        QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString carpeta = dir.filePath(QStringLiteral("tolvin"));
        const QString ruta = carpeta + QStringLiteral("/sco.sco");
        const TipoRecord ana{QStringLiteral("Ana"), 6, QStringLiteral("00h 00m 07s 00")};
        // A first save makes the folder, the file and whatever the store keeps beside it, so that
        // the other user finds the same things to lock as in real use.
        QVERIFY(Guardar(ruta, RecordsPorDefecto(50), {ana}).conservado);
        // Everything there, listed before the fork: the child makes system
        // calls alone.
        std::vector<QByteArray> rutas{QFile::encodeName(carpeta)};
        for (const QString& n : QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                        QDir::NoDotAndDotDot))
            rutas.push_back(QFile::encodeName(carpeta + QLatin1Char('/') + n));
        QVERIFY(rutas.size() >= 2);

        // Two pipes: through `listo` the child says how many locks it holds, and through `fin` it
        // waits until the parent closes its end.
        int listo[2], fin[2];
        QCOMPARE(pipe(listo), 0);
        QCOMPARE(pipe(fin), 0);
        const pid_t otro = fork();
        QVERIFY(otro >= 0);
        // The child closes its own copy of the writing end first. While a copy is open its read
        // would not see the end of the pipe, and it would wait for itself.
        if (otro == 0) {
            ::close(fin[1]);
            char bloqueados = 0;
            if (setgroups(0, nullptr) != 0 || setgid(Nadie) != 0 || setuid(Nadie) != 0)
                bloqueados = -1;
            else
                for (const QByteArray& r : rutas) {
                    // Writing is tried first and then reading alone, because a lock of this kind
                    // needs nothing more than an open descriptor. The descriptors stay open on
                    // purpose: closing one would release its lock. O_NONBLOCK keeps the open from
                    // waiting on a FIFO.
                    int fd = ::open(r.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY);
                    if (fd < 0)
                        fd = ::open(r.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
                    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                        ++bloqueados;
                }
            [[maybe_unused]] auto n = ::write(listo[1], &bloqueados, 1);
            // Holds its locks until the test is done.
            n = ::read(fin[0], &bloqueados, 1);
            _exit(0);
        }
        ::close(listo[1]);
        ::close(fin[0]);
        char bloqueados = 0;
        const bool leido = ::read(listo[0], &bloqueados, 1) == 1;
        ::close(listo[0]);
        // The results are stored and checked after the child has been collected. A failed check
        // here would return from the test with the child still running.
        bool tomado = false, escrito = false;
        std::string motivo;
        if (leido && bloqueados > 0) {
            // No wait at all: taken at once or not at all.
            const TurnoGuardado turno(QFile::encodeName(carpeta).toStdString(), 0);
            tomado = turno.Tomado();
            motivo = turno.Motivo();
            const TipoRecord eva{QStringLiteral("Eva"), 4, QStringLiteral("00h 00m 05s 00")};
            // The turn taken above is held during this save, as its object lives until the end of
            // the block.
            escrito = GuardarEnDisco(QFile::encodeName(ruta).toStdString(), EntradasDe(RecordsPorDefecto(50)),
                                     EntradasDe({eva}), {}, 50)
                          .escrito;
        }
        ::close(fin[1]);
        int estado = -1;
        QCOMPARE(waitpid(otro, &estado, 0), otro);
        // A negative count means that the child could not become another user, so the locks were
        // not tried and the case proves nothing.
        if (bloqueados < 0)
            QSKIP("no second user can be had here");
        // The folder and the hall of fame's file at least.
        QVERIFY2(bloqueados >= 2, qPrintable(QString::number(bloqueados)));
        QVERIFY2(tomado, motivo.c_str());
        QVERIFY(escrito);
        const Tabla tabla = *LeerRecords(Leer(ruta));
        QCOMPARE(tabla[0].Nombre, QStringLiteral("Eva"));
        // Ana was not in the table given to the second save, which was the default one. She is
        // still there because the save merged Eva into the file.
        QCOMPARE(tabla[1], ana);
        struct stat st {};
        QCOMPARE(lstat(QFile::encodeName(carpeta + QStringLiteral("/sco.sco.turno")).constData(), &st), 0);
        // With mode 0600 another user cannot open the turn file, and what cannot be opened cannot
        // be locked. A wider mode would let others hold up the save.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // Something other than the player's own file at the turn file's name:
    // the save goes on without its turn, says why, and leaves it as it was.
    void unArchivoDeTurnoAjenoNoSeUsa_data()
    {
        QTest::addColumn<QString>("caso");
        for (const char* caso : {"link to a file of the player's", "dangling link", "FIFO", "folder",
                                 "file of another user", "file with a second name"})
            QTest::newRow(caso) << QString::fromLatin1(caso);
    }
    void unArchivoDeTurnoAjenoNoSeUsa()
    {
        QFETCH(QString, caso);
        if (caso == "file of another user" && geteuid() != 0)
            QSKIP("another user's file needs root");
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        const QString turno = dir.filePath(QStringLiteral("sco.sco.turno"));
        const QString otro = dir.filePath(QStringLiteral("otro"));
        const QByteArray bTurno = QFile::encodeName(turno);
        if (caso == "link to a file of the player's") {
            Escribir(otro, "x");
            QVERIFY(QFile::link(otro, turno));
        } else if (caso == "dangling link") {
            QVERIFY(QFile::link(otro, turno));
        } else if (caso == "FIFO") {
            QCOMPARE(mkfifo(bTurno.constData(), 0600), 0);
        } else if (caso == "folder") {
            QVERIFY(QDir().mkdir(turno));
        } else if (caso == "file of another user") {
            Escribir(turno, "");
            QCOMPARE(chown(bTurno.constData(), Nadie, Nadie), 0);
        } else {
            // A hard link gives the turn file a second name. It is a regular file and the player's
            // own, so just its link count tells it apart from a proper one.
            Escribir(turno, "");
            QCOMPARE(link(bTurno.constData(), QFile::encodeName(otro).constData()), 0);
        }
        // The state before the save, taken with lstat so that for a link it describes the link and
        // not its target.
        struct stat antes {};
        QCOMPARE(lstat(bTurno.constData(), &antes), 0);

        std::string motivo;
        bool escrito = false;
        {
            // A wait of 0 is enough, because the file is refused for what it is and not because
            // somebody holds a lock on it.
            const TurnoGuardado t(QFile::encodeName(dir.path()).toStdString(), 0);
            QVERIFY(!t.Tomado());
            QVERIFY(t.Propio());
            motivo = t.Motivo();
            const TipoRecord eva{QStringLiteral("Eva"), 4, QStringLiteral("00h 00m 05s 00")};
            escrito = GuardarEnDisco(QFile::encodeName(ruta).toStdString(), EntradasDe(RecordsPorDefecto(50)),
                                     EntradasDe({eva}), {}, 50)
                          .escrito;
        }
        // The reason begins with the path of the turn file, so that a player reading the message
        // knows which file to look at.
        QVERIFY2(QString::fromStdString(motivo).startsWith(turno), motivo.c_str());
        QVERIFY(escrito);
        QCOMPARE(LeerRecords(Leer(ruta))->at(0).Nombre, QStringLiteral("Eva"));
        struct stat despues {};
        QCOMPARE(lstat(bTurno.constData(), &despues), 0);
        // The same inode shows that the thing was not deleted and made again under the same name,
        // which mode and owner alone would not reveal.
        QCOMPARE(despues.st_ino, antes.st_ino);
        QCOMPARE(despues.st_mode, antes.st_mode);
        QCOMPARE(despues.st_uid, antes.st_uid);
        if (caso == "link to a file of the player's")
            QCOMPARE(Leer(otro), QByteArray("x"));
        if (caso == "dangling link")
            QCOMPARE(Tipo(otro), QStringLiteral("nada"));
    }

    // A save whose new file would not load back as the table it meant is
    // not put in place: the old file stays, and nothing is left beside it.
    void unGuardadoQueNoSeLeeriaNoSeHace_data()
    {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<Tabla>("nuevos");
        const TipoRecord largo{QString(200, QLatin1Char('b')), 6, QStringLiteral("00h 00m 05s 00")};
        // A hand-edited name makes the file just short of the reader's
        // 8 MiB; the record's longer name would take it past.
        const QByteArray resto = EscribirRecords(Tabla{{Vacio, 6, Vacio}});
        const QByteArray cabeza = "4,\"", cola = "\",\"< Vac\xEDo >\"\r\n";
        // The lines around the filler take 27, 3 and 15 bytes, so the file ends 50 bytes short of
        // 8 MiB. The long record's line takes 223 bytes in place of 27, which is 196 more, and the
        // merged file would be 146 bytes past the limit.
        const qsizetype relleno = 8 * 1024 * 1024 - 50 - resto.size() - cabeza.size() - cola.size();
        QTest::newRow("past the reader's size")
            << cabeza + QByteArray(relleno, 'a') + cola + resto << Tabla{largo};
        // The quote before "la" would close the name early, so the file could not load back with
        // the name that was meant.
        QTest::newRow("a name that would end its field")
            << EscribirRecords(RecordsPorDefecto(50))
            << Tabla{{QStringLiteral("Ana \"la\""), 6, QStringLiteral("00h 00m 05s 00")}};
    }
    void unGuardadoQueNoSeLeeriaNoSeHace()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(Tabla, nuevos);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        Escribir(ruta, archivo);
        const std::string bytes = QFile::encodeName(ruta).toStdString();
        // The old file has to load to begin with; otherwise the refusal could come from the
        // damaged file and not from the new contents.
        QCOMPARE(int(LeerArchivo(bytes).estado), int(EstadoArchivo::Cargado));
        const Guardado g = GuardarEnDisco(bytes, EntradasDe(RecordsPorDefecto(50)), EntradasDe(nuevos), {}, 50);
        QVERIFY(!g.escrito);
        QVERIFY(!g.conservado);
        QVERIFY(!g.motivo.empty());
        QVERIFY(Leer(ruta) == archivo);
        // No turn file is expected here, because the disk function is called directly and not
        // through the store.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sco.sco"});
        // The same for a whole table written where there is no file.
        QVERIFY(QFile::remove(ruta));
        // The old entries now serve as the run's table. In the first row they fit under the limit
        // by themselves, so the refusal must come from the table with the new record in it.
        QVERIFY(!GuardarEnDisco(bytes, *LeerEntradas(archivo.toStdString()), EntradasDe(nuevos), {}, 50).escrito);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

// Gives the program a main with a QCoreApplication, so it runs without a display. The moc file
// after it is included because the class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
