// The rules of one game: dealing, turns, Play/Pause/Stop and the clock.
#include "game/partida.h"

#include "game/numeros.h"
#include "game/reparto.h"

#include <algorithm>

namespace {
using namespace std::chrono;

nanoseconds RelojDelSistema()
{
    // steady_clock is CLOCK_MONOTONIC here: it does not jump with the time
    // of day and does not run while the machine sleeps.
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch());
}
} // namespace

Partida::Partida(std::vector<int16_t> gruposDeFotos, Fuente f)
    : Motor(static_cast<std::mt19937::result_type>(steady_clock::now().time_since_epoch().count()))
    , grupos(std::move(gruposDeFotos))
    , fuente(f ? std::move(f) : Fuente(RelojDelSistema))
{
    if (grupos.empty())
        grupos.push_back(0);
}

void Partida::CambiarFuente(Fuente f)
{
    // The time played so far is kept; only the reading changes hands.
    const bool enMarcha = relojEnMarcha;
    PararReloj();
    fuente = f ? std::move(f) : Fuente(RelojDelSistema);
    if (enMarcha)
        ArrancarReloj();
}

void Partida::Avisar(const Evento& e)
{
    // An observer may add another while it is told: iterate by index.
    for (size_t k = 0; k < observadores.size(); ++k)
        observadores[k](e);
}

Estado Partida::EstadoActual() const
{
    if (detenido)
        return Estado::Detenido;
    if (pausado)
        return Estado::Pausado;
    if (terminada)
        return Estado::Terminado;
    return relojEnMarcha ? Estado::Jugando : Estado::Repartido;
}

bool Partida::AceptaMenu(int16_t index) const
{
    // Play, Pause, Stop, by state.
    static constexpr bool porEstado[5][3]{
        {true, false, false}, // Detenido
        {false, true, true},  // Repartido
        {false, true, true},  // Jugando
        {true, false, true},  // Pausado
        {false, false, true}, // Terminado
    };
    // The open editor covers the count and takes no press that could change
    // the game under it.
    if (editor || index < MenuJugar || index > MenuDetener)
        return false;
    return porEstado[static_cast<size_t>(EstadoActual())][index];
}

int64_t Partida::CentesimasJugadas() const
{
    nanoseconds total = acumulado;
    if (relojEnMarcha)
        total += std::max(nanoseconds{0}, fuente() - desde);
    return total / milliseconds{10};
}

void Partida::ArrancarReloj()
{
    if (relojEnMarcha)
        return;
    relojEnMarcha = true;
    desde = fuente();
}

void Partida::PararReloj()
{
    if (!relojEnMarcha)
        return;
    acumulado += std::max(nanoseconds{0}, fuente() - desde);
    relojEnMarcha = false;
}

void Partida::PulsarMenu(int16_t index, bool conModificador)
{
    // A press the state does not take is nothing.
    if (!AceptaMenu(index))
        return;
    // Any press ends manual turn-back and hides "siguiente": a paused board
    // stays as it is. Play chooses the mode anew, and a failed pair still
    // waiting follows it, unless the timer is already turning it back.
    volteoManual = false;
    const bool habiaSiguiente = siguiente;
    siguiente = false;
    if (habiaSiguiente)
        Avisar(EsperaTerminada{});
    switch (index) {
    case MenuJugar:
        Jugar();
        volteoManual = conModificador;
        if (fichaVolver1 != -1 && !volteoArmado) {
            if (volteoManual)
                siguiente = true;
            else
                volteoArmado = true;
            Avisar(ParejaEnEspera{fichaVolver1, fichaVolver2});
        }
        break;
    case MenuPausar:
        Pausar();
        break;
    case MenuDetener:
        Detener();
        break;
    }
}

void Partida::Jugar()
{
    if (detenido) {
        Repartir(numero);
        if (ParejasAsociadas)
            AsignarFotosAsociadas();
        else
            AsignarFotos();
        detenido = false;
        Avisar(Repartidas{NumFichas()});
    }
    // A game paused before its first card resumes with the clock running.
    if (pausado) {
        ArrancarReloj();
        pausado = false;
    }
    Avisar(EstadoCambiado{});
}

void Partida::Pausar()
{
    pausado = true;
    // The turn-back timer keeps running: a failed pair still turns back.
    PararReloj();
    Avisar(EstadoCambiado{});
}

void Partida::Detener()
{
    volteoArmado = false;
    PararReloj();
    ReiniciarPartida();
    cartas.clear();
    Avisar(VistasCambiadas{0});
    Avisar(Quitadas{});
    Avisar(EstadoCambiado{});
}

void Partida::ReiniciarPartida()
{
    fotoPrimera = -1;
    levantadas = 0;
    vistas = 0;
    parejas = 0;
    pausado = false;
    detenido = true;
    terminada = false;
    acumulado = nanoseconds{0};
    if (relojEnMarcha)
        desde = fuente();
    ticsVoltear = 0;
    fichaVolver2 = -1;
    fichaVolver1 = -1;
}

void Partida::Repartir(int16_t n)
{
    // An odd count lays out nothing: the game runs with an empty board.
    cartas.clear();
    if (n > 0 && n % 2 == 0)
        cartas.resize(static_cast<size_t>(n));
}

void Partida::AsignarFotos()
{
    const int16_t n = NumFichas();
    if (n % 2 != 0)
        return;
    const int16_t pares = n / 2;
    // Each pair needs a photo of its own; asking for more would draw
    // forever. The count selector never does, but a count may come from a
    // hand-edited hall of fame.
    if (pares > NumFotos())
        return;
    std::vector<int16_t> lista(pares + 1, 0);
    for (int16_t j = 1; j <= pares;) {
        const int16_t r = Aleatorio(Motor, NumFotos(), 0);
        if (std::find(lista.begin() + 1, lista.end(), r) != lista.end())
            continue;
        lista[j++] = r;
    }
    int16_t j = 1;
    for (int16_t i = 1; i <= n; ++i) {
        int16_t r;
        do
            r = Aleatorio(Motor, n, 0);
        while (En(r).foto != 0);
        En(r).foto = lista[j];
        En(r).grupo = grupos[lista[j]];
        if (++j > pares)
            j = 1;
    }
}

void Partida::AsignarFotosAsociadas()
{
    const int16_t n = NumFichas();
    if (n % 2 != 0)
        return;
    const int16_t ultima = NumFotos();
    if (n > ultima)
        return;
    std::vector<int16_t> lista(n + 1, 0);
    for (int16_t j = 1; j <= n;) {
        const int16_t e = Aleatorio(Motor, ultima, 0);
        if (std::find(lista.begin() + 1, lista.end(), e) != lista.end())
            continue;
        lista[j++] = e;
        // Groups of exactly two fill the list exactly; a larger group is cut
        // off where the list ends rather than written past it.
        for (int16_t k = 1; k <= ultima && j <= n; ++k)
            if (k != e && grupos[k] == grupos[e])
                lista[j++] = k;
    }
    for (int16_t j = 1; j <= n; ++j) {
        int16_t r;
        do
            r = Aleatorio(Motor, n, 0);
        while (En(r).foto != 0);
        En(r).foto = lista[j];
        En(r).grupo = grupos[lista[j]];
    }
}

void Partida::ClicFicha(int16_t i)
{
    if (detenido || pausado || volteoArmado || i < 1 || i > NumFichas() || En(i).cara == Cara::Encontrada)
        return;
    // The first accepted click of a game starts the clock, even one that the
    // next guard ignores.
    if (!relojEnMarcha) {
        ArrancarReloj();
        Avisar(EstadoCambiado{});
    }
    if (i == fichaAnterior)
        return;

    Incrementar(levantadas);
    Carta& carta = En(i);
    carta.cara = Cara::Arriba;
    Avisar(CartaLevantada{i});

    if (levantadas == 2) {
        const Carta& primera = En(fichaAnterior);
        const bool pareja = carta.foto == fotoPrimera || (ParejasAsociadas && carta.grupo == primera.grupo);
        if (pareja) {
            carta.cara = Cara::Encontrada;
            En(fichaAnterior).cara = Cara::Encontrada;
            Incrementar(parejas);
            Avisar(ParejaEncontrada{fichaAnterior, i});
        } else {
            // A new failed pair takes the waiting one's place, and the old
            // pair goes face down now: left up, it would keep showing the
            // board to whoever goes on turning pairs without "siguiente".
            for (const int16_t vieja : {fichaVolver2, fichaVolver1})
                if (vieja != i && vieja != fichaAnterior)
                    VolverCarta(vieja);
            fichaVolver2 = i;
            fichaVolver1 = fichaAnterior;
            if (volteoManual)
                siguiente = true;
            else
                volteoArmado = true;
            Avisar(ParejaEnEspera{fichaVolver1, fichaVolver2});
        }
        Incrementar(vistas);
        Avisar(VistasCambiadas{vistas});
        levantadas = 0;
        fichaAnterior = -1;
        fotoPrimera = -1;
    } else {
        fichaAnterior = i;
        fotoPrimera = carta.foto;
    }

    if (parejas == NumFichas() / 2) {
        PararReloj();
        terminada = true;
        // Every card is found: a pair still stored must not come back.
        const bool habiaEspera = siguiente || volteoArmado || fichaVolver1 != -1;
        siguiente = false;
        volteoArmado = false;
        ticsVoltear = 0;
        fichaVolver1 = -1;
        fichaVolver2 = -1;
        if (habiaEspera)
            Avisar(EsperaTerminada{});
        Avisar(EstadoCambiado{});
        Avisar(Terminada{CentesimasJugadas(), vistas});
    }
}

void Partida::VolverCarta(int16_t i)
{
    if (i < 1 || i > NumFichas() || En(i).cara != Cara::Arriba)
        return;
    En(i).cara = Cara::Abajo;
    Avisar(CartaVuelta{i});
}

void Partida::TicVoltear()
{
    if (!volteoArmado)
        return;
    Incrementar(ticsVoltear);
    if (ticsVoltear == 2) {
        ticsVoltear = 0;
        volteoArmado = false;
        VoltearFichas();
    }
}

void Partida::PulsarSiguiente()
{
    if (siguiente)
        VoltearFichas();
}

void Partida::VoltearFichas()
{
    // In manual mode play goes on while the pair waits: one of its cards
    // may have been found since, or be up again as the first card of the
    // turn in progress. Such a card stays face up.
    for (int16_t* ficha : {&fichaVolver2, &fichaVolver1}) {
        const int16_t i = *ficha;
        *ficha = -1;
        const bool primeraDelTurno = levantadas == 1 && i == fichaAnterior;
        if (!primeraDelTurno)
            VolverCarta(i);
    }
    siguiente = false;
    Avisar(EsperaTerminada{});
}

bool Partida::ElegirNumero(int16_t n)
{
    // The count of a dealt game is the one it was dealt with.
    if (!detenido)
        return false;
    if (n != numero) {
        numero = n;
        Avisar(NumeroCambiado{n});
    }
    return true;
}

bool Partida::AbrirEditor()
{
    if (!detenido || editor)
        return false;
    editor = true;
    Avisar(EstadoCambiado{});
    return true;
}

bool Partida::CerrarEditor()
{
    if (!editor)
        return false;
    editor = false;
    Avisar(EstadoCambiado{});
    return true;
}
