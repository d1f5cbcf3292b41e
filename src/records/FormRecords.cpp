// The hall-of-fame window: its controls, its pages, the keys that move
// over them and the name box of a new record.
#include "records/FormRecords.h"

#include "platform/interfaz_accesible.h"
#include "records/tiempo_hablado.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr float Ancho = 3465;
constexpr float SeparacionFilas = 200;
constexpr float MargenInferior = 300;
constexpr float ArribaPrimeraFila = 120 + SeparacionFilas;
constexpr float AltoFila = 255;
// The warning line, under the rows and left of the arrows, and what it
// leaves below its last line.
constexpr RectTwips LineaAviso{120, 0, 3000, AltoFila};
constexpr float MargenAviso = 30;

// The screen the window opens on: its owner's.
const QScreen* PantallaDe(const QWidget* w)
{
    const QWidget* dueno = w->parentWidget() ? w->parentWidget() : w;
    return dueno->screen() ? dueno->screen() : QGuiApplication::primaryScreen();
}

// Keeps out of the name box whatever the file could not give back as typed,
// whether typed, pasted or composed.
class ValidadorNombre : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        demasiadoLargo = texto.size() > LargoMaximoNombre;
        return NombreGuardable(texto) ? Acceptable : Invalid;
    }
    // Whether the last text refused was refused for its length.
    mutable bool demasiadoLargo = false;
};

Etiqueta* NuevaColumna(QWidget* padre, RectTwips r, const QString& texto, Qt::Alignment alineacion,
                       const QCursor& mano)
{
    auto* lb = new Etiqueta(padre);
    lb->Move(r.Left, r.Top, r.Width, r.Height);
    lb->setCaption(texto);
    lb->setFont(FuenteEtiqueta(8.25f));
    lb->setForeColor(AzulClaro);
    lb->setAlignment(alineacion);
    lb->setCursor(mano);
    lb->hide();
    return lb;
}

// A new row element: a copy of the column's template, placed under the
// element above it so that earlier rows lie above later ones.
Etiqueta* CopiarColumna(const Etiqueta* plantilla, Etiqueta* anterior, QWidget* padre)
{
    auto* lb = new Etiqueta(padre);
    lb->Move(plantilla->Left(), plantilla->Top(), plantilla->Width(), plantilla->Height());
    lb->setFont(plantilla->font());
    lb->setForeColor(plantilla->ForeColor());
    lb->setAlignment(plantilla->Alignment());
    lb->setCursor(plantilla->cursor());
    lb->Elidir = plantilla->Elidir;
    lb->hide();
    lb->stackUnder(anterior);
    return lb;
}

} // namespace

FormRecords::FormRecords(QWidget* padre, EnlaceSalon enlace)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint)
    , enlace(std::move(enlace))
{
    setWindowTitle(QStringLiteral("Salón de la fama"));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::black);
    setPalette(paleta);
    setAutoFillBackground(true);
    setModal(true);
    setHeight(1500);
    anillo = new AnilloFoco(this);
}

void FormRecords::Mostrar()
{
    Form_Load();
    Situar(true);
    exec();
    Descargar();
}

// Centred in the part of the screen no panel covers, or left where it is,
// and never past its edges, so the title, the close icon and the arrows
// stay in reach.
void FormRecords::Situar(bool centrar)
{
    const QScreen* pantalla = PantallaDe(this);
    if (!pantalla)
        return;
    const QRect libre = pantalla->availableGeometry();
    QPoint esquina = centrar ? libre.center() - rect().center() : pos();
    esquina.setX(std::clamp(esquina.x(), libre.left(), std::max(libre.left(), libre.right() + 1 - width())));
    esquina.setY(std::clamp(esquina.y(), libre.top(), std::max(libre.top(), libre.bottom() + 1 - height())));
    if (esquina != pos())
        move(esquina);
}

void FormRecords::CrearControles()
{
    // Each control comes on top of those made before it, from the title
    // strip at the bottom of the stack up to the name box.
    const QCursor& mano = enlace.mano;

    LBTit = new Etiqueta(this);
    LBTit->Move(0, 20, 3495, 255);
    LBTit->setCaption(QStringLiteral("Salón de la fama "));
    LBTit->setAlignment(Qt::AlignHCenter);
    LBTit->setForeColor(0x00FF5050);
    LBTit->setBackColor(0x00E0E0E0);
    // The window's name says it already; a reader would say it twice.
    LBTit->OcultoAlLector = true;

    ImCerrar = new Imagen(this);
    ImCerrar->Move(3200, 20, 255, 255);
    ImCerrar->setPicture(CargarDibujo(QStringLiteral(":/iconos/cerrar.tir")));
    ImCerrar->Stretch = true;
    ImCerrar->setToolTip(QStringLiteral("Cerrar"));
    ImCerrar->setCursor(mano);
    connect(ImCerrar, &Imagen::Click, this, &FormRecords::ImCerrar_Click);

    LBNum = {NuevaColumna(this, {120, 120, 375, 255}, QStringLiteral("100"), Qt::AlignLeft, mano)};
    LBNom = {NuevaColumna(this, {480, 120, 1575, 255}, QStringLiteral(" < Vacío >"), Qt::AlignHCenter, mano)};
    // Names have no length limit; a long one shows its beginning.
    LBNom[0]->Elidir = true;
    LBTie = {NuevaColumna(this, {1920, 120, 1335, 255}, QStringLiteral("00h 00m 00s 00"), Qt::AlignRight, mano)};

    ShapeFondo = new Contorno(this);
    ShapeFondo->Move(0, 0, Ancho, 75);
    ShapeFondo->setBorderColor(0x00404040);

    ImFlechas.resize(2);
    const std::pair<const char*, const char*> flechas[] = {{":/iconos/flecha_izquierda.tir", "Anteriores"},
                                                           {":/iconos/flecha_derecha.tir", "Siguientes"}};
    for (int i : {0, 1}) {
        ImFlechas[i] = new Imagen(this);
        ImFlechas[i]->Move(3240, 1200, 120, 240);
        ImFlechas[i]->setPicture(CargarDibujo(QString::fromLatin1(flechas[i].first)));
        ImFlechas[i]->setToolTip(QString::fromUtf8(flechas[i].second));
        ImFlechas[i]->setCursor(mano);
        // A table too tall for two pages is leafed through with quick
        // clicks; each one turns a page, as each press counts on the count
        // arrows.
        ImFlechas[i]->CadaPulsacionCuenta = true;
        connect(ImFlechas[i], &Imagen::Click, this, [this, i] { ImFlechas_Click(static_cast<int16_t>(i)); });
        ImFlechas[i]->setFocusPolicy(Qt::TabFocus);
    }
    ImCerrar->setFocusPolicy(Qt::TabFocus);
    ImFlechas[0]->hide();

    LBAviso = new Etiqueta(this);
    LBAviso->Move(LineaAviso.Left, 1200, LineaAviso.Width, LineaAviso.Height);
    LBAviso->setCaption(QStringLiteral("No se pudo guardar el récord"));
    LBAviso->setFont(FuenteEtiqueta(8.25f));
    LBAviso->setForeColor(RojoClaro);
    // A warning cut short would hide what it says (the name's limit is at
    // its end): it takes a second line, and the window grows to hold it.
    LBAviso->Ajustar = true;
    LBAviso->hide();

    TB = new CajaTexto(this);
    TB->Move(600, 1200, 1575, 285);
    TB->setText(Anonimo);
    TB->setFont(FuenteEtiqueta(8.25f));
    TB->setFrame(false);
    // The name sits on its row's line, as the count and the time beside it
    // do: labels draw from their top edge, and QLineEdit would centre the
    // text in its taller box, with a pixel of its own above it.
    TB->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TB->setTextMargins(0, -1, 0, 0);
    QPalette p = TB->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, ColorDesdeBGR(AzulClaro, p));
    TB->setPalette(p);
    TB->setValidator(new ValidadorNombre(TB));
    // The validator refuses a name past the limit, so that the box can say
    // why; QLineEdit's own limit would cut a paste silently.
    TB->setMaxLength(std::numeric_limits<int>::max());
    connect(TB, &QLineEdit::textChanged, this, [this](const QString& nombre) {
        if (avisoNombre)
            MostrarGuardado(!enlace.sinGuardar || !enlace.sinGuardar());
        if (vista.NombreAbierto() && pendienteListo)
            enlace.fama->Tecleado(TipoRecord{NombreDelRecord(nombre), NumRecord, TiempoRecord});
    });
    connect(TB, &QLineEdit::inputRejected, this, &FormRecords::NombreRechazado);
    // "Tu nombre", with "Anónimo" selected in it, asks for the player's
    // name in the fewest words: the record itself has just been heard as
    // the window's name, and the whole end has to stay short.
    TB->setAccessibleName(QStringLiteral("Tu nombre"));
    TB->KeyPress = [this](int& codigo) { TB_KeyPress(codigo); };
    TB->hide();
}

void FormRecords::Descargar()
{
    pendienteListo = false;
    vista = {};
    QuitarFilas();
    for (QWidget* w : std::initializer_list<QWidget*>{LBAviso, TB, ImFlechas.empty() ? nullptr : ImFlechas[0],
                                                      ImFlechas.empty() ? nullptr : ImFlechas[1], ShapeFondo,
                                                      LBTie.empty() ? nullptr : LBTie[0],
                                                      LBNom.empty() ? nullptr : LBNom[0],
                                                      LBNum.empty() ? nullptr : LBNum[0], ImCerrar, LBTit})
        delete w;
    TB = nullptr;
    ImFlechas.clear();
    ShapeFondo = nullptr;
    LBTie.clear();
    LBNom.clear();
    LBNum.clear();
    ImCerrar = nullptr;
    LBTit = nullptr;
    LBAviso = nullptr;
}

void FormRecords::QuitarFilas()
{
    for (auto i = Filas(); i >= 1; --i) {
        delete LBNum[i];
        delete LBNom[i];
        delete LBTie[i];
        LBNum.pop_back();
        LBNom.pop_back();
        LBTie.pop_back();
    }
}

void FormRecords::Form_Load()
{
    Descargar();
    CrearControles();
    RecordDescartado = false;
    // Named by its caption unless a record is told in its name.
    setAccessibleName(QString());
    setHeight(1500);
    const std::vector<TipoRecord>& Records = enlace.fama->Records;
    vista = VistaSalon(static_cast<int>(Records.size()), FilasQueCaben(), EsRecord,
                       EsRecord ? IndiceRecord(Records, NumRecord) : -1);
    MostrarPagina();
    if (enlace.sinGuardar && enlace.sinGuardar()) {
        LBAviso->show();
        ColocarAviso();
    }
    if (!EsRecord) {
        // The keys start on the first row, which a screen reader reads.
        EnfocarFila(1);
        return;
    }
    if (!vista.NombreAbierto())
        return;
    const int16_t k = FilaRecord();
    TB->Move(LBNom[k]->Left(), LBNum[k]->Top(), TB->Width(), TB->Height());
    TB->show();
    ColocarAviso();
    {
        // Selected without telling screen readers: the change would reach
        // them before the box's focus, and a reader says a selection as it
        // changes and again with the box it focuses ("Anónimo selected"
        // twice). Read with the focus, it is said once.
        std::optional<QSignalBlocker> callar;
        for (QObject* o : TB->children())
            if (o->inherits("QWidgetLineControl"))
                callar.emplace(o);
        TB->setSelection(0, static_cast<int>(TB->text().size()));
    }
    TB->update();
    TB->setFocus();
    // A screen reader says the window's name as it opens, first, and cuts
    // whatever speech was still queued for the game: so the name tells the
    // record, and the box read after it, "Anónimo" selected, what to do.
    setAccessibleName(QStringLiteral("Récord en ") + RelojHablado(TiempoRecord));
    if (!AvisoPrevio.isEmpty())
        PrepararAnuncio(TB, AvisoPrevio);
    AvisoPrevio.clear();
    // From the moment the box shows, the record is kept in a pending file
    // of its own, so that however the game ends it reaches the hall of fame
    // with the name typed so far. A name stored or dropped before then
    // leaves nothing to keep.
    QTimer::singleShot(0, TB, [this] {
        if (!vista.NombreAbierto())
            return;
        pendienteListo = true;
        enlace.fama->Tecleado(TipoRecord{NombreDelRecord(TB->text()), NumRecord, TiempoRecord});
    });
}

// A page taller than the screen would hide its rows, its arrow and the close
// icon: the rows one page may hold on this screen.
int FormRecords::FilasQueCaben() const
{
    const QScreen* pantalla = PantallaDe(this);
    const float altoPantalla =
        pantalla ? static_cast<float>(pantalla->availableGeometry().height()) * TwipsPorPixel : 1e9f;
    return static_cast<int>((altoPantalla - ArribaPrimeraFila - AltoFila - MargenInferior) / SeparacionFilas) + 1;
}

void FormRecords::MostrarPagina()
{
    MostrarRecords(static_cast<int16_t>(vista.Primera()), static_cast<int16_t>(vista.Cuantas() - 1));
    if (const int porPagina = vista.FilasPorPagina(); porPagina > 0) {
        // Every page as tall as a full one, so the arrows stay where they were.
        setHeight(ArribaPrimeraFila + SeparacionFilas * static_cast<float>(porPagina - 1) + AltoFila +
                  MargenInferior);
        for (Imagen* flecha : ImFlechas)
            flecha->setTop(alto - MargenInferior);
        // Between the first and the last page both arrows are needed.
        ImFlechas[0]->setLeft(vista.Pagina() < vista.Paginas() - 1 ? 3240 - 180 : 3240);
    }
    for (int i : {0, 1})
        ImFlechas[static_cast<size_t>(i)]->setVisible(vista.FlechaVisible(i));
}

// The warning line lies under the rows, level with the arrows, and under
// the name box and the focus ring around it when the box is on the last
// row: the warning of a name too long shows while the player types there.
// A warning on more than one line takes the window's height with it.
void FormRecords::ColocarAviso()
{
    float abajo = alto;
    if (LBAviso) {
        float arriba = alto - MargenInferior;
        if (TB && !TB->isHidden())
            arriba = std::max(arriba, TB->Top() + TB->Height() + static_cast<float>(AnilloGrosor) * TwipsPorPixel);
        const float lineas = static_cast<float>(LBAviso->AltoDelTexto(APixeles(LineaAviso).width())) * TwipsPorPixel;
        LBAviso->Move(LineaAviso.Left, arriba, LineaAviso.Width, lineas);
        if (!LBAviso->isHidden())
            abajo = std::max(abajo, arriba + lineas + MargenAviso);
    }
    altoVentana = abajo;
    setFixedSize(APixeles({0, 0, Ancho, altoVentana}).size());
    Form_Resize();
    if (isVisible())
        Situar(false);
}

void FormRecords::MostrarRecords(int16_t d, int16_t n)
{
    const std::vector<TipoRecord>& Records = enlace.fama->Records;
    const int filas = std::min<int>(n + 1, static_cast<int>(Records.size()) - d);
    for (int16_t i = 0; i <= n && d + i < static_cast<int>(Records.size()); ++i) {
        const TipoRecord& r = Records[d + i];
        const int16_t k = i + 1;
        LBNum.push_back(CopiarColumna(LBNum[0], LBNum[i], this));
        LBNom.push_back(CopiarColumna(LBNom[0], LBNom[i], this));
        LBTie.push_back(CopiarColumna(LBTie[0], LBTie[i], this));
        const float arriba = LBNum[i]->Top() + SeparacionFilas;
        for (Etiqueta* lb : {LBNum[k], LBNom[k], LBTie[k]})
            lb->setTop(arriba);
        LBNum[k]->setCaption(QString::number(r.NumFichas));
        LBNom[k]->setCaption(r.Nombre);
        LBTie[k]->setCaption(r.Tiempo);
        for (Etiqueta* lb : {LBNum[k], LBNom[k], LBTie[k]}) {
            connect(lb, &Etiqueta::DblClick, this, [this, k] { Fila_DblClick(k); });
            lb->show();
        }
        // To a screen reader or a switch, each row is one button that reads
        // the whole entry and does what its double click does.
        LBNum[k]->NombreAccesible = [this, k] {
            return NombreFilaRecord(LBNum[k]->Caption(), LBNom[k]->Caption(), LBTie[k]->Caption());
        };
        LBNum[k]->AccionAccesible = Accion::DobleClick;
        // Where the row lies, after the entry; the page with the first row,
        // unless the page cannot change, as while a record is shown.
        LBNum[k]->Descripcion = k == 1 && !vista.EsRecord() ? QStringLiteral("fila 1 de %1, página %2 de %3")
                                             .arg(filas)
                                             .arg(vista.Pagina() + 1)
                                             .arg(vista.Paginas())
                                       : QStringLiteral("fila %1 de %2").arg(k).arg(filas);
        // The row is read once, by its first cell.
        LBNom[k]->OcultoAlLector = true;
        LBTie[k]->OcultoAlLector = true;
        LBNum[k]->setFocusPolicy(Qt::TabFocus);
    }
    const Etiqueta* ultima = LBNum.back();
    setHeight(ultima->Top() + ultima->Height() + MargenInferior);
    for (Imagen* flecha : ImFlechas)
        flecha->setTop(alto - MargenInferior);
}

void FormRecords::ImFlechas_Click(int16_t index)
{
    if (!vista.FlechaVisible(index))
        return;
    // The focus leaves the rows before they go, and lands on the new
    // page's first row once it is there.
    const bool enFilas = FilaEnFoco() != 0 || focusWidget() == ImFlechas[static_cast<size_t>(index)];
    if (enFilas)
        ImCerrar->setFocus(Qt::OtherFocusReason);
    QuitarFilas();
    vista.Pasar(index);
    MostrarPagina();
    if (enFilas)
        EnfocarFila(1);
}

int16_t FormRecords::FilaEnFoco() const
{
    const QWidget* w = focusWidget();
    for (int16_t k = 1; k <= Filas(); ++k)
        if (LBNum[k] == w)
            return k;
    return 0;
}

void FormRecords::EnfocarFila(int16_t k)
{
    if (k >= 1 && k <= Filas())
        LBNum[k]->setFocus(Qt::OtherFocusReason);
}

bool FormRecords::focusNextPrevChild(bool next)
{
    if (!ImCerrar)
        return QDialog::focusNextPrevChild(next);
    // The rows are one stop (or the name box while it shows), then the
    // page arrows, then the close icon.
    QWidget* filas = vista.NombreAbierto() ? static_cast<QWidget*>(TB)
                     : FilaEnFoco() != 0    ? LBNum[FilaEnFoco()]
                     : Filas() > 0          ? LBNum[1]
                                            : nullptr;
    std::vector<QWidget*> orden;
    if (filas)
        orden.push_back(filas);
    orden.insert(orden.end(), {ImFlechas[0], ImFlechas[1], ImCerrar});
    const int n = static_cast<int>(orden.size());
    QWidget* actual = focusWidget();
    int k = next ? -1 : n;
    for (int j = 0; j < n; ++j)
        if (orden[j] == actual || (j == 0 && FilaEnFoco() != 0))
            k = j;
    for (int paso = 1; paso <= n; ++paso) {
        QWidget* w = orden[static_cast<size_t>(((k + (next ? paso : -paso)) % n + n) % n)];
        if (w->isVisible()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void FormRecords::ImCerrar_Click()
{
    // A name is confirmed with Enter or dropped with Escape, not left open.
    if (vista.NombreAbierto())
        return;
    close();
}

void FormRecords::Fila_DblClick(int16_t fila)
{
    if (vista.NombreAbierto() || fila < 1 || fila > Filas())
        return;
    const auto i = static_cast<size_t>(vista.IndiceDeFila(fila));
    const std::vector<TipoRecord>& Records = enlace.fama->Records;
    if (i >= Records.size() || !CuentaElegible(Records[i].NumFichas, enlace.numFotos))
        return;
    enlace.elegirNumero(Records[i].NumFichas);
    close();
}

void FormRecords::TB_KeyPress(int& codigo)
{
    // Once the name is stored the box takes no more keys, though it may
    // still have the keyboard.
    if (!vista.NombreAbierto()) {
        codigo = 0;
        return;
    }
    if (codigo == 27) {
        codigo = 0;
        enlace.fama->Tecleado(std::nullopt);
        vista.DescartarNombre();
        RecordDescartado = true;
        close();
        return;
    }
    if (codigo != 13 || TB->text().isEmpty())
        return;
    codigo = 0;
    vista.GuardarNombre();
    const TipoRecord record{TB->text(), NumRecord, TiempoRecord};
    const int16_t fila = FilaRecord();
    LBNom[fila]->setCaption(record.Nombre);
    LBTie[fila]->setCaption(record.Tiempo);
    for (Etiqueta* lb : {LBNum[fila], LBNom[fila], LBTie[fila]})
        lb->setForeColor(Blanco);
    LBNum[fila]->AvisarNombre();
    TB->setReadOnly(true);
    // The keys move on to the row just stored.
    EnfocarFila(fila);
    TB->hide();
    enlace.fama->AnotarRecord(record);
    // Saved at once: a crash or a power cut later must not cost the record.
    // A save that fails says so here, and the record waits for the next.
    // The pending file goes only after the save has the record.
    enlace.guardar();
    enlace.fama->Tecleado(std::nullopt);
}

void FormRecords::MostrarGuardado(bool bien)
{
    avisoNombre = false;
    if (!LBAviso)
        return;
    LBAviso->setCaption(QStringLiteral("No se pudo guardar el récord"));
    LBAviso->setVisible(!bien);
    ColocarAviso();
}

void FormRecords::NombreRechazado()
{
    // A character the file cannot hold is kept out silently, as it always
    // was; a name that would pass the limit is told, to the eye, the ear
    // and the screen reader.
    const auto* validador = TB ? dynamic_cast<const ValidadorNombre*>(TB->validator()) : nullptr;
    if (!validador || !vista.NombreAbierto() || !validador->demasiadoLargo)
        return;
    QApplication::beep();
    const QString aviso = QStringLiteral("El nombre no puede tener más de %1 letras").arg(LargoMaximoNombre);
    if (LBAviso) {
        LBAviso->setCaption(aviso);
        LBAviso->show();
        avisoNombre = true;
        ColocarAviso();
    }
    Anunciar(TB, aviso);
}

bool FormRecords::ConfirmarNombreAbierto()
{
    if (!TB || !vista.NombreAbierto())
        return false;
    if (TB->text().isEmpty())
        TB->setText(Anonimo);
    int enter = 13;
    TB_KeyPress(enter);
    return true;
}

void FormRecords::Form_Resize()
{
    if (ShapeFondo)
        ShapeFondo->Move(0, 0, static_cast<float>(width()) * TwipsPorPixel, altoVentana);
}

void FormRecords::setHeight(float twips)
{
    alto = twips;
    ColocarAviso();
}

void FormRecords::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void FormRecords::closeEvent(QCloseEvent* e)
{
    // The window manager's close does what the close icon does: nothing
    // while a name waits for Enter or Escape.
    if (vista.NombreAbierto()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void FormRecords::keyPressEvent(QKeyEvent* e)
{
    const int16_t fila = FilaEnFoco();
    switch (e->key()) {
    case Qt::Key_Escape:
        // While the name box shows, it alone decides what Escape does.
        if (!vista.NombreAbierto())
            close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (e->isAutoRepeat())
            return;
        if (fila != 0)
            Fila_DblClick(fila);
        else if (auto* im = qobject_cast<Imagen*>(focusWidget()); im && im->isVisible())
            im->PulsarConTeclado(e->modifiers());
        return;
    case Qt::Key_Up:
        if (fila > 1)
            EnfocarFila(fila - 1);
        else if (fila == 1)
            Anunciar(focusWidget(), QStringLiteral("Primera fila"));
        return;
    case Qt::Key_Down:
        if (fila != 0 && fila < Filas())
            EnfocarFila(fila + 1);
        else if (fila != 0)
            Anunciar(focusWidget(), QStringLiteral("Última fila"));
        return;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool inicio = e->key() == Qt::Key_Home;
        const int16_t destino = inicio ? 1 : Filas();
        // Already there, the key says so, as Up and Down do at the edges.
        if (fila == destino)
            Anunciar(focusWidget(), inicio ? QStringLiteral("Primera fila") : QStringLiteral("Última fila"));
        else if (fila != 0)
            EnfocarFila(destino);
        return;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int16_t flecha = e->key() == Qt::Key_PageDown ? 1 : 0;
        if (vista.NombreAbierto())
            return;
        // The record's page is the only one on view.
        if (vista.EsRecord()) {
            Anunciar(focusWidget() ? focusWidget() : this, QStringLiteral("Sin más páginas"));
            return;
        }
        if (vista.FlechaVisible(flecha)) {
            // The keys land on the new page's first row, wherever they were.
            EnfocarFila(1);
            ImFlechas_Click(flecha);
        } else {
            Anunciar(focusWidget() ? focusWidget() : this, flecha == 1 ? QStringLiteral("Última página") : QStringLiteral("Primera página"));
        }
        return;
    }
    default:
        e->ignore();
    }
}
