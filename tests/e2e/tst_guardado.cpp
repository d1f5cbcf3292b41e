// Records kept whatever ends the game and however many games share the hall
// of fame: real games, each under an X server of its own (or a Wayland
// compositor inside it), all with one data folder.
#include "e2e/servidorx.h"
#include "e2e/pantalla.h"
#include "apoyo/registros.h"
#include "records/SalonDeLaFama.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Tabla = std::vector<TipoRecord>;

// The data folder's paths are bytes: a folder whose name is not text is
// looked at with system calls, as the game does.
QByteArray Leer(const QByteArray& ruta)
{
    QByteArray bytes;
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char bloque[4096];
    for (ssize_t n; (n = ::read(fd, bloque, sizeof bloque)) > 0;)
        bytes.append(bloque, n);
    ::close(fd);
    return bytes;
}

bool Existe(const QByteArray& ruta)
{
    struct stat st {};
    return ::lstat(ruta.constData(), &st) == 0;
}

QByteArray CarpetaDe(const QByteArray& ruta)
{
    return ruta.left(ruta.lastIndexOf('/'));
}

// The pending records left in a folder.
QList<QByteArray> PendientesEn(const QByteArray& carpeta)
{
    QList<QByteArray> nombres;
    if (DIR* d = ::opendir(carpeta.constData())) {
        while (const dirent* e = ::readdir(d))
            if (QByteArray(e->d_name).contains("pendiente"))
                nombres << QByteArray(e->d_name);
        ::closedir(d);
    }
    return nombres;
}

// The hall of fame's file under a data folder given as bytes.
QByteArray ArchivoEn(const QByteArray& datos)
{
    return datos + "/tolvin/sco.sco";
}

// A file as another game left it.
bool PonerArchivo(const QByteArray& archivo, const std::vector<TipoRecord>& tabla)
{
    ::mkdir(CarpetaDe(archivo).constData(), 0700);
    const int fd = ::open(archivo.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const QByteArray bytes = EscribirRecords(tabla);
    const bool bien = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (fd >= 0)
        ::close(fd);
    return bien;
}

// weston's X11 back end inside the test's Xvfb: the game is a Wayland
// client, and xdotool's input and the screenshots go through the compositor.
struct Weston {
    QProcess p;
    QString socket = QStringLiteral("tolvin-prueba");

    bool Arrancar(const ServidorX& x)
    {
        const QString carpeta = x.Entorno().value(QStringLiteral("XDG_RUNTIME_DIR"));
        QFile ini(carpeta + QStringLiteral("/weston.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff000000\n");
        ini.close();
        p.setProcessEnvironment(x.Entorno());
        // Its log is long and says nothing the test needs.
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral("weston"),
                {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                 QStringLiteral("--width=%1").arg(ServidorX::Ancho), QStringLiteral("--height=%1").arg(ServidorX::Alto),
                 QStringLiteral("--socket=") + socket, QStringLiteral("--config=") + ini.fileName()});
        return p.waitForStarted(5000) &&
               QTest::qWaitFor([&] { return QFile::exists(carpeta + QLatin1Char('/') + socket); }, 15000) &&
               // Its window mapped and painted black.
               QTest::qWaitFor([&] { return NoNegros(x.Captura(), QRect(0, 0, 64, 64)) == 0; }, 15000) &&
               x.EntrarPuntero();
    }

    void Matar()
    {
        p.kill();
        p.waitForFinished(5000);
    }

    ~Weston()
    {
        if (p.state() != QProcess::NotRunning)
            Matar();
    }
};

struct Partida {
    std::unique_ptr<QProcess> p;
    pid_t pid = 0;
};

// Starts a game on this server (through weston when given); it has shown
// once its arrows do. No core file for the crash cases. `datos`, when
// given, is its data folder as bytes, which need not be text.
Partida Arrancar(const ServidorX& x, const Weston* w = nullptr, const QByteArray& datos = {})
{
    Partida j;
    j.p = std::make_unique<QProcess>();
    QProcessEnvironment env = x.Entorno();
    if (w) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), w->socket);
    }
    j.p->setProcessEnvironment(env);
    j.p->setProcessChannelMode(QProcess::ForwardedChannels);
    j.p->setChildProcessModifier([] {
        const rlimit sinNucleo{0, 0};
        setrlimit(RLIMIT_CORE, &sinNucleo);
    });
    if (datos.isEmpty()) {
        j.p->start(QStringLiteral(TOLVIN_BINARIO), {});
    } else {
        // An environment that is not text cannot pass through QString: the
        // shell puts the bytes together from octal escapes and becomes the
        // game, keeping its process id.
        QString octal;
        for (const char c : datos)
            octal += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
        j.p->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("export XDG_DATA_HOME=\"$(printf '%1')\"; exec \"$0\"").arg(octal),
                    QStringLiteral(TOLVIN_BINARIO)});
    }
    if (j.p->waitForStarted(5000))
        j.pid = pid_t(j.p->processId());
    if (!QTest::qWaitFor([&] { return NoNegros(x.Captura(), FlechaArriba) > 0; }, 20000))
        j.pid = 0;
    return j;
}

// The game's pending record, which its name box keeps from the moment it
// shows.
QByteArray Pendiente(const QByteArray& archivo, const Partida& j)
{
    return CarpetaDe(archivo) + "/sco.sco.pendiente-" + QByteArray::number(j.pid);
}

// Plays a game of n cards to a record and types a name into the box; true
// once the pending record holds the name.
bool GanarYEscribir(const ServidorX& x, const Partida& j, const QByteArray& archivo, int n, const QString& nombre)
{
    if (!GanarPartida(x, n, FlechaAbajo.center(), Jugar.center())) {
        qWarning() << "the game of" << n << "cards did not end";
        x.Captura().save(QStringLiteral("/tmp/tolvin-guardado-%1.png").arg(j.pid));
        return false;
    }
    const QByteArray pendiente = Pendiente(archivo, j);
    if (!QTest::qWaitFor([&] { return Existe(pendiente); }, 20000)) {
        qWarning() << "no pending record at" << pendiente;
        return false;
    }
    x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                nombre});
    const QByteArray linea = QByteArray::number(n) + ",\"" + nombre.toLatin1() + "\"";
    return QTest::qWaitFor([&] { return Leer(pendiente).contains(linea); }, 10000);
}

// The stored entry for n cards.
TipoRecord Entrada(const QByteArray& archivo, int n)
{
    for (const TipoRecord& r : LeerRecords(Leer(archivo)).value_or(Tabla{}))
        if (r.NumFichas == n)
            return r;
    return {};
}

// A game ending saves first, and under the sanitizers on a busy machine
// that takes its time.
bool Terminar(Partida& j)
{
    // A game killed a moment ago may already have been reaped while the
    // test waited for something else; QProcess then reports no wait at all.
    return j.p->state() == QProcess::NotRunning || j.p->waitForFinished(60000);
}

} // namespace

class TstGuardado : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // However the game ends while the name box shows, the name typed is in
    // the hall of fame by the next start at the latest; Escape leaves the
    // old entry; and the record another game stored meanwhile survives.
    void unFinAbruptoNoPierdeElRecord_data()
    {
        QTest::addColumn<QString>("fin");
        for (const char* fin : {"SIGKILL", "SIGTERM", "SIGSEGV", "SIGABRT", "X server killed",
                                "Wayland compositor killed", "Escape", "SIGKILL, a data folder named in Latin-1"})
            QTest::newRow(fin) << QString::fromLatin1(fin);
    }
    void unFinAbruptoNoPierdeElRecord()
    {
        QFETCH(QString, fin);
        const bool wayland = fin.startsWith(QStringLiteral("Wayland"));
        if (wayland && QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            QSKIP("weston is not installed");
        QTemporaryDir datos;
        ServidorX x;
        QVERIFY(x.Arrancar());
        x.CompartirDatos(datos.path());
        Weston w;
        if (wayland)
            QVERIFY(w.Arrancar(x));
        // "café" as Latin-1 writes it: a byte that is no UTF-8.
        const bool latin1 = fin.contains(QStringLiteral("Latin-1"));
        const QByteArray xdg = latin1 ? QFile::encodeName(datos.path()) + "/caf\xE9" : QByteArray();
        if (latin1)
            QCOMPARE(::mkdir(xdg.constData(), 0700), 0);
        const QByteArray archivo = latin1 ? ArchivoEn(xdg) : QFile::encodeName(x.ArchivoRecords());
        Tabla antes = RecordsPorDefecto(50);
        antes[3] = {QStringLiteral("Otro"), 10, QStringLiteral("00h 00m 20s 00")};
        QVERIFY(PonerArchivo(archivo, antes));

        Partida j = Arrancar(x, wayland ? &w : nullptr, xdg);
        QVERIFY(j.pid);
        QVERIFY(GanarYEscribir(x, j, archivo, 4, QStringLiteral("Eva")));
        // Another game stores its record meanwhile, taking its turn as games do.
        const TipoRecord luz{QStringLiteral("Luz"), 12, QStringLiteral("00h 00m 30s 00")};
        {
            bool conservado = false;
            SalonDeLaFama otro(archivo.toStdString(), 50, {}, [&](const Guardado& g) { conservado = g.conservado; });
            otro.Records = RecordsPorDefecto(50);
            otro.AnotarRecord(luz);
            otro.GuardarRecords();
            QVERIFY(otro.Esperar(20000));
            QVERIFY(conservado);
        }

        if (fin == "X server killed")
            x.Matar();
        else if (wayland)
            w.Matar();
        else if (fin == "Escape") {
            x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Escape")});
            QVERIFY(QTest::qWaitFor([&] { return !Existe(Pendiente(archivo, j)); }, 10000));
            ::kill(j.pid, SIGTERM);
        } else {
            const int senal = fin.startsWith(QStringLiteral("SIGKILL")) ? SIGKILL : fin == "SIGTERM" ? SIGTERM : fin == "SIGSEGV" ? SIGSEGV : SIGABRT;
            ::kill(j.pid, senal);
        }
        QVERIFY(Terminar(j));

        // The next start, on a display of its own.
        ServidorX y;
        QVERIFY(y.Arrancar());
        y.CompartirDatos(datos.path());
        Partida siguiente = Arrancar(y, nullptr, xdg);
        QVERIFY(siguiente.pid);
        const TipoRecord eva = Entrada(archivo, 4);
        if (fin == "Escape")
            QCOMPARE(eva.Nombre, Vacio);
        else {
            QCOMPARE(eva.Nombre, QStringLiteral("Eva"));
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\dh \\d\\dm \\d\\ds \\d\\d$")).match(eva.Tiempo).hasMatch(),
                     qPrintable(eva.Tiempo));
        }
        QCOMPARE(Entrada(archivo, 10), antes[3]);
        QCOMPARE(Entrada(archivo, 12), luz);
        // No pending record is left behind.
        QCOMPARE(PendientesEn(CarpetaDe(archivo)), QList<QByteArray>());
        ::kill(siguiente.pid, SIGTERM);
        QVERIFY(Terminar(siguiente));
    }

    // Three games sharing the data folder, each with a record of its own
    // and its name typed, end together: every record is in the file.
    void variosJuegosTerminanALaVez_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::newRow("SIGTERM at once") << "sigterm";
        QTest::newRow("Enter at once") << "enter";
        QTest::newRow("one killed while another saves") << "kill";
    }
    void variosJuegosTerminanALaVez()
    {
        QFETCH(QString, fin);
        QTemporaryDir datos;
        constexpr int Juegos = 3;
        const int cartas[Juegos] = {4, 6, 8};
        const QString nombres[Juegos] = {QStringLiteral("Ana"), QStringLiteral("Bea"), QStringLiteral("Ciro")};
        std::array<ServidorX, Juegos> x;
        std::array<Partida, Juegos> j;
        const QByteArray archivo = ArchivoEn(QFile::encodeName(datos.path()));
        for (int k = 0; k < Juegos; ++k) {
            QVERIFY(x[k].Arrancar());
            x[k].CompartirDatos(datos.path());
            j[k] = Arrancar(x[k]);
            QVERIFY(j[k].pid);
            QVERIFY2(GanarYEscribir(x[k], j[k], archivo, cartas[k], nombres[k]), qPrintable(nombres[k]));
        }

        if (fin == "sigterm") {
            for (const Partida& p : j)
                ::kill(p.pid, SIGTERM);
        } else {
            // The keys go out together, each to its own display.
            std::array<QProcess, Juegos> teclas;
            for (int k = 0; k < Juegos; ++k) {
                teclas[k].setProcessEnvironment(x[k].Entorno());
                teclas[k].start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
            }
            if (fin == "kill")
                // The second game dies as the others save; its record was
                // still pending.
                ::kill(j[1].pid, SIGKILL);
            for (QProcess& t : teclas)
                t.waitForFinished(10000);
            for (int k = 0; k < Juegos; ++k)
                if (fin != "kill" || k != 1)
                    QVERIFY(QTest::qWaitFor([&] { return !Existe(Pendiente(archivo, j[k])); }, 10000));
            for (const Partida& p : j)
                ::kill(p.pid, SIGTERM);
        }
        for (int k = 0; k < Juegos; ++k)
            QVERIFY2(Terminar(j[k]), qPrintable(nombres[k]));
        if (fin == "kill") {
            // The next start keeps the killed game's record.
            Partida siguiente = Arrancar(x[0]);
            QVERIFY(siguiente.pid);
            ::kill(siguiente.pid, SIGTERM);
            QVERIFY(Terminar(siguiente));
        }
        for (int k = 0; k < Juegos; ++k)
            QCOMPARE(Entrada(archivo, cartas[k]).Nombre, nombres[k]);
        QCOMPARE(PendientesEn(CarpetaDe(archivo)), QList<QByteArray>());
    }
};

QTEST_MAIN(TstGuardado)
#include "tst_guardado.moc"
