// What a screen reader or a switch device finds on the main window: names,
// roles, states, the press action and the notices of change.
#include "formulario.h"

#include "window/accesibilidad.h"
#include "window/accesible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <set>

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
        QTest::newRow("LBTempo") << "LBTempo" << "Tiempo: 00h 00m 00s 00" << QAccessible::Button << true;
        QTest::newRow("LBVistas") << "LBVistas" << "Vistas: 0" << QAccessible::StaticText << true;
        QTest::newRow("LBVoltear") << "LBVoltear" << "siguiente" << QAccessible::Button << false;
        QTest::newRow("LBPausado") << "LBPausado" << "Pausado" << QAccessible::StaticText << false;
        QTest::newRow("TB") << "TB" << "Número de cartas" << QAccessible::EditableText << false;
        QTest::newRow("FrScore") << "FrScore" << "Marcador" << QAccessible::Grouping << true;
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
        // Buttons, and only buttons among pictures and labels, can be pressed.
        if (qobject_cast<Imagen*>(i->object()) || qobject_cast<Etiqueta*>(i->object())) {
            const QStringList acciones = i->actionInterface() ? i->actionInterface()->actionNames() : QStringList();
            QCOMPARE(acciones.contains(QAccessibleActionInterface::pressAction()), rol == QAccessible::Button);
        }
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
            QCOMPARE(Interfaz(m->ImFicha[i])->role(), QAccessible::Button);
            QCOMPARE(Nombre(m->ImFicha[i]), QStringLiteral("Carta %1, boca abajo").arg(i));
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
        QCOMPARE(Nombre(m->ImFicha[a]), QStringLiteral("Carta %1, descubierta: %2").arg(a).arg(cara));
        QVERIFY(Avisos(m->ImFicha[a]) >= 1);
        QVERIFY(m->TmrTempo->isActive());

        avisados.clear();
        QVERIFY(Pulsar(m->ImFicha[b]));
        for (int i : {a, b})
            QCOMPARE(Nombre(m->ImFicha[i]), QStringLiteral("Carta %1, emparejada: %2").arg(i).arg(cara));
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
        QVERIFY(Nombre(m->ImFicha[b]).contains(QStringLiteral("descubierta: ")));
        QCOMPARE(!Interfaz(m->LBVoltear)->state().invisible, manual);
        if (manual) {
            QVERIFY(Pulsar(m->LBVoltear));
        } else {
            m->TmrVoltear_Timer();
            m->TmrVoltear_Timer();
        }
        for (int i : {a, b})
            QCOMPARE(Nombre(m->ImFicha[i]), QStringLiteral("Carta %1, boca abajo").arg(i));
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
            QVERIFY(Nombre(m->ImFicha[i]).contains(QStringLiteral(", emparejada: ")));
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
        avisados.clear();
        for (int k = 0; k < 6542; ++k) {
            m.ahora += std::chrono::milliseconds(10);
            m->TmrTempo_Timer();
        }
        QCOMPARE(Nombre(m->LBTempo), QStringLiteral("Tiempo: 00h 01m 05s 42"));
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
        QCOMPARE(Nombre(m->ImFicha[2]), QStringLiteral("Carta 2, descubierta: foto %1").arg(m.Foto(2)));
    }

    // Every built-in photo has a description of its own, so pairs can be told
    // apart by ear.
    void descripciones_del_catalogo()
    {
        const FormFotos fotos = FormFotos::Integrado();
        QSet<QString> vistas;
        for (int16_t n = 1; n <= fotos.UltimaFoto(); ++n) {
            const QString d = fotos.Descripcion(n);
            QVERIFY2(!d.isEmpty(), qPrintable(QString::number(n)));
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
        QCOMPARE(Nombre(w), QStringLiteral("16 cartas, Anónimo, 00h 00m 00s 00"));
        fila = 18;
        QCOMPARE(Nombre(w), QStringLiteral("18 cartas, Anónimo, 00h 00m 00s 00"));
        QCOMPARE(Interfaz(w)->role(), rol);
        QCOMPARE(Pulsar(w), !senal.isEmpty());
        QCOMPARE(recibidas.join(' '), senal);
        // A hidden control is there, but invisible.
        w->hide();
        QVERIFY(Interfaz(w)->state().invisible);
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

    void nombre_fila_record_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("tiempo");
        QTest::addColumn<QString>("fila");
        QTest::newRow("default entry") << "16" << "Anónimo" << "00h 01m 05s 42" << "16 cartas, Anónimo, 00h 01m 05s 42";
        QTest::newRow("empty entry") << "4" << " < Vacío >" << "00h 00m 00s 00" << "4 cartas, Vacío, 00h 00m 00s 00";
        QTest::newRow("entry without a record") << "6" << "< Vacío >" << "< Vacío >" << "6 cartas, Vacío";
        QTest::newRow("name with commas") << "50" << "Ana, Luis" << "01h 00m 00s 00" << "50 cartas, Ana, Luis, 01h 00m 00s 00";
        QTest::newRow("only one bracket kept") << "8" << "<Ana" << "00h 00m 09s 99" << "8 cartas, <Ana, 00h 00m 09s 99";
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
        QTest::addColumn<int>("foto");
        QTest::addColumn<bool>("emparejada");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("back") << 0 << false << "" << "Carta 7, boca abajo";
        QTest::newRow("face up") << 12 << false << "faro en un puerto" << "Carta 7, descubierta: faro en un puerto";
        QTest::newRow("matched") << 12 << true << "faro en un puerto" << "Carta 7, emparejada: faro en un puerto";
        QTest::newRow("no description") << 12 << false << "" << "Carta 7, descubierta: foto 12";
    }

    void nombre_carta()
    {
        QFETCH(int, foto);
        QFETCH(bool, emparejada);
        QFETCH(QString, descripcion);
        QFETCH(QString, nombre);
        QCOMPARE(NombreCarta(7, int16_t(foto), emparejada, descripcion), nombre);
    }
};

QTEST_MAIN(TstAccesible)
#include "tst_accesible.moc"
