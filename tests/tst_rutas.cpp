// The player's folders read from the environment as bytes, with the XDG
// rules for values that are missing, empty or relative.
#include "platform/rutas.h"

#include <QTest>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// A variable's value for a row: unset, or the bytes given.
struct Valor {
    // Kept apart from bytes so that a row can tell an unset variable from one set to the empty
    // string.
    bool definida = false;
    QByteArray bytes;
};

// Changes the environment of the whole process, so a value stays in force until the next call for
// that name. The 1 makes setenv replace a value that is already there.
void Poner(const char* nombre, const Valor& v)
{
    if (v.definida)
        ::setenv(nombre, v.bytes.constData(), 1);
    else
        ::unsetenv(nombre);
}

// Looks up the effective user's home folder without consulting HOME. The result is copied because
// getpwuid hands back storage that a later call may overwrite; a user with no entry gives an empty
// array.
QByteArray DelSistema()
{
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QByteArray(pw->pw_dir) : QByteArray();
}

} // namespace

// Lets Valor travel through the test table's columns. It has to stand at global scope, outside the
// unnamed namespace, and ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Valor)

class TstRutas : public QObject {
    Q_OBJECT

    QByteArray homeOriginal, datosOriginal, cacheOriginal, enEjecucionOriginal;

private Q_SLOTS:
    // Runs once before the tests and saves the variables that carpetas overwrites. The rows with
    // @sistema need a real home folder to compare with, and a failure here keeps the tests from
    // running at all.
    void initTestCase()
    {
        homeOriginal = qgetenv("HOME");
        datosOriginal = qgetenv("XDG_DATA_HOME");
        cacheOriginal = qgetenv("XDG_CACHE_HOME");
        enEjecucionOriginal = qgetenv("XDG_RUNTIME_DIR");
        QVERIFY2(!DelSistema().isEmpty(), "this user has no home folder in the password database");
    }
    void cleanupTestCase()
    {
        qputenv("HOME", homeOriginal);
        qputenv("XDG_DATA_HOME", datosOriginal);
        qputenv("XDG_CACHE_HOME", cacheOriginal);
        qputenv("XDG_RUNTIME_DIR", enEjecucionOriginal);
    }

    // Each row gives one value for HOME and one shared by the three XDG variables, then the three
    // folders expected. Without a usable XDG value, data and cache fall back to folders under the
    // home folder, while the runtime folder has no fallback and comes out empty.
    void carpetas_data()
    {
        QTest::addColumn<Valor>("home");
        QTest::addColumn<Valor>("xdg");
        // "@sistema" stands for the password database's home folder.
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QByteArray>("cache");
        QTest::addColumn<QByteArray>("enEjecucion");

        const Valor sin;
        const auto v = [](const QByteArray& b) { return Valor{true, b}; };
        QTest::newRow("todo definido") << v("/h") << v("/x") << QByteArray("/x") << QByteArray("/x")
                                       << QByteArray("/x");
        QTest::newRow("nada de XDG") << v("/h") << sin << QByteArray("/h/.local/share") << QByteArray("/h/.cache")
                                     << QByteArray();
        QTest::newRow("XDG vacío") << v("/h") << v("") << QByteArray("/h/.local/share")
                                   << QByteArray("/h/.cache") << QByteArray();
        QTest::newRow("XDG relativo se ignora") << v("/h") << v("x/y") << QByteArray("/h/.local/share")
                                                << QByteArray("/h/.cache") << QByteArray();
        // The final slash must not be doubled when the rest of the path is added.
        QTest::newRow("HOME con barra final") << v("/h/") << sin << QByteArray("/h/.local/share")
                                              << QByteArray("/h/.cache") << QByteArray();
        QTest::newRow("HOME vacío: el del sistema") << v("") << sin << QByteArray("@sistema/.local/share")
                                                    << QByteArray("@sistema/.cache") << QByteArray();
        QTest::newRow("HOME sin definir: el del sistema") << sin << sin << QByteArray("@sistema/.local/share")
                                                          << QByteArray("@sistema/.cache") << QByteArray();
        QTest::newRow("HOME relativo: el del sistema") << v("casa") << sin << QByteArray("@sistema/.local/share")
                                                       << QByteArray("@sistema/.cache") << QByteArray();
        // Bytes that are no UTF-8 pass through untouched.
        QTest::newRow("Latin-1 en XDG") << v("/h") << v("/caf\xe9/\xff") << QByteArray("/caf\xe9/\xff")
                                        << QByteArray("/caf\xe9/\xff") << QByteArray("/caf\xe9/\xff");
        // A \x escape takes in every hex digit that follows, so the byte has to end the literal or
        // be followed by something like the slash.
        QTest::newRow("Latin-1 en HOME") << v("/caf\xe9") << sin << QByteArray("/caf\xe9/.local/share")
                                         << QByteArray("/caf\xe9/.cache") << QByteArray();
    }
    void carpetas()
    {
        QFETCH(Valor, home);
        QFETCH(Valor, xdg);
        QFETCH(QByteArray, datos);
        QFETCH(QByteArray, cache);
        QFETCH(QByteArray, enEjecucion);
        // All four variables are set or cleared for each row, so nothing leaks in from the row
        // before or from the user's session.
        Poner("HOME", home);
        Poner("XDG_DATA_HOME", xdg);
        Poner("XDG_CACHE_HOME", xdg);
        Poner("XDG_RUNTIME_DIR", xdg);
        // Takes its argument by value because replace edits the array in place.
        const auto esperado = [](QByteArray b) { return b.replace("@sistema", DelSistema()); };
        QCOMPARE(QByteArray::fromStdString(rutas::CarpetaDatos()), esperado(datos));
        QCOMPARE(QByteArray::fromStdString(rutas::CarpetaCache()), esperado(cache));
        QCOMPARE(QByteArray::fromStdString(rutas::CarpetaEnEjecucion()), enEjecucion);
    }

    void unir_data()
    {
        QTest::addColumn<QByteArray>("carpeta");
        QTest::addColumn<QByteArray>("nombre");
        QTest::addColumn<QByteArray>("ruta");
        QTest::newRow("simple") << QByteArray("/a") << QByteArray("b") << QByteArray("/a/b");
        QTest::newRow("barras sobrantes") << QByteArray("/a//") << QByteArray("/b") << QByteArray("/a/b");
        QTest::newRow("raíz") << QByteArray("/") << QByteArray("b") << QByteArray("/b");
        // An empty folder gives an empty path, not "/b", so a missing runtime folder cannot turn
        // into a path at the root.
        QTest::newRow("sin carpeta") << QByteArray() << QByteArray("b") << QByteArray();
    }
    void unir()
    {
        QFETCH(QByteArray, carpeta);
        QFETCH(QByteArray, nombre);
        QFETCH(QByteArray, ruta);
        // Both conversions copy bytes without decoding them.
        QCOMPARE(QByteArray::fromStdString(rutas::Unir(carpeta.toStdString(), nombre.toStdString())), ruta);
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TstRutas)
#include "tst_rutas.moc"
