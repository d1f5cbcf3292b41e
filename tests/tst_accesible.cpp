// What a screen reader or a switch device finds on the main window: names,
// roles, states, the press action and the notices of change.
#include "apoyo/formulario.h"

#include "records/FormRecords.h"
#include "window/textos_hablados.h"
#include "platform/interfaz_accesible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

namespace {

QAccessibleInterface* Interfaz(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    if (!i)
        qFatal("no accessible interface");
    return i;
}

QString Nombre(QObject* o)
{
    return Interfaz(o)->text(QAccessible::Name);
}

// Presses a control as a screen reader does, and lets the press take effect.
bool Pulsar(QObject* o)
{
    QAccessibleActionInterface* accion = Interfaz(o)->actionInterface();
    if (!accion || !accion->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    accion->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    return true;
}

// The objects whose names were announced as changed.
std::vector<QObject*> avisados;
void Anotar(QAccessibleEvent* e)
{
    if (e->type() == QAccessible::NameChanged)
        avisados.push_back(e->object());
}

// A card of a 4 × 4 deal with nothing showing: where it lies.
QString Sitio16(int i)
{
    return QStringLiteral("fila %1, columna %2").arg((i - 1) / 4 + 1).arg((i - 1) % 4 + 1);
}

int Avisos(QObject* o)
{
    return static_cast<int>(std::count(avisados.begin(), avisados.end(), o));
}

QObject* Control(FormPrincipal& f, const QString& nombre)
{
    const std::map<QString, QObject*> controles{
        {"ventana", &f},
        {"ImMenu(0)", f.ImMenu[0]},
        {"ImMenu(1)", f.ImMenu[1]},
        {"ImMenu(2)", f.ImMenu[2]},
        {"ImCerrar", f.ImCerrar},
        {"ImAcercade", f.ImAcercade},
        {"ImUpDown(0)", f.ImUpDown[0]},
        {"ImUpDown(1)", f.ImUpDown[1]},
        {"LBNumTit", f.LBNumTit},
        {"LBNum", f.LBNum},
        {"LBTempo", f.LBTempo},
        {"LBVistas", f.LBVistas},
        {"LBVoltear", f.LBVoltear},
        {"LBPausado", f.LBPausado},
        {"TB", f.TB()},
        {"FrScore", f.FrScore},
    };
    return controles.at(nombre);
}

bool OfrecePulsar(QObject* o)
{
    QAccessibleActionInterface* accion = Interfaz(o)->actionInterface();
    return accion && accion->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// Everything a press could change, in words: the game's state, the clock
// (unless it runs), the count, the editor, the hall of fame and its table,
// and how many modal windows opened that no one asked for.
QString Instantanea(FormPrincipal& f, int modalesDeMas)
{
    QStringList e;
    e << (f.Juego().Detenido() ? "detenido" : f.Juego().Pausado() ? "pausado" : "en juego") << QString::number(f.NumFichas())
      << QString::number(f.Juego().Levantadas()) << QString::number(f.Juego().Parejas()) << QString::number(f.Juego().FichaVolver1())
      << (f.Juego().VolteoManual() ? "manual" : "auto") << (f.TmrTempo->isActive() ? "reloj en marcha" : f.LBTempo->Caption())
      << f.LBNum->Caption() << (f.TB()->isVisible() ? "editor abierto" : "") << (f.isVisible() ? "" : "oculta");
    for (int i = 1; i <= f.NumFichas(); ++i)
        e << QString::number(f.Shficha[i]->BackColor(), 16);
    for (QWidget* w : std::initializer_list<QWidget*>{f.ImMenu[0], f.ImMenu[1], f.ImMenu[2], f.ImUpDown[0],
                                                      f.ImAcercade, f.LBPausado, f.LBVoltear})
        e << (w->isVisible() ? "1" : "0");
    FormRecords& salon = f.Salon();
    e << QString::number(salon.Filas()) << QString::number(salon.FilaRecord())
      << (salon.isVisible() ? "salón abierto" : "") << (salon.TB && salon.TB->isVisible() ? "nombre" : "");
    for (int k = 1; k <= salon.Filas(); ++k)
        e << salon.LBNom[k]->Caption() + "/" + salon.LBTie[k]->Caption();
    for (const TipoRecord& r : f.Fama().Records)
        e << QString("%1:%2:%3").arg(r.NumFichas).arg(r.Nombre, r.Tiempo);
    e << QString("modales de más: %1").arg(modalesDeMas);
    return e.join(' ');
}

// Every pressable control of the game's windows that exists now.
std::vector<std::pair<QString, QWidget*>> Pulsables(FormPrincipal& f)
{
    std::vector<std::pair<QString, QWidget*>> c{
        {"Jugar", f.ImMenu[0]},       {"Pausar Juego", f.ImMenu[1]}, {"Detener Juego", f.ImMenu[2]},
        {"Cerrar", f.ImCerrar},       {"Acerca de", f.ImAcercade},   {"Más cartas", f.ImUpDown[0]},
        {"Menos cartas", f.ImUpDown[1]}, {"LBNum", f.LBNum},           {"LBTempo", f.LBTempo},
        {"siguiente", f.LBVoltear},
    };
    for (int i = 1; i <= f.NumFichas(); ++i)
        c.emplace_back(QString("carta %1").arg(i), f.ImFicha[i]);
    FormRecords& salon = f.Salon();
    if (salon.TB) {
        c.emplace_back("salón: Cerrar", salon.ImCerrar);
        c.emplace_back("salón: Anteriores", salon.ImFlechas[0]);
        c.emplace_back("salón: Siguientes", salon.ImFlechas[1]);
        for (int k = 1; k <= salon.Filas(); ++k)
            c.emplace_back(QString("salón: fila %1").arg(k), salon.LBNum[k]);
    }
    return c;
}

// Ends the whole test run with a message when what it guards has not
// finished within the bound: a query that never returns cannot fail a check.
class Vigia {
public:
    Vigia(std::chrono::seconds limite, QString que)
        : hilo([this, limite, que = que.toStdString()] {
            std::unique_lock<std::mutex> cerrojo(m);
            if (!cv.wait_for(cerrojo, limite, [this] { return terminado; })) {
                std::fprintf(stderr, "FATAL: no answer within %lld s: %s\n", static_cast<long long>(limite.count()),
                             que.c_str());
                std::abort();
            }
        })
    {
    }
    ~Vigia()
    {
        {
            std::lock_guard<std::mutex> cerrojo(m);
            terminado = true;
        }
        cv.notify_one();
        hilo.join();
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool terminado = false;
    std::thread hilo;
};

const char* NombreLimite(QAccessible::TextBoundaryType t)
{
    static const char* nombres[] = {"char", "word", "sentence", "paragraph", "line", "none"};
    return nombres[t];
}

// A window of the game's own, as the hall of fame is: rows of labels.
class FormFilas : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace

class TstAccesible : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        avisados.clear();
        EnviarAvisoAccesible = Anotar;
    }

    void controles_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QAccessible::Role>("rol");
        QTest::addColumn<bool>("visible");
        QTest::newRow("ventana") << "ventana" << "Tolvin" << QAccessible::Window << true;
        QTest::newRow("ImMenu(0)") << "ImMenu(0)" << "Jugar" << QAccessible::Button << true;
        QTest::newRow("ImMenu(1)") << "ImMenu(1)" << "Pausar Juego" << QAccessible::Button << false;
        QTest::newRow("ImMenu(2)") << "ImMenu(2)" << "Detener Juego" << QAccessible::Button << false;
        QTest::newRow("ImCerrar") << "ImCerrar" << "Cerrar" << QAccessible::Button << true;
        QTest::newRow("ImAcercade") << "ImAcercade" << "Acerca de Tolvin" << QAccessible::Button << true;
        QTest::newRow("ImUpDown(0)") << "ImUpDown(0)" << "Más cartas" << QAccessible::Button << true;
        QTest::newRow("ImUpDown(1)") << "ImUpDown(1)" << "Menos cartas" << QAccessible::Button << true;
        QTest::newRow("LBNumTit") << "LBNumTit" << "Número" << QAccessible::StaticText << true;
        QTest::newRow("LBNum") << "LBNum" << "Número de cartas: 16" << QAccessible::Button << true;
        QTest::newRow("LBTempo") << "LBTempo" << "Tiempo: 0,00 segundos" << QAccessible::Button << true;
        QTest::newRow("LBVistas") << "LBVistas" << "Vistas: 0" << QAccessible::StaticText << true;
        QTest::newRow("LBVoltear") << "LBVoltear" << "siguiente" << QAccessible::Button << false;
        QTest::newRow("LBPausado") << "LBPausado" << "Pausado" << QAccessible::StaticText << false;
        QTest::newRow("TB") << "TB" << "Número de cartas" << QAccessible::EditableText << false;
        // No name: a reader would say it each time the keys enter the strip.
        QTest::newRow("FrScore") << "FrScore" << "" << QAccessible::Grouping << true;
    }

    void controles()
    {
        QFETCH(QString, control);
        QFETCH(QString, nombre);
        QFETCH(QAccessible::Role, rol);
        QFETCH(bool, visible);
        Mesa m;
        QAccessibleInterface* i = Interfaz(Control(*m, control));
        QCOMPARE(i->text(QAccessible::Name), nombre);
        QCOMPARE(i->role(), rol);
        QCOMPARE(!i->state().invisible, visible);
        // Buttons, and only buttons among pictures and labels, can be
        // pressed, and only while they are shown.
        if (qobject_cast<Imagen*>(i->object()) || qobject_cast<Etiqueta*>(i->object()))
            QCOMPARE(OfrecePulsar(i->object()), rol == QAccessible::Button && visible);
    }

    // Pressing Play deals; the cards are buttons of the window, their frames
    // are not there at all; Pause, Stop and the hidden arrows follow.
    void jugar_y_detener_por_la_accion()
    {
        Mesa m;
        m->ElegirNumero(16);
        QVERIFY(Pulsar(m->ImMenu[0]));
        QCOMPARE(m->NumFichas(), int16_t(16));
        QVERIFY(!m->Juego().Detenido());
        QVERIFY(Interfaz(m->ImMenu[0])->state().invisible);
        QVERIFY(!Interfaz(m->ImMenu[1])->state().invisible);
        QVERIFY(Interfaz(m->ImUpDown[0])->state().invisible);

        QAccessibleInterface* ventana = Interfaz(m.form.get());
        std::set<QObject*> hijos;
        for (int k = 0; k < ventana->childCount(); ++k) {
            QAccessibleInterface* hijo = ventana->child(k);
            QVERIFY(!qobject_cast<Forma*>(hijo->object()));
            QCOMPARE(ventana->indexOfChild(hijo), k);
            hijos.insert(hijo->object());
        }
        // Reading order: the row of icons, then the cards row by row.
        const auto orden = [&](QObject* o) { return ventana->indexOfChild(Interfaz(o)); };
        QVERIFY(orden(m->ImMenu[1]) < orden(m->ImMenu[2]));
        QVERIFY(orden(m->ImMenu[2]) < orden(m->FrScore));
        QVERIFY(orden(m->FrScore) < orden(m->ImCerrar));
        QVERIFY(orden(m->ImCerrar) < orden(m->ImFicha[1]));
        for (int i = 1; i <= 16; ++i) {
            QVERIFY(hijos.count(m->ImFicha[i]));
            if (i > 1)
                QVERIFY(orden(m->ImFicha[i]) > orden(m->ImFicha[i - 1]));
            // Cells of the board's grid: a reader names no role for each.
            QCOMPARE(Interfaz(m->ImFicha[i])->role(), QAccessible::Cell);
            QVERIFY(OfrecePulsar(m->ImFicha[i]));
            QCOMPARE(Nombre(m->ImFicha[i]), Sitio16(i));
            QCOMPARE(Interfaz(m->ImFicha[i])->parent()->object(), m.form.get());
        }

        QVERIFY(Pulsar(m->ImMenu[1]));
        QVERIFY(m->Juego().Pausado());
        QVERIFY(!Interfaz(m->LBPausado)->state().invisible);
        QVERIFY(Pulsar(m->ImMenu[2]));
        QVERIFY(m->Juego().Detenido());
        QCOMPARE(m->NumFichas(), int16_t(0));
        QCOMPARE(ventana->childCount(), static_cast<int>(hijos.size()) - 16);
    }

    // A card says what it shows, and says it again when that changes.
    void carta_descubierta_y_emparejada()
    {
        Mesa m;
        m.Jugar(16);
        avisados.clear();
        const int a = 1, b = m.Pareja(1);
        const QString cara = m.fotos.Descripcion(int16_t(m.Foto(a)));
        QVERIFY(!cara.isEmpty());

        QVERIFY(Pulsar(m->ImFicha[a]));
        QCOMPARE(Nombre(m->ImFicha[a]), Sitio16(a) + QStringLiteral(", ") + cara);
        QVERIFY(Avisos(m->ImFicha[a]) >= 1);
        QVERIFY(m->TmrTempo->isActive());

        avisados.clear();
        QVERIFY(Pulsar(m->ImFicha[b]));
        for (int i : {a, b})
            QCOMPARE(Nombre(m->ImFicha[i]), Sitio16(i) + QStringLiteral(", emparejada"));
        // The first card's picture did not change; its frame did.
        QVERIFY(Avisos(m->ImFicha[a]) >= 1);
        QCOMPARE(Nombre(m->LBVistas), QStringLiteral("Vistas: 1"));
        QVERIFY(Avisos(m->LBVistas) >= 1);
    }

    // A failed pair goes face down again, by the timer or by "siguiente".
    void pareja_fallida_boca_abajo_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::newRow("automatic") << false;
        QTest::newRow("manual, siguiente pressed") << true;
    }

    void pareja_fallida_boca_abajo()
    {
        QFETCH(bool, manual);
        Mesa m;
        m.Jugar(16, manual ? Qt::ShiftModifier : Qt::NoModifier);
        const int a = 1, b = m.NoPareja(1);
        QVERIFY(Pulsar(m->ImFicha[a]));
        QVERIFY(Pulsar(m->ImFicha[b]));
        QVERIFY(Nombre(m->ImFicha[b]).endsWith(m.fotos.Descripcion(int16_t(m.Foto(b)))));
        QCOMPARE(!Interfaz(m->LBVoltear)->state().invisible, manual);
        if (manual) {
            QVERIFY(Pulsar(m->LBVoltear));
        } else {
            m->TmrVoltear_Timer();
            m->TmrVoltear_Timer();
        }
        for (int i : {a, b})
            QCOMPARE(Nombre(m->ImFicha[i]), Sitio16(i));
        QVERIFY(Interfaz(m->LBVoltear)->state().invisible);
    }

    // The whole game through press actions alone, as a switch device plays it.
    void partida_entera_por_acciones()
    {
        Mesa m;
        QVERIFY(Pulsar(m->ImUpDown[1]));
        QVERIFY(Pulsar(m->ImUpDown[1]));
        QVERIFY(Pulsar(m->ImUpDown[1]));
        QCOMPARE(Nombre(m->LBNum), QStringLiteral("Número de cartas: 10"));
        QVERIFY(Pulsar(m->ImMenu[0]));
        QCOMPARE(m->NumFichas(), int16_t(10));
        for (int i = 1; i <= 10; ++i)
            if (m->Shficha[i]->BackColor() != RojoClaro) {
                QVERIFY(Pulsar(m->ImFicha[i]));
                QVERIFY(Pulsar(m->ImFicha[m.Pareja(i)]));
            }
        QCOMPARE(m->Juego().Parejas(), int16_t(5));
        QCOMPARE(Nombre(m->LBVistas), QStringLiteral("Vistas: 5"));
        QVERIFY(!m->TmrTempo->isActive());
        for (int i = 1; i <= 10; ++i)
            QVERIFY(Nombre(m->ImFicha[i]).endsWith(QStringLiteral(", emparejada")));
        QVERIFY(Interfaz(m->ImMenu[1])->state().invisible);
        QVERIFY(!Interfaz(m->ImMenu[2])->state().invisible);
    }

    // Each arrow press is one whole click: one step, and no auto-repeat left running.
    void flechas_por_la_accion_data()
    {
        QTest::addColumn<int>("flecha");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::newRow("up") << 0 << "16" << "18";
        QTest::newRow("down") << 1 << "16" << "14";
        QTest::newRow("up wraps") << 0 << "50" << "4";
        QTest::newRow("down wraps") << 1 << "4" << "50";
    }

    void flechas_por_la_accion()
    {
        QFETCH(int, flecha);
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        Mesa m;
        m->ElegirNumero(int16_t(antes.toInt()));
        avisados.clear();
        QVERIFY(Pulsar(m->ImUpDown[flecha]));
        QCOMPARE(m->LBNum->Caption(), despues);
        QCOMPARE(Nombre(m->LBNum), QStringLiteral("Número de cartas: ") + despues);
        QVERIFY(Avisos(m->LBNum) >= 1);
        QVERIFY(!m->tmrFlechas->isActive());
    }

    // LBNum opens its editor on a double click; its press action does the same.
    void numero_abre_el_editor()
    {
        Mesa m;
        QVERIFY(Pulsar(m->LBNum));
        QVERIFY(m->TB()->isVisible());
        QVERIFY(!Interfaz(m->TB())->state().invisible);
        QVERIFY(Interfaz(m->ImMenu[0])->state().invisible);

        Mesa jugando;
        jugando.Jugar(16);
        QVERIFY(Pulsar(jugando->LBNum));
        QVERIFY(!jugando->TB()->isVisible());
    }

    void reloj_sigue_su_texto()
    {
        Mesa m;
        m.Jugar(4);
        m->ImFicha_Click(1);
        // A reader on the clock hears it every ten seconds at most; the
        // throttle is checked here at a tenth of that, not to wait so long.
        QCOMPARE(m->LBTempo->AvisoMinimo, 10000);
        m->LBTempo->AvisoMinimo = 1000;
        avisados.clear();
        for (int k = 0; k < 6542; ++k) {
            m.ahora += std::chrono::milliseconds(10);
            m->TmrTempo_Timer();
        }
        QCOMPARE(Nombre(m->LBTempo), QStringLiteral("Tiempo: 1 minuto 5,42 segundos"));
        // Announced along with the redraws, not at every hundredth; the last
        // caption is announced when its delayed redraw comes due.
        QVERIFY(Avisos(m->LBTempo) < 100);
        QTRY_VERIFY(Avisos(m->LBTempo) >= 1);
    }

    // A catalogue without descriptions still names its faces, by number.
    void catalogo_sin_descripciones()
    {
        FormFotos c;
        QImage im(240, 170, QImage::Format_RGB32);
        for (int n = 0; n <= 6; ++n) {
            im.fill(QColor(n * 30, 0, 0));
            c.Image1.push_back(Foto::DeImagen(im));
        }
        Mesa m(std::move(c));
        m.Jugar(4);
        QVERIFY(Pulsar(m->ImFicha[2]));
        QCOMPARE(Nombre(m->ImFicha[2]), QStringLiteral("fila 1, columna 2, foto %1").arg(m.Foto(2)));
    }

    // Every built-in photo has a description of its own, so pairs can be told
    // apart by ear, and a short one: it is heard each time a card turns.
    void descripciones_del_catalogo()
    {
        const FormFotos fotos = FormFotos::Integrado();
        QSet<QString> vistas;
        for (int16_t n = 1; n <= fotos.UltimaFoto(); ++n) {
            const QString d = fotos.Descripcion(n);
            QVERIFY2(!d.isEmpty(), qPrintable(QString::number(n)));
            QVERIFY2(d.split(QLatin1Char(' ')).size() <= 3, qPrintable(d));
            QVERIFY2(!vistas.contains(d), qPrintable(d));
            vistas.insert(d);
        }
        QVERIFY(fotos.Descripcion(0).isEmpty());
        QVERIFY(fotos.Descripcion(51).isEmpty());
    }

    void leer_descripciones_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("foto");
        QTest::addColumn<QString>("descripcion");
        QTest::newRow("plain") << QByteArray("07\tfaro en un puerto\n") << 7 << "faro en un puerto";
        QTest::newRow("utf-8, spaces kept") << QByteArray("3\tla Ópera de Sídney\r\n") << 3 << "la Ópera de Sídney";
        QTest::newRow("comment skipped") << QByteArray("# 5\tno\n5\tsí\n") << 5 << "sí";
        QTest::newRow("no tab") << QByteArray("5 faro\n") << 5 << "";
        QTest::newRow("no number") << QByteArray("x\tfaro\n") << 0 << "";
        QTest::newRow("empty description") << QByteArray("5\t\n") << 5 << "";
        QTest::newRow("last line wins") << QByteArray("5\ta\n5\tb") << 5 << "b";
    }

    void leer_descripciones()
    {
        QFETCH(QByteArray, texto);
        QFETCH(int, foto);
        QFETCH(QString, descripcion);
        const auto d = LeerDescripciones(texto);
        const auto it = d.find(int16_t(foto));
        QCOMPARE(it == d.end() ? QString() : it->second, descripcion);
    }

    // The pieces other windows build on: any label or picture, its name from
    // a provider, its action chosen.
    void control_suelto_data()
    {
        QTest::addColumn<bool>("imagen");
        QTest::addColumn<int>("accion");
        QTest::addColumn<QAccessible::Role>("rol");
        QTest::addColumn<QString>("senal");
        QTest::newRow("label, none") << false << int(Accion::Ninguna) << QAccessible::StaticText << "";
        QTest::newRow("label, click") << false << int(Accion::Click) << QAccessible::Button << "Click";
        QTest::newRow("label, double click") << false << int(Accion::DobleClick) << QAccessible::Button << "DblClick";
        QTest::newRow("picture, none") << true << int(Accion::Ninguna) << QAccessible::Graphic << "";
        QTest::newRow("picture, click") << true << int(Accion::Click) << QAccessible::Button << "MouseDown MouseUp Click";
    }

    void control_suelto()
    {
        QFETCH(bool, imagen);
        QFETCH(int, accion);
        QFETCH(QAccessible::Role, rol);
        QFETCH(QString, senal);
        QWidget ventana;
        QStringList recibidas;
        ControlAccesible* control;
        QWidget* w;
        if (imagen) {
            auto* im = new Imagen(&ventana);
            connect(im, &Imagen::MouseDown, this, [&] { recibidas << "MouseDown"; });
            connect(im, &Imagen::MouseUp, this, [&] { recibidas << "MouseUp"; });
            connect(im, &Imagen::Click, this, [&] { recibidas << "Click"; });
            control = im;
            w = im;
        } else {
            auto* lb = new Etiqueta(&ventana);
            lb->setCaption(QStringLiteral("16"));
            connect(lb, &Etiqueta::Click, this, [&] { recibidas << "Click"; });
            connect(lb, &Etiqueta::DblClick, this, [&] { recibidas << "DblClick"; });
            control = lb;
            w = lb;
        }
        control->AccionAccesible = static_cast<Accion>(accion);
        int fila = 16;
        control->NombreAccesible = [&] { return NombreFilaRecord(QString::number(fila), "Anónimo", "00h 00m 00s 00"); };
        QCOMPARE(Nombre(w), QStringLiteral("16 cartas, Anónimo, 0,00 segundos"));
        fila = 18;
        QCOMPARE(Nombre(w), QStringLiteral("18 cartas, Anónimo, 0,00 segundos"));
        QCOMPARE(Interfaz(w)->role(), rol);
        // Nothing can be pressed before its window shows.
        QVERIFY(!Pulsar(w));
        ventana.show();
        QCOMPARE(Pulsar(w), !senal.isEmpty());
        QCOMPARE(recibidas.join(' '), senal);
        // A hidden control is there, but invisible, and cannot be pressed.
        w->hide();
        QVERIFY(Interfaz(w)->state().invisible);
        QVERIFY(!Pulsar(w));
        recibidas.clear();
        Interfaz(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        QCOMPARE(recibidas.join(' '), QString());
    }

    // A press acts only where a click could reach: on a control that is shown,
    // in a window no modal window blocks. Every other control offers no
    // action, and a press sent to it anyway changes nothing.
    void pulsarSoloLoQueSePuedeAlcanzar_data()
    {
        QTest::addColumn<QString>("estado");
        for (const char* e : {"detenido", "repartido", "jugando", "pausado", "terminado", "siguiente", "editor",
                              "salón", "salón, página 2", "récord de 28 cartas", "récord guardado", "acerca de"})
            QTest::newRow(e) << QString(e);
    }
    void pulsarSoloLoQueSePuedeAlcanzar()
    {
        QFETCH(QString, estado);
        Mesa m;
        FormPrincipal& f = *m;
        // The hall of fame opens for 28 cards only.
        f.Fama().Records[12].Tiempo = Vacio;

        // Each modal window that opens without being asked for is counted
        // and closed, so that a wrong press cannot hang the test.
        QWidget* esperada = nullptr;
        int modalesDeMas = 0;
        QTimer guardia;
        connect(&guardia, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != esperada) {
                ++modalesDeMas;
                modal->close();
            }
        });

        QStringList fallos;
        int alcanzables = 0, fuera = 0;
        const auto comprobar = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            esperada = modal;
            guardia.start(0);
            for (const auto& [nombre, w] : Pulsables(f)) {
                const bool alcanzable = w->isVisible() && (!modal || w->window() == modal);
                if (OfrecePulsar(w) != alcanzable)
                    fallos << nombre + (alcanzable ? ": offers no press" : ": offers a press");
                if (alcanzable) {
                    ++alcanzables;
                    continue;
                }
                ++fuera;
                const QString antes = Instantanea(f, modalesDeMas);
                Interfaz(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QCoreApplication::processEvents();
                const QString despues = Instantanea(f, modalesDeMas);
                if (despues != antes)
                    fallos << nombre + ": " + antes + " -> " + despues;
            }
            guardia.stop();
            esperada = nullptr;
            if (modal && estado == "récord guardado") {
                // The name box was confirmed before: Enter stored the name on
                // the row of 28 cards, and on no other.
                if (!(f.Fama().Records[12] == TipoRecord{"Eva", 28, f.LBTempo->Caption()}))
                    fallos << "the record went elsewhere";
            } else if (modal && estado.startsWith("récord")) {
                // The name still goes to the row of 28 cards.
                auto* salon = qobject_cast<FormRecords*>(modal);
                QTest::keyClicks(salon->TB, QStringLiteral("Eva"));
                QTest::keyClick(salon->TB, Qt::Key_Return);
                if (!(f.Fama().Records[12] == TipoRecord{"Eva", 28, f.LBTempo->Caption()}))
                    fallos << "the record went elsewhere";
            }
            if (auto* salon = qobject_cast<FormRecords*>(modal)) {
                // A name still open is dropped, so that the window closes.
                if (salon->Vista().NombreAbierto())
                    QTest::keyClick(salon->TB, Qt::Key_Escape);
                salon->ImCerrar_Click();
            } else if (modal) {
                modal->close();
            }
        };

        if (estado == "detenido" || estado == "editor") {
            if (estado == "editor")
                f.LBNum_DblClick();
            comprobar();
        } else if (estado.startsWith("salón")) {
            QTimer::singleShot(0, [&] {
                if (estado.endsWith("2"))
                    f.Salon().ImFlechas_Click(1);
                comprobar();
            });
            f.LBTempo_Click();
        } else if (estado == "acerca de") {
            QTimer::singleShot(0, comprobar);
            f.ImAcercade_Click();
        } else if (estado.startsWith("récord")) {
            m.Jugar(28);
            f.ImFicha_Click(1);
            f.TmrTempo_Timer();
            m.Resolver();
            QTimer::singleShot(0, [&] {
                if (estado == "récord guardado") {
                    auto* salon = qobject_cast<FormRecords*>(QApplication::activeModalWidget());
                    QTest::keyClicks(salon->TB, QStringLiteral("Eva"));
                    QTest::keyClick(salon->TB, Qt::Key_Return);
                }
                comprobar();
            });
        } else {
            m.Jugar(estado == "terminado" ? 4 : 16, estado == "siguiente" ? Qt::ShiftModifier : Qt::NoModifier);
            if (estado != "repartido")
                f.ImFicha_Click(1);
            if (estado == "siguiente")
                f.ImFicha_Click(int16_t(m.NoPareja(1)));
            if (estado == "pausado")
                f.ImMenu_MouseDown(1, Qt::LeftButton, {});
            if (estado == "terminado")
                m.Resolver();
            comprobar();
        }
        QCoreApplication::processEvents();
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join('\n')));
        // Both sides were tried; the about window has no buttons of its own.
        QCOMPARE(alcanzables > 0, estado != "acerca de");
        QVERIFY(fuera > 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Rows 200 twips apart and 255 high overlap; each is still read as a
    // line of its own, left to right, whatever the stacking; outlines are
    // left out.
    void filas_en_orden_de_lectura()
    {
        FormFilas ventana;
        ventana.setWindowTitle(QStringLiteral("Salón de la fama"));
        for (int fila = 2; fila >= 0; --fila)
            for (float left : {1920.f, 120.f, 480.f}) {
                auto* lb = new Etiqueta(&ventana);
                lb->Move(left, 120 + 200 * fila, 375, 255);
                lb->setCaption(QStringLiteral("%1,%2").arg(fila).arg(left));
            }
        (new Contorno(&ventana))->Move(0, 0, 3465, 1500);
        QAccessibleInterface* i = Interfaz(&ventana);
        QCOMPARE(i->role(), QAccessible::Window);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Salón de la fama"));
        QStringList orden;
        for (int k = 0; k < i->childCount(); ++k)
            orden << i->child(k)->text(QAccessible::Name);
        QCOMPARE(orden, QStringList({"0,120", "0,480", "0,1920", "1,120", "1,480", "1,1920", "2,120", "2,480", "2,1920"}));
    }

    // Every text query a screen reader can make on the name box and the
    // count editor answers, and answers with a piece of the text around the
    // offset. A query that does not return ends the run through the watchdog.
    void consultasDeTexto_data()
    {
        QTest::addColumn<bool>("nombre");
        QTest::addColumn<QString>("texto");
        QTest::newRow("name box, proposed name") << true << "Anónimo";
        QTest::newRow("name box, empty") << true << "";
        QTest::newRow("name box, accents") << true << "José Ñandú";
        QTest::newRow("name box, combining accent") << true << QString("Jose\u0301 Mari\u0301a");
        QTest::newRow("name box, commas and spaces") << true << "Ana,  Luis. Eva";
        QTest::newRow("name box, one letter") << true << "é";
        QTest::newRow("count editor, 8") << false << "8";
        QTest::newRow("count editor, 16") << false << "16";
        QTest::newRow("count editor, empty") << false << "";
    }
    void consultasDeTexto()
    {
        QFETCH(bool, nombre);
        QFETCH(QString, texto);
        Mesa m;
        QLineEdit* caja = m->TB();
        if (nombre) {
            FormRecords& salon = m->Salon();
            salon.EsRecord = true;
            salon.NumRecord = 16;
            salon.Form_Load();
            salon.show();
            caja = salon.TB;
            QCOMPARE(caja->text(), QStringLiteral("Anónimo"));
        } else {
            m->LBNum_DblClick();
        }
        QVERIFY(caja->isVisible());
        caja->setText(texto);
        caja->setFocus();
        QAccessibleTextInterface* t = Interfaz(caja)->textInterface();
        QVERIFY(t);
        QCOMPARE(t->characterCount(), int(texto.size()));
        const int n = int(texto.size());
        for (int tipo = QAccessible::CharBoundary; tipo <= QAccessible::NoBoundary; ++tipo)
            for (int lado : {-1, 0, 1})
                for (int offset = -1; offset <= n + 1; ++offset) {
                    const auto limite = QAccessible::TextBoundaryType(tipo);
                    const QString consulta = QString("%1 %2 offset %3 of \"%4\"")
                                                 .arg(lado < 0 ? "before" : lado > 0 ? "after" : "at")
                                                 .arg(NombreLimite(limite))
                                                 .arg(offset)
                                                 .arg(texto);
                    int inicio = -2, fin = -2;
                    QString trozo;
                    {
                        Vigia vigia(std::chrono::seconds(20), consulta);
                        trozo = lado < 0   ? t->textBeforeOffset(offset, limite, &inicio, &fin)
                                : lado > 0 ? t->textAfterOffset(offset, limite, &inicio, &fin)
                                           : t->textAtOffset(offset, limite, &inicio, &fin);
                    }
                    const QByteArray donde = consulta.toUtf8();
                    if (inicio == -1) {
                        QVERIFY2(fin == -1 && trozo.isEmpty(), donde);
                        // Inside the text there is always a piece at the offset.
                        QVERIFY2(lado != 0 || offset < 0 || offset > n, donde);
                        continue;
                    }
                    QVERIFY2(0 <= inicio && inicio <= fin && fin <= n, donde);
                    QCOMPARE(trozo, texto.mid(inicio, fin - inicio));
                    if (lado == 0 && offset < n)
                        QVERIFY2(inicio <= offset && offset < fin, donde);
                    if (lado < 0)
                        QVERIFY2(fin <= offset && inicio < fin, donde);
                    if (lado > 0)
                        QVERIFY2(inicio > offset && inicio < fin, donde);
                }
        // The piece at the end of the proposed name, as a screen reader asks for it.
        if (texto == "Anónimo") {
            int inicio = -2, fin = -2;
            QCOMPARE(t->textAtOffset(7, QAccessible::WordBoundary, &inicio, &fin), QStringLiteral("Anónimo"));
            QCOMPARE(t->textAtOffset(7, QAccessible::LineBoundary, &inicio, &fin), QStringLiteral("Anónimo"));
            QCOMPARE(t->textAtOffset(-2, QAccessible::WordBoundary, &inicio, &fin), QStringLiteral("Anónimo"));
        }
    }

    // The pieces themselves, against what a reader expects to hear.
    void tramos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("lado");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("trozo");
        QTest::addColumn<int>("inicio");
        const int c = QAccessible::CharBoundary, w = QAccessible::WordBoundary, l = QAccessible::LineBoundary;
        const int s = QAccessible::SentenceBoundary;
        const QString anonimo = "Anónimo";
        QTest::newRow("word at the end of the proposed name") << anonimo << w << 0 << 7 << anonimo << 0;
        QTest::newRow("sentence at the end") << anonimo << s << 0 << 7 << anonimo << 0;
        QTest::newRow("line at the end") << anonimo << l << 0 << 7 << anonimo << 0;
        QTest::newRow("character at the end is empty") << anonimo << c << 0 << 7 << "" << 7;
        QTest::newRow("character before the end") << anonimo << c << -1 << 7 << "o" << 6;
        QTest::newRow("accented character") << anonimo << c << 0 << 2 << "ó" << 2;
        QTest::newRow("nothing after the last word") << anonimo << w << 1 << 3 << "" << -1;
        QTest::newRow("nothing before the first word") << anonimo << w << -1 << 0 << "" << -1;
        QTest::newRow("offset -1") << anonimo << w << 0 << -1 << "" << -1;
        QTest::newRow("offset past the end") << anonimo << w << 0 << 8 << "" << -1;
        QTest::newRow("combining accent is one character") << QString("Jose\u0301") << c << 0 << 3
                                                           << QString("e\u0301") << 3;
        QTest::newRow("combining accent inside the word") << QString("Jose\u0301") << w << 0 << 5
                                                          << QString("Jose\u0301") << 0;
        QTest::newRow("word") << "Ana, Luis" << w << 0 << 6 << "Luis" << 5;
        QTest::newRow("the gap between words") << "Ana, Luis" << w << 0 << 3 << ", " << 3;
        QTest::newRow("word before") << "Ana, Luis" << w << -1 << 6 << ", " << 3;
        QTest::newRow("word after") << "Ana, Luis" << w << 1 << 0 << ", " << 3;
        QTest::newRow("line is the whole box") << "Ana, Luis" << l << 0 << 4 << "Ana, Luis" << 0;
        QTest::newRow("no line before") << "Ana, Luis" << l << -1 << 4 << "" << -1;
        QTest::newRow("empty box") << "" << w << 0 << 0 << "" << 0;
        QTest::newRow("empty box, character") << "" << c << 0 << 0 << "" << 0;
    }
    void tramos()
    {
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QFETCH(int, lado);
        QFETCH(int, offset);
        QFETCH(QString, trozo);
        QFETCH(int, inicio);
        const Tramo t = TramoDeTexto(texto, offset, QAccessible::TextBoundaryType(tipo), lado);
        QCOMPARE(t.inicio, inicio);
        QCOMPARE(t.fin, inicio < 0 ? -1 : inicio + int(trozo.size()));
    }

    // The boxes are text boxes to a screen reader: their name, their text,
    // the selection of the proposed name, and edits that pass the box's rules.
    void cajasDeTexto()
    {
        Mesa m;
        FormRecords& salon = m->Salon();
        salon.EsRecord = true;
        salon.NumRecord = 16;
        salon.Form_Load();
        salon.show();
        QAccessibleInterface* i = Interfaz(salon.TB);
        QCOMPARE(i->role(), QAccessible::EditableText);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Tu nombre"));
        QCOMPARE(i->text(QAccessible::Value), QStringLiteral("Anónimo"));
        QVERIFY(i->state().editable);
        QAccessibleTextInterface* t = i->textInterface();
        QCOMPARE(t->selectionCount(), 1);
        int inicio = -2, fin = -2;
        t->selection(0, &inicio, &fin);
        QCOMPARE(inicio, 0);
        QCOMPARE(fin, 7);
        QCOMPARE(t->text(1, 3), QStringLiteral("nó"));
        QVERIFY(t->characterRect(2).isValid());
        QCOMPARE(t->characterRect(7), QRect());

        QAccessibleEditableTextInterface* e = i->editableTextInterface();
        QVERIFY(e);
        e->replaceText(0, 7, QStringLiteral("Eva"));
        QCOMPARE(salon.TB->text(), QStringLiteral("Eva"));
        // A name the file could not keep is refused, as when typed.
        e->insertText(3, QStringLiteral("\""));
        QCOMPARE(salon.TB->text(), QStringLiteral("Eva"));

        // The count editor keeps its three characters.
        m->LBNum_DblClick();
        QAccessibleEditableTextInterface* numero = Interfaz(m->TB())->editableTextInterface();
        numero->insertText(0, QStringLiteral("1234"));
        QCOMPARE(m->TB()->text(), QString());
        numero->insertText(0, QStringLiteral("12"));
        QCOMPARE(m->TB()->text(), QStringLiteral("12"));
    }

    // A time is said in words, as the clock and each hall-of-fame row give
    // it to a screen reader; the captions stay as the clock writes them. A
    // text the clock would not write is read as written.
    void tiempos_hablados_data()
    {
        QTest::addColumn<QString>("reloj");
        QTest::addColumn<QString>("dicho");
        QTest::newRow("zero") << "00h 00m 00s 00" << "0,00 segundos";
        QTest::newRow("under a minute") << "00h 00m 59s 99" << "59,99 segundos";
        QTest::newRow("one minute") << "00h 01m 00s 00" << "1 minuto 0,00 segundos";
        QTest::newRow("an hour and a hundredth") << "01h 00m 00s 01" << "1 hora 0,01 segundos";
        QTest::newRow("the clock's last two digits") << "99h 59m 59s 99" << "99 horas 59 minutos 59,99 segundos";
        QTest::newRow("past a hundred hours") << "100h 02m 00s 50" << "100 horas 2 minutos 0,50 segundos";
        QTest::newRow("not a time") << "ayer" << "ayer";
        QTest::newRow("sixty minutes") << "00h 60m 00s 00" << "00h 60m 00s 00";
        QTest::newRow("a zero too many") << "001h 00m 00s 00" << "001h 00m 00s 00";
        QTest::newRow("one hundredth digit") << "00h 00m 05s 4" << "00h 00m 05s 4";
        QTest::newRow("hours past any number")
            << "99999999999999999999h 00m 00s 00" << "99999999999999999999h 00m 00s 00";
    }

    void tiempos_hablados()
    {
        QFETCH(QString, reloj);
        QFETCH(QString, dicho);
        Mesa m;
        m->LBTempo->setCaption(reloj);
        QCOMPARE(m->LBTempo->Caption(), reloj);
        QCOMPARE(Nombre(m->LBTempo), QStringLiteral("Tiempo: ") + dicho);

        m->Fama().Records = {{QStringLiteral("Ana"), 4, reloj}};
        FormRecords& salon = m->Salon();
        salon.EsRecord = false;
        salon.Form_Load();
        QCOMPARE(salon.LBTie[1]->Caption(), reloj);
        QCOMPARE(Nombre(salon.LBNum[1]), QStringLiteral("4 cartas, Ana, ") + dicho);
    }

    void nombre_fila_record_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("tiempo");
        QTest::addColumn<QString>("fila");
        QTest::newRow("default entry") << "16" << "Anónimo" << "00h 01m 05s 42" << "16 cartas, Anónimo, 1 minuto 5,42 segundos";
        QTest::newRow("empty entry") << "4" << " < Vacío >" << "00h 00m 00s 00" << "4 cartas, vacío, 0,00 segundos";
        QTest::newRow("entry without a record") << "6" << "< Vacío >" << "< Vacío >" << "6 cartas, vacío";
        QTest::newRow("a player called Vacío") << "10" << "Vacío" << "00h 00m 09s 99" << "10 cartas, Vacío, 9,99 segundos";
        QTest::newRow("name with commas") << "50" << "Ana, Luis" << "01h 00m 00s 00" << "50 cartas, Ana, Luis, 1 hora 0,00 segundos";
        QTest::newRow("only one bracket kept") << "8" << "<Ana" << "00h 00m 09s 99" << "8 cartas, <Ana, 9,99 segundos";
    }

    void nombre_fila_record()
    {
        QFETCH(QString, numero);
        QFETCH(QString, nombre);
        QFETCH(QString, tiempo);
        QFETCH(QString, fila);
        QCOMPARE(NombreFilaRecord(numero, nombre, tiempo), fila);
    }

    void nombre_carta_data()
    {
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("foto");
        QTest::addColumn<bool>("emparejada");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("nombre");
        // Backs and found cards, what a player passes over most, say least.
        QTest::newRow("back") << 2 << 3 << 0 << false << "" << "fila 2, columna 3";
        QTest::newRow("face up") << 2 << 3 << 12 << false << "faro en un puerto" << "fila 2, columna 3, faro en un puerto";
        QTest::newRow("matched") << 2 << 3 << 12 << true << "faro en un puerto" << "fila 2, columna 3, emparejada";
        QTest::newRow("no description") << 2 << 3 << 12 << false << "" << "fila 2, columna 3, foto 12";
        // A step along a row or down a column leaves one coordinate unsaid.
        QTest::newRow("column only, back") << 0 << 3 << 0 << false << "" << "columna 3";
        QTest::newRow("row only, matched") << 2 << 0 << 12 << true << "faro en un puerto" << "fila 2, emparejada";
        QTest::newRow("column only, face up") << 0 << 3 << 12 << false << "faro en un puerto" << "columna 3, faro en un puerto";
    }

    void nombre_carta()
    {
        QFETCH(int, fila);
        QFETCH(int, columna);
        QFETCH(int, foto);
        QFETCH(bool, emparejada);
        QFETCH(QString, descripcion);
        QFETCH(QString, nombre);
        QCOMPARE(NombreCarta(int16_t(fila), int16_t(columna), int16_t(foto), emparejada, descripcion), nombre);
    }

    // Where each card lies, as a screen reader gets it from the card's name,
    // for deals with full and short last rows: after a deal, after Stop (no
    // card left) and after a new deal of another size.
    void filas_y_columnas_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("forma");
        // Row by row, each card as row.column.
        QTest::addColumn<QStringList>("lugares");
        const auto lista = [](const char* s) { return QString::fromLatin1(s).split(QLatin1Char(' ')); };
        QTest::newRow("4") << 4 << "4 cartas, 2 filas de 2" << lista("1.1 1.2 2.1 2.2");
        QTest::newRow("6") << 6 << "6 cartas, 2 filas de 3" << lista("1.1 1.2 1.3 2.1 2.2 2.3");
        QTest::newRow("8") << 8 << "8 cartas, 3 filas de 3, la última de 2"
                           << lista("1.1 1.2 1.3 2.1 2.2 2.3 3.1 3.2");
        QStringList dieciseis, cincuenta;
        for (int f = 1; f <= 4; ++f)
            for (int c = 1; c <= 4; ++c)
                dieciseis << QStringLiteral("%1.%2").arg(f).arg(c);
        for (int k = 0; k < 50; ++k)
            cincuenta << QStringLiteral("%1.%2").arg(k / 8 + 1).arg(k % 8 + 1);
        QTest::newRow("16") << 16 << "16 cartas, 4 filas de 4" << dieciseis;
        QTest::newRow("50") << 50 << "50 cartas, 7 filas de 8, la última de 2" << cincuenta;
    }

    void filas_y_columnas()
    {
        QFETCH(int, n);
        QFETCH(QString, forma);
        QFETCH(QStringList, lugares);
        QCOMPARE(FormaDelReparto(int16_t(n)), forma);
        const auto comprobar = [&](Mesa& m) {
            QCOMPARE(int(m->NumFichas()), n);
            for (int i = 1; i <= n; ++i) {
                const QStringList fc = lugares[i - 1].split(QLatin1Char('.'));
                QCOMPARE(Nombre(m->ImFicha[i]), QStringLiteral("fila %1, columna %2").arg(fc[0], fc[1]));
            }
        };
        Mesa m;
        m.Jugar(n);
        comprobar(m);
        // The dealt card's row and column stay with it face up and found.
        const int pareja = m.Pareja(n);
        m->ImFicha_Click(int16_t(n));
        m->ImFicha_Click(int16_t(pareja));
        const QStringList fc = lugares[n - 1].split(QLatin1Char('.'));
        QCOMPARE(Nombre(m->ImFicha[n]), QStringLiteral("fila %1, columna %2, emparejada").arg(fc[0], fc[1]));
        m->ImMenu_MouseDown(2, Qt::LeftButton, {});
        QCOMPARE(int(m->NumFichas()), 0);
        // Another size first, then this one again: nothing of the old deal stays.
        m.Jugar(n == 50 ? 4 : 50);
        m->ImMenu_MouseDown(2, Qt::LeftButton, {});
        m.Jugar(n);
        comprobar(m);
    }

    // Descriptions name the keys beside the mouse; the tooltips keep their
    // own texts, which name only the mouse.
    void descripciones_con_teclas_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("LBNum") << "LBNum" << "Intro o doble clic para escribirlo" << "Doble Click para editar ";
        QTest::newRow("LBTempo") << "LBTempo" << "Intro o clic para ir al salón de la fama. Tecla T: estado de la partida"
                                 << "Click para ir al salón de la fama";
        QTest::newRow("LBVoltear") << "LBVoltear" << "Intro o clic para voltear las cartas; desde la mesa, tecla S"
                                   << "click para voltear las cartas";
        QTest::newRow("ImMenu(0)") << "ImMenu(0)"
                                   << "Con Mayúsculas, vuelta manual. Teclas: T estado, N y P carta boca abajo, M mesa, "
                                      "S siguiente"
                                   << "Jugar";
    }

    void descripciones_con_teclas()
    {
        QFETCH(QString, control);
        QFETCH(QString, descripcion);
        QFETCH(QString, ayuda);
        Mesa m;
        QObject* o = Control(*m, control);
        QCOMPARE(Interfaz(o)->text(QAccessible::Description), descripcion);
        QCOMPARE(qobject_cast<QWidget*>(o)->toolTip(), ayuda);
    }
};

QTEST_MAIN(TstAccesible)
#include "tst_accesible.moc"
