// Qt's own messages as the game's lines, and the reason a display could not
// be opened.
#include "platform/mensajes.h"

#include <QTest>

#include <map>

// Feeds recorded Qt messages to two functions and compares the text they return with the exact
// line expected. LineaDeMensaje turns one message into one line, whatever breaks it holds.
// LineaSinPantalla takes the messages said before a failed start, with a function that looks up
// environment variables, and tells in one line why no display opened. Each slot has a partner
// ending in _data that fills a table, and Qt Test runs the slot once for each row. Neither test
// needs a display or the real environment, since both messages and variables come from the rows.
Q_DECLARE_METATYPE(MensajeQt)

class TstMensajes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unaLineaPorMensaje_data()
    {
        // The kind of message travels as an int and is cast back to QtMsgType in the test, so the
        // enum needs no metatype of its own.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("linea");
        QTest::newRow("aviso de Wayland") << int(QtWarningMsg)
                                          << "The Wayland connection broke. Did the Wayland compositor die?"
                                          << "tolvin: The Wayland connection broke. Did the Wayland compositor die?";
        QTest::newRow("crítico de X11") << int(QtCriticalMsg) << "The X11 connection broke (error 1). Did the X11 server die?"
                                        << "tolvin: The X11 connection broke (error 1). Did the X11 server die?";
        QTest::newRow("depuración") << int(QtDebugMsg) << "algo" << "tolvin: algo";
        QTest::newRow("información") << int(QtInfoMsg) << "algo más" << "tolvin: algo más";
        // A run of breaks and spaces becomes one space and the ends are trimmed:
        // "start.\n\nAvailable" reads "start. Available", and the last break leaves nothing
        // behind.
        QTest::newRow("fatal de varias líneas")
            << int(QtFatalMsg) << "This application failed to start.\n\nAvailable platform plugins are: xcb.\n"
            << "tolvin: This application failed to start. Available platform plugins are: xcb.";
        QTest::newRow("QStandardPaths") << int(QtWarningMsg)
                                        << "QStandardPaths: wrong permissions on runtime directory /x, 0755 instead of 0700"
                                        << "tolvin: QStandardPaths: wrong permissions on runtime directory /x, 0755 "
                                           "instead of 0700";
        QTest::newRow("espacios y saltos alrededor") << int(QtWarningMsg) << "  \n a \r\n  b \n" << "tolvin: a b";
        // An empty message still gives a line, the bare prefix with its space; the trimming
        // touches the text, not the prefix.
        QTest::newRow("vacío") << int(QtWarningMsg) << "" << "tolvin: ";
    }
    void unaLineaPorMensaje()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QFETCH(QString, linea);
        const QString l = LineaDeMensaje(QtMsgType(tipo), texto);
        QCOMPARE(l, linea);
        // States the rule apart from the expected texts: a row written with a break in its
        // expected line would pass the comparison but fail here.
        QVERIFY(!l.contains(QLatin1Char('\n')) && !l.contains(QLatin1Char('\r')));
    }

    void sinPantalla_data()
    {
        QTest::addColumn<QList<MensajeQt>>("dicho");
        QTest::addColumn<QString>("entorno");
        QTest::addColumn<QString>("linea");
        // Each expected line is this start, then the reasons, then the closing sentence. A change
        // of wording in either half is made here once for all the rows.
        const QString inicio = QStringLiteral("tolvin: no se puede abrir la pantalla: ");
        const QString fin = QStringLiteral(". El juego necesita un escritorio gráfico.");
        // What Qt 6.4 says in each case, as seen on this system, up to its
        // fatal message, which ends the program.
        QTest::newRow("X sin servidor")
            << QList<MensajeQt>{{QtWarningMsg, "qt.qpa.xcb", "could not connect to display :399"},
                                {QtInfoMsg, "qt.qpa.plugin",
                                 "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."}}
            << "DISPLAY=:399" << inicio + "xcb (DISPLAY=:399): could not connect to display :399" + fin;
        // Qt's text ends in a space where the display's name would be. The line drops it, so the
        // closing full stop follows "display" directly, and the variable shows as "sin definir".
        QTest::newRow("X sin DISPLAY")
            << QList<MensajeQt>{{QtWarningMsg, "qt.qpa.xcb", "could not connect to display "},
                                {QtInfoMsg, "qt.qpa.plugin",
                                 "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."}}
            << "" << inicio + "xcb (DISPLAY sin definir): could not connect to display" + fin;
        // The reason comes with an empty category, so the platform's name has to be taken from the
        // "Could not load" message after it. QT_QPA_PLATFORM is set too, but a plugin that was
        // found and failed is explained by its own display variable.
        QTest::newRow("Wayland sin compositor")
            << QList<MensajeQt>{{QtCriticalMsg, "", "Failed to create wl_display (No such file or directory)"},
                                {QtInfoMsg, "qt.qpa.plugin",
                                 "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found."}}
            << "WAYLAND_DISPLAY=wayland-9;QT_QPA_PLATFORM=wayland"
            << inicio + "wayland (WAYLAND_DISPLAY=wayland-9): Failed to create wl_display (No such file or directory)" +
                   fin;
        // "Could not find" is another case than "could not load": the plugin is absent, so the
        // line names the variable that asked for it. Only wayland gets the hint about a package;
        // the next row has none.
        QTest::newRow("falta el complemento de Wayland")
            << QList<MensajeQt>{{QtWarningMsg, "qt.qpa.plugin", "Could not find the Qt platform plugin \"wayland\" in \"\""}}
            << "QT_QPA_PLATFORM=wayland"
            << inicio + "falta la plataforma «wayland» de Qt (QT_QPA_PLATFORM=wayland), que trae el paquete qt6-wayland" +
                   fin;
        QTest::newRow("plataforma desconocida")
            << QList<MensajeQt>{{QtWarningMsg, "qt.qpa.plugin", "Could not find the Qt platform plugin \"nada\" in \"\""}}
            << "QT_QPA_PLATFORM=nada" << inicio + "falta la plataforma «nada» de Qt (QT_QPA_PLATFORM=nada)" + fin;
        // A Wayland session tries Wayland first, then X11.
        QTest::newRow("Wayland y luego X")
            << QList<MensajeQt>{{QtCriticalMsg, "", "Failed to create wl_display (No such file or directory)"},
                                {QtInfoMsg, "qt.qpa.plugin",
                                 "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found."},
                                {QtWarningMsg, "qt.qpa.xcb", "could not connect to display "},
                                {QtInfoMsg, "qt.qpa.plugin",
                                 "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."}}
            << ""
            << inicio +
                   "wayland (WAYLAND_DISPLAY sin definir): Failed to create wl_display (No such file or directory); "
                   "xcb (DISPLAY sin definir): could not connect to display" +
                   fin;
        // With no messages to draw on, the line falls back to the variables that are set.
        QTest::newRow("nada que nombre una plataforma") << QList<MensajeQt>{} << "DISPLAY=:5"
                                                        << inicio + "DISPLAY=:5" + fin;
    }
    void sinPantalla()
    {
        QFETCH(QList<MensajeQt>, dicho);
        QFETCH(QString, entorno);
        QFETCH(QString, linea);
        std::map<QByteArray, QByteArray> variables;
        // Splits "A=1;B=2" into its variables. The value is all that follows the first "=", so it
        // may hold further ones, and an empty string gives no variables at all.
        for (const QString& v : entorno.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            variables[v.section(QLatin1Char('='), 0, 0).toLatin1()] = v.section(QLatin1Char('='), 1).toLatin1();
        // Stands in for the process environment, so the result does not depend on the session that
        // runs the tests. A name missing from the row gives a null QByteArray, as qgetenv does for
        // an unset variable.
        const QString l = LineaSinPantalla(dicho, [&](const char* n) {
            const auto i = variables.find(QByteArray(n));
            return i == variables.end() ? QByteArray() : i->second;
        });
        QCOMPARE(l, linea);
        QVERIFY(!l.contains(QLatin1Char('\n')));
    }
};

// No application object is created, so no platform plugin is loaded and the test runs where there
// is no display.
QTEST_APPLESS_MAIN(TstMensajes)
#include "tst_mensajes.moc"
