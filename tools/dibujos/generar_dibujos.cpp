// Draws the game's own pictures: the card back, the window's icons, the hand
// pointer, the application icon and the about card, each window picture also
// at twice the pixels (name@2x.png).
//
// Usage: generar_dibujos DIRECTORY
//
// Everything comes from code and fixed numbers (no randomness, no date), so
// running it again writes exactly the same files.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSet>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

const QColor kAzulOscuro(24, 38, 128);
const QColor kAzulIcono(70, 110, 255);

// ---------------------------------------------------------------------------
// The lizard
//
// The figure comes from the classic hexagonal tiling with 120° turns: the
// sides V0V1, V2V3 and V4V5 of the hexagon are bent, and each is copied,
// turned 120° about its even vertex, onto the neighbouring side. What bulges
// out of one side goes into the other, which is why the pieces fit without
// gaps when copies are turned about V0, V2 and V4.
//
// The free curves are given in the side's own frame: t runs from one vertex
// to the next (0..1) and n is the distance out of the hexagon, both in units
// of the side. Head, legs and tail are shared out with them.

struct PuntoLado {
    double t;
    double n;
};

// From vertex V0 to V1: the neck (going in) and the left front leg.
const std::vector<PuntoLado> kCurvaCuelloPata = {
    {0.00, 0.00},  {0.03, -0.12}, {0.12, -0.26}, {0.26, -0.30}, {0.38, -0.22},
    {0.44, -0.08}, {0.48, 0.06},  {0.47, 0.22},  {0.42, 0.34},  {0.44, 0.42},
    {0.52, 0.40},  {0.56, 0.47},  {0.62, 0.40},  {0.68, 0.42},  {0.66, 0.32},
    {0.62, 0.20},  {0.66, 0.07},  {0.76, 0.01},  {1.00, 0.00},
};

// From V2 to V3: the left hind leg and the tail.
const std::vector<PuntoLado> kCurvaPataCola = {
    {0.00, 0.00},  {0.10, 0.04},  {0.14, 0.16},  {0.10, 0.30},  {0.14, 0.39},
    {0.21, 0.35},  {0.25, 0.42},  {0.30, 0.34},  {0.36, 0.36},  {0.33, 0.24},
    {0.32, 0.10},  {0.42, 0.03},  {0.58, 0.10},  {0.72, 0.26},  {0.80, 0.44},
    {0.86, 0.50},  {0.88, 0.36},  {0.90, 0.16},  {1.00, 0.00},
};

// From V4 to V5: the hollow of a hind leg (its turned copy is the right
// hind leg) and the right front leg.
const std::vector<PuntoLado> kCurvaCinturaPata = {
    {0.00, 0.00},  {0.07, -0.05}, {0.11, -0.17}, {0.09, -0.30}, {0.12, -0.40},
    {0.18, -0.35}, {0.22, -0.42}, {0.27, -0.34}, {0.33, -0.36}, {0.30, -0.24},
    {0.29, -0.12}, {0.36, -0.03}, {0.46, 0.02},  {0.52, 0.10},  {0.52, 0.22},
    {0.48, 0.33},  {0.52, 0.41},  {0.58, 0.36},  {0.63, 0.43},  {0.68, 0.35},
    {0.74, 0.37},  {0.71, 0.25},  {0.68, 0.12},  {0.76, 0.02},  {1.00, 0.00},
};

QPointF catmullRom(const QPointF &p0, const QPointF &p1, const QPointF &p2,
                   const QPointF &p3, double u)
{
    const double u2 = u * u;
    const double u3 = u2 * u;
    return 0.5 * ((2.0 * p1) + (-p0 + p2) * u + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * u2
                  + (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * u3);
}

// Maps the control points to the plane and joins them with a sampled smooth
// curve; a fine polyline is turned and reversed with no further sums.
std::vector<QPointF> curvaDeLado(const QPointF &desde, const QPointF &hasta,
                                 const std::vector<PuntoLado> &control)
{
    const QPointF d = hasta - desde;
    // With y pointing down the walk V0 V1 ... runs anticlockwise on screen,
    // and the outside of the hexagon lies to the left of the way.
    const QPointF fuera(-d.y(), d.x());
    std::vector<QPointF> p;
    for (const auto &c : control)
        p.push_back(desde + c.t * d + c.n * fuera);

    std::vector<QPointF> r;
    constexpr int kPasos = 12;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const QPointF &a = p[i == 0 ? 0 : i - 1];
        const QPointF &b = p[i];
        const QPointF &c = p[i + 1];
        const QPointF &e = p[i + 2 < p.size() ? i + 2 : i + 1];
        for (int k = 0; k < kPasos; ++k)
            r.push_back(catmullRom(a, b, c, e, double(k) / kPasos));
    }
    r.push_back(p.back());
    return r;
}

std::vector<QPointF> girar(const std::vector<QPointF> &puntos, const QPointF &centro,
                           double grados)
{
    QTransform t;
    t.translate(centro.x(), centro.y());
    t.rotate(grados);
    t.translate(-centro.x(), -centro.y());
    std::vector<QPointF> r;
    for (const auto &p : puntos)
        r.push_back(t.map(p));
    return r;
}

double anguloDe(const QPointF &v)
{
    return std::atan2(v.y(), v.x()) * 180.0 / kPi;
}

// The angle (±120°) that, turning about `centro`, takes `de` to `a`.
double giroEntre(const QPointF &centro, const QPointF &de, const QPointF &a)
{
    double g = anguloDe(a - centro) - anguloDe(de - centro);
    while (g > 180.0)
        g -= 360.0;
    while (g < -180.0)
        g += 360.0;
    return g;
}

struct Lagarto {
    QPolygonF contorno;
    std::array<QPointF, 6> vertices;
    std::array<double, 3> giros;  // about V0, V2 and V4
    QPointF ojoIzquierdo;
    QPointF ojoDerecho;
    double radio;
};

// A lizard of radius 1 centred on the origin (hexagon with V0 at the top).
Lagarto construirLagarto()
{
    Lagarto l;
    l.radio = 1.0;
    for (int k = 0; k < 6; ++k) {
        const double a = (90.0 + 60.0 * k) * kPi / 180.0;
        // y points down, as in QPainter: V0 is at the top.
        l.vertices[k] = QPointF(std::cos(a), -std::sin(a));
    }
    const auto &v = l.vertices;

    const auto f0 = curvaDeLado(v[0], v[1], kCurvaCuelloPata);
    const auto f2 = curvaDeLado(v[2], v[3], kCurvaPataCola);
    const auto f4 = curvaDeLado(v[4], v[5], kCurvaCinturaPata);

    l.giros[0] = giroEntre(v[0], v[1], v[5]);
    l.giros[1] = giroEntre(v[2], v[3], v[1]);
    l.giros[2] = giroEntre(v[4], v[5], v[3]);

    auto g0 = girar(f0, v[0], l.giros[0]);  // V0 -> V5
    auto g2 = girar(f2, v[2], l.giros[1]);  // V2 -> V1
    auto g4 = girar(f4, v[4], l.giros[2]);  // V4 -> V3

    auto anadir = [&l](const std::vector<QPointF> &tramo, bool alReves) {
        if (alReves) {
            for (auto it = tramo.rbegin(); it != tramo.rend(); ++it)
                l.contorno << *it;
        } else {
            for (const auto &p : tramo)
                l.contorno << p;
        }
        l.contorno.removeLast();  // the last point opens the next stretch
    };
    // The walk follows V0 V1 V2 V3 V4 V5; the copied sides run backwards.
    anadir(f0, false);
    anadir(g2, true);
    anadir(f2, false);
    anadir(g4, true);
    anadir(f4, false);
    anadir(g0, true);
    l.contorno << l.contorno.first();

    // The head is the bulge that the copy of the first curve leaves beside
    // V0, on the side V5V0; the eyes go across it, a little behind the
    // snout.
    l.ojoIzquierdo = QPointF(0.15, -0.975);
    l.ojoDerecho = QPointF(0.34, -0.975);
    return l;
}

void dibujarCuerpo(QPainter &p, const Lagarto &l, const QTransform &t, const QColor &relleno,
                   const QColor &borde, double grosor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (grosor > 0.0) {
        QPen pluma(borde, grosor);
        pluma.setJoinStyle(Qt::RoundJoin);
        p.setPen(pluma);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(relleno);
    p.drawPolygon(t.map(l.contorno));
    p.restore();
}

void dibujarOjos(QPainter &p, const Lagarto &l, const QTransform &t, const QColor &borde,
                 double grosor, double radio)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto &o : {l.ojoIzquierdo, l.ojoDerecho}) {
        const QPointF c = t.map(o);
        p.setPen(QPen(borde, grosor));
        p.setBrush(Qt::white);
        p.drawEllipse(c, radio, radio);
        p.setPen(Qt::NoPen);
        p.setBrush(borde);
        p.drawEllipse(c, radio * 0.5, radio * 0.5);
    }
    p.restore();
}

// ---------------------------------------------------------------------------
// foto00.jpg: the card back

QImage dorsoDeCarta()
{
    constexpr int kEscala = 4;  // painted at 4x and scaled down smoothly
    constexpr int kAncho = 240 * kEscala;
    constexpr int kAlto = 170 * kEscala;
    constexpr double kRadio = 38.0 * kEscala;

    QImage grande(kAncho, kAlto, QImage::Format_RGB32);
    grande.fill(Qt::black);
    QPainter p(&grande);

    const Lagarto l = construirLagarto();
    QTransform base;
    base.translate(kAncho * 0.47, kAlto * 0.52);
    base.rotate(-12.0);
    base.scale(kRadio, kRadio);

    // Three orientations (one per 120° turn); neighbouring pieces never
    // share one, so one set of colours per orientation is enough.
    const std::array<std::array<QColor, 2>, 3> colores = {{
        {QColor(230, 50, 40), QColor(250, 150, 30)},
        {QColor(60, 175, 60), QColor(250, 215, 40)},
        {QColor(40, 110, 220), QColor(170, 70, 200)},
    }};

    // Breadth-first over the turns about V0, V2 and V4 of each piece: this
    // yields every piece of the plane that touches the card.
    std::deque<QTransform> pendientes = {QTransform()};
    QSet<QPair<int, int>> vistos;
    const QRectF zona(-3 * kRadio, -3 * kRadio, kAncho + 6 * kRadio, kAlto + 6 * kRadio);
    struct Pieza {
        QTransform t;
        int orientacion;
        int tono;
    };
    std::vector<Pieza> piezas;
    while (!pendientes.empty()) {
        const QTransform local = pendientes.front();
        pendientes.pop_front();
        const QTransform t = local * base;
        const QPointF centro = t.map(QPointF(0, 0));
        const QPair<int, int> clave(qRound(centro.x()), qRound(centro.y()));
        if (vistos.contains(clave) || !zona.contains(centro))
            continue;
        vistos.insert(clave);

        const QPointF arriba = local.map(QPointF(0, -1)) - local.map(QPointF(0, 0));
        int orientacion = qRound((anguloDe(arriba) + 90.0) / 120.0);
        orientacion = ((orientacion % 3) + 3) % 3;
        // Pieces of the same orientation alternate two shades so that the
        // tiling does not look three-coloured.
        const int tono = (qRound(centro.x() / (kRadio * 1.5)) + qRound(centro.y() / (kRadio * 1.3)))
            & 1;
        piezas.push_back({t, orientacion, tono});

        for (int k = 0; k < 3; ++k) {
            const QPointF c = l.vertices[2 * k];
            QTransform giro;
            giro.translate(c.x(), c.y());
            giro.rotate(l.giros[k]);
            giro.translate(-c.x(), -c.y());
            pendientes.push_back(giro * local);
        }
    }
    // The eyes go in a second pass so that no neighbour covers them.
    for (const auto &pieza : piezas)
        dibujarCuerpo(p, l, pieza.t, colores[pieza.orientacion][pieza.tono], Qt::black,
                      1.7 * kEscala);
    for (const auto &pieza : piezas)
        dibujarOjos(p, l, pieza.t, Qt::black, 0.9 * kEscala, 0.065 * kRadio);
    p.end();

    return grande.scaled(240, 170, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A picture drawn pixel by pixel: one string a row, '#' in `tinta`, 'o' in
// `luz`, anything else transparent.
QImage DesdeMapa(const char *const *filas, int lado, QRgb tinta, QRgb luz)
{
    QImage img(lado, lado, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            if (filas[y][x] == '#')
                img.setPixel(x, y, tinta);
            else if (filas[y][x] == 'o')
                img.setPixel(x, y, luz);
        }
    return img;
}

// ---------------------------------------------------------------------------
// The application icon: the same lizard, dark blue on transparent

// At 16 pixels the smoothed outline melts into a blob, so that size is
// drawn by hand: the lizard from above, running, head up, legs splayed one
// forward and one back on each side, the tail swinging. '#' is the body,
// 'o' the eyes, '.' transparent.
QImage iconoAplicacion16()
{
    static const char *const kDibujo[16] = {
        ".......##.......",
        "......o##o......",
        "..#...####......",
        "..##...##.......",
        "...##.####......",
        "....########....",
        "......####.##...",
        "......####..##..",
        "......####......",
        "......####...##.",
        "......####..##..",
        "....########....",
        "...##..###......",
        "..##....##......",
        ".........##.....",
        "..........###...",
    };
    return DesdeMapa(kDibujo, 16, kAzulOscuro.rgba(), qRgba(150, 180, 255, 255));
}

QImage iconoAplicacion(int lado)
{
    if (lado == 16)
        return iconoAplicacion16();
    constexpr int kEscala = 4;
    const int grande = lado * kEscala;
    QImage img(grande, grande, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const Lagarto l = construirLagarto();
    const QRectF caja = l.contorno.boundingRect();
    const double margen = lado <= 16 ? 0.0 : grande * 0.03;
    const double escala = (grande - 2 * margen) / std::max(caja.width(), caja.height());
    QTransform t;
    t.translate(grande / 2.0, grande / 2.0);
    t.scale(escala, escala);
    t.translate(-caja.center().x(), -caja.center().y());
    const double grosor = lado <= 16 ? 0.0 : std::max(1.0, grande / 80.0);
    dibujarCuerpo(p, l, t, kAzulOscuro, QColor(10, 16, 70), grosor);
    if (lado >= 48)
        dibujarOjos(p, l, t, QColor(10, 16, 70), grosor * 0.7, escala * 0.06);
    p.end();
    return img.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------
// The bar's small icons: blue on black, no alpha channel

// The bar's pictures are drawn in logical pixels on a canvas `escala` times
// larger: 1 for the ordinary pictures, 2 for the @2x ones.
QImage lienzoNegro(int ancho, int alto, int escala)
{
    QImage img(ancho * escala, alto * escala, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// Light blue at the top to deep blue at the bottom: gives a few-pixel figure
// some body while it still reads as flat.
QBrush azulDegradado(double y0, double y1)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0.0, QColor(150, 180, 255));
    g.setColorAt(0.5, kAzulIcono);
    g.setColorAt(1.0, QColor(30, 60, 200));
    return g;
}

QImage iconoPoligono(int ancho, int alto, const QPolygonF &forma, int escala)
{
    QImage img = lienzoNegro(ancho, alto, escala);
    QPainter p(&img);
    p.scale(escala, escala);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF caja = forma.boundingRect();
    p.setBrush(azulDegradado(caja.top(), caja.bottom()));
    p.drawPolygon(forma);
    return img;
}

QImage iconoJugar(int escala)
{
    return iconoPoligono(16, 16, QPolygonF({{4.0, 2.0}, {13.5, 8.0}, {4.0, 14.0}}), escala);
}

QImage iconoPausar(int escala)
{
    QImage img = lienzoNegro(16, 16, escala);
    QPainter p(&img);
    p.scale(escala, escala);
    p.setPen(Qt::NoPen);
    p.setBrush(azulDegradado(2, 14));
    p.drawRect(QRectF(4, 2, 3, 12));
    p.drawRect(QRectF(9, 2, 3, 12));
    return img;
}

QImage iconoDetener(int escala)
{
    QImage img = lienzoNegro(16, 16, escala);
    QPainter p(&img);
    p.scale(escala, escala);
    p.setPen(Qt::NoPen);
    p.setBrush(azulDegradado(3, 13));
    p.drawRect(QRectF(3, 3, 10, 10));
    return img;
}

QImage iconoFlechaArriba(int escala)
{
    return iconoPoligono(16, 8, QPolygonF({{3.0, 7.0}, {8.0, 1.5}, {13.0, 7.0}}), escala);
}

QImage iconoFlechaAbajo(int escala)
{
    return iconoPoligono(16, 8, QPolygonF({{3.0, 1.0}, {13.0, 1.0}, {8.0, 6.5}}), escala);
}

QImage iconoFlechaIzquierda(int escala)
{
    return iconoPoligono(8, 16, QPolygonF({{7.0, 3.0}, {7.0, 13.0}, {1.5, 8.0}}), escala);
}

QImage iconoFlechaDerecha(int escala)
{
    return iconoPoligono(8, 16, QPolygonF({{1.0, 3.0}, {1.0, 13.0}, {6.5, 8.0}}), escala);
}

// The maker's emblem: a dome on three legs.
void dibujarEmblema(QPainter &p, const QRectF &caja, const QBrush &color)
{
    const double w = caja.width();
    const double h = caja.height();
    const double x = caja.left();
    const double y = caja.top();
    QPainterPath cupula;
    cupula.moveTo(x + 0.08 * w, y + 0.56 * h);
    cupula.arcTo(QRectF(x + 0.08 * w, y + 0.06 * h, 0.84 * w, 1.0 * h), 180.0, -180.0);
    cupula.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(cupula);
    const double grueso = std::max(1.0, 0.13 * w);
    const double alto = 0.40 * h;
    const double arranque = y + 0.56 * h;
    for (double cx : {0.18, 0.5, 0.82}) {
        const double izq = x + cx * w - grueso / 2.0;
        p.drawRect(QRectF(izq, arranque, grueso, alto));
    }
}

QImage iconoAcercaDe(int escala)
{
    QImage img = lienzoNegro(16, 16, escala);
    QPainter p(&img);
    p.scale(escala, escala);
    p.setRenderHint(QPainter::Antialiasing);
    // At 16 pixels the legs sit on the pixel grid so as not to blur.
    QPainterPath cupula;
    cupula.moveTo(1.5, 9.0);
    cupula.arcTo(QRectF(1.5, 2.0, 13.0, 14.0), 180.0, -180.0);
    cupula.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(azulDegradado(2, 15));
    p.drawPath(cupula);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int x : {2, 7, 12})
        p.drawRect(QRect(x, 9, 2, 6));
    return img;
}

QImage iconoCerrar(int escala)
{
    QImage img(16 * escala, 16 * escala, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.scale(escala, escala);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(142, 142, 255));
    p.drawRoundedRect(QRectF(0, 0, 16, 16), 3.5, 3.5);
    // The X is cut out entirely (alpha 0) so that the black window shows.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    if (escala > 1) {
        // With pixels to spare the X is cut as two smooth strokes over the
        // same squares.
        p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(4.0, 4.0), QPointF(12.0, 12.0));
        p.drawLine(QPointF(4.0, 12.0), QPointF(12.0, 4.0));
        return img;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 8; ++i) {
        p.fillRect(QRect(4 + i, 4 + i, 1, 1), Qt::transparent);
        p.fillRect(QRect(4 + i, 11 - i, 1, 1), Qt::transparent);
        if (i < 7) {
            p.fillRect(QRect(5 + i, 4 + i, 1, 1), Qt::transparent);
            p.fillRect(QRect(4 + i, 10 - i, 1, 1), Qt::transparent);
        }
    }
    return img;
}

// The hand pointer: drawn pixel by pixel, because at 32 pixels a smoothed
// stroke greys the edge and the fingertip is no longer exact. '#' is the
// black outline, 'o' the white fill and '.' transparent. The tip of the
// index finger is at (12, 1), the pointer's hot spot.
QImage cursorMano()
{
    static const char *const kDibujo[32] = {
        "................................",
        "...........###..................",
        "..........#ooo#.................",
        "..........#ooo#.................",
        "..........#ooo#.................",
        "..........#ooo#.................",
        "..........#ooo#.................",
        "..........#ooo####..............",
        "..........#ooo#ooo###...........",
        "..........#ooo#ooo#ooo##........",
        "..........#ooo#ooo#ooo#o#.......",
        "..........#ooo#ooo#ooo#oo#......",
        ".....###..#ooooooooooo#oo#......",
        "....#ooo#.#oooooooooooooo#......",
        "....#oooo##oooooooooooooo#......",
        ".....#oooo#oooooooooooooo#......",
        "......#ooooooooooooooooo#.......",
        "......#ooooooooooooooooo#.......",
        ".......#oooooooooooooooo#.......",
        ".......#ooooooooooooooo#........",
        "........#oooooooooooooo#........",
        "........#ooooooooooooo#.........",
        ".........#oooooooooooo#.........",
        ".........#oooooooooooo#.........",
        ".........##############.........",
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
    };
    return DesdeMapa(kDibujo, 32, qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255));
}

// The @2x hand: each pixel becomes four by the Scale2x rule, which follows
// the diagonals of the outline instead of leaving steps twice as large. The
// fingertip pixel (12, 1) becomes the block at (24, 2), the @2x hot spot.
QImage dobleScale2x(const QImage &src)
{
    const int w = src.width();
    const int h = src.height();
    auto en = [&](int x, int y) {
        return src.pixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
    };
    QImage img(w * 2, h * 2, src.format());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = en(x, y);
            const QRgb a = en(x, y - 1);
            const QRgb b = en(x + 1, y);
            const QRgb c = en(x - 1, y);
            const QRgb d = en(x, y + 1);
            QRgb e0 = p, e1 = p, e2 = p, e3 = p;
            if (a != d && c != b) {
                if (c == a)
                    e0 = a;
                if (a == b)
                    e1 = b;
                if (c == d)
                    e2 = c;
                if (d == b)
                    e3 = d;
            }
            img.setPixel(2 * x, 2 * y, e0);
            img.setPixel(2 * x + 1, 2 * y, e1);
            img.setPixel(2 * x, 2 * y + 1, e2);
            img.setPixel(2 * x + 1, 2 * y + 1, e3);
        }
    }
    return img;
}

// ---------------------------------------------------------------------------
// acercade.png: the about card, laid out like a business card

QFont fuente(int pixeles, bool negrita)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QImage tarjetaAcercaDe(int escala)
{
    QImage img(350 * escala, 210 * escala, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(escala, escala);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Round emblem and the maker's name. The top-right corner is left free:
    // the game writes the version there.
    const QRectF circulo(14, 10, 40, 40);
    QRadialGradient brillo(circulo.center() - QPointF(8, 8), 34);
    brillo.setColorAt(0.0, QColor(90, 130, 255));
    brillo.setColorAt(1.0, QColor(20, 50, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(brillo);
    p.drawEllipse(circulo);
    dibujarEmblema(p, circulo.adjusted(7, 6, -7, -8), Qt::white);

    p.setPen(kAzulOscuro);
    p.setFont(fuente(20, true));
    p.drawText(QPointF(64, 37), QStringLiteral("Tolvin Juegos"));

    p.setPen(QColor(40, 40, 40));
    p.setFont(fuente(14, true));
    p.drawText(QPointF(64, 84), QStringLiteral("Equipo Tolvin"));
    p.setPen(QColor(90, 90, 90));
    p.setFont(fuente(12, false));
    p.drawText(QPointF(64, 104), QStringLiteral("Juegos de escritorio para Linux"));
    p.drawText(QPointF(64, 120), QStringLiteral("Hecho con C++ y Qt"));

    p.setPen(QPen(QColor(170, 170, 170), 1.0));
    p.drawLine(QPointF(14, 146.5), QPointF(336, 146.5));

    const QImage lagarto = iconoAplicacion(48 * escala);
    p.drawImage(QRectF(18, 154, 48, 48), lagarto);
    p.setPen(kAzulOscuro);
    p.setFont(fuente(40, true));
    p.drawText(QPointF(78, 194), QStringLiteral("Tolvin"));
    p.end();
    return img;
}

// ---------------------------------------------------------------------------

bool guardar(const QImage &img, const QString &ruta, int calidad = -1)
{
    QImage limpia = img;
    // No resolution of their own: the PNGs come out identical on any machine.
    limpia.setDotsPerMeterX(2835);
    limpia.setDotsPerMeterY(2835);
    if (!limpia.save(ruta, nullptr, calidad)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ruta));
        return false;
    }
    std::printf("%s\n", qPrintable(ruta));
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // No windows: being able to use the fonts is enough.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        std::fprintf(stderr, "warning: the Liberation Sans font is missing (fonts-liberation)\n");

    const QDir salida(QString::fromLocal8Bit(argv[1]));
    if (!salida.mkpath(QStringLiteral("fotos")) || !salida.mkpath(QStringLiteral("iconos"))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    auto ruta = [&salida](const char *nombre) { return salida.filePath(QString::fromUtf8(nombre)); };

    bool bien = true;
    bien &= guardar(dorsoDeCarta(), ruta("fotos/foto00.jpg"), 90);
    // Each picture of the window also comes at twice the size, name@2x.png,
    // for screens with two device pixels per logical pixel.
    for (int escala : {1, 2}) {
        auto a = [&](const char *nombre) {
            QString r = ruta(nombre);
            if (escala == 2)
                r.insert(r.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
            return r;
        };
        bien &= guardar(iconoJugar(escala), a("iconos/jugar.png"));
        bien &= guardar(iconoPausar(escala), a("iconos/pausar.png"));
        bien &= guardar(iconoDetener(escala), a("iconos/detener.png"));
        bien &= guardar(iconoFlechaArriba(escala), a("iconos/flecha_arriba.png"));
        bien &= guardar(iconoFlechaAbajo(escala), a("iconos/flecha_abajo.png"));
        bien &= guardar(iconoFlechaIzquierda(escala), a("iconos/flecha_izquierda.png"));
        bien &= guardar(iconoFlechaDerecha(escala), a("iconos/flecha_derecha.png"));
        bien &= guardar(iconoAcercaDe(escala), a("iconos/acercade.png"));
        bien &= guardar(iconoCerrar(escala), a("iconos/cerrar.png"));
        bien &= guardar(escala == 1 ? cursorMano() : dobleScale2x(cursorMano()), a("iconos/mano.png"));
        bien &= guardar(tarjetaAcercaDe(escala), a("acercade.png"));
    }
    for (int lado : {16, 32, 48, 256})
        bien &= guardar(iconoAplicacion(lado),
                        salida.filePath(QStringLiteral("iconos/tolvin%1.png").arg(lado)));
    return bien ? 0 : 1;
}
