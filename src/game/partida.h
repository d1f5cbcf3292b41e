// The rules of one game, with no widget: the board, the turns, the waiting
// pair, Play/Pause/Stop, the clock and the card count. Whoever shows the
// game follows the events it sends.
#pragma once

#include "game/estado.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <variant>
#include <vector>

enum class Cara : uint8_t { Abajo, Arriba, Encontrada };

struct Carta {
    int16_t foto = 0;  // 1..NumFotos once photos are given; 0 before
    int16_t grupo = 0; // the photo's group, compared in associated pairs
    Cara cara = Cara::Abajo;
};

// The three menu icons, by their index in the window's ImMenu array.
enum Menu : int16_t { MenuJugar = 0, MenuPausar = 1, MenuDetener = 2 };

// What the model tells its observers, one struct to each kind of news.
struct Repartidas {
    int16_t cartas = 0; // laid out; 0 for an odd count
    bool operator==(const Repartidas&) const = default;
};
// The board is empty again.
struct Quitadas {
    bool operator==(const Quitadas&) const = default;
};
struct CartaLevantada {
    int16_t carta = -1; // turned face up
    bool operator==(const CartaLevantada&) const = default;
};
struct ParejaEncontrada {
    int16_t primera = -1; // the card turned up first
    int16_t segunda = -1; // the card that completed the pair
    bool operator==(const ParejaEncontrada&) const = default;
};
struct CartaVuelta {
    int16_t carta = -1; // turned face down
    bool operator==(const CartaVuelta&) const = default;
};
// A failed pair stays up for the timer or for "siguiente".
struct ParejaEnEspera {
    int16_t primera = -1;
    int16_t segunda = -1;
    bool operator==(const ParejaEnEspera&) const = default;
};
// No pair waits any more for "siguiente" or the timer.
struct EsperaTerminada {
    bool operator==(const EsperaTerminada&) const = default;
};
struct VistasCambiadas {
    int16_t vistas = 0; // the new count
    bool operator==(const VistasCambiadas&) const = default;
};
// Play, Pause, Stop, the clock started, the editor opened or closed.
struct EstadoCambiado {
    bool operator==(const EstadoCambiado&) const = default;
};
// The last pair was found; sent after the state has changed.
struct Terminada {
    int64_t centesimas = 0; // the time played
    int16_t vistas = 0;     // the turns it took
    bool operator==(const Terminada&) const = default;
};
struct NumeroCambiado {
    int16_t cartas = 0; // the count the next deal will lay out
    bool operator==(const NumeroCambiado&) const = default;
};

using Evento = std::variant<Repartidas, Quitadas, CartaLevantada, ParejaEncontrada, CartaVuelta, ParejaEnEspera,
                            EsperaTerminada, VistasCambiadas, EstadoCambiado, Terminada, NumeroCambiado>;

// One handler for each kind of event, for std::visit:
//   std::visit(Segun{[](const Repartidas& r) {...}, [](const Quitadas&) {...}, ...}, e);
// A kind left without a handler does not compile.
template <class... F>
struct Segun : F... {
    using F::operator()...;
};
template <class... F>
Segun(F...) -> Segun<F...>;

class Partida {
public:
    using Fuente = std::function<std::chrono::nanoseconds()>;
    using Observador = std::function<void(const Evento&)>;

    // gruposDeFotos[k] is the group of photo k (index 0 unused); its size
    // less one is NumFotos. The source must be monotonic; by default the
    // system's, which stands still while the machine sleeps.
    explicit Partida(std::vector<int16_t> gruposDeFotos, Fuente fuente = {});

    void Observar(Observador o) { observadores.push_back(std::move(o)); }
    void CambiarFuente(Fuente f);

    // Input, as the player gives it. Whatever does not fit the state is
    // ignored silently.
    void PulsarMenu(int16_t index, bool conModificador);
    void ClicFicha(int16_t i);
    void TicVoltear();
    void PulsarSiguiente();
    bool ElegirNumero(int16_t n);
    bool AbrirEditor();
    bool CerrarEditor();

    // The counters of one game back to a fresh start. Stop calls it; alone
    // it touches no card, no timer, no caption and not FichaAnterior.
    void ReiniciarPartida();

    // State.
    Estado EstadoActual() const;
    // Whether a press on menu icon index would act now: what the state
    // allows, and nothing while the count editor is open.
    bool AceptaMenu(int16_t index) const;
    bool SiguienteVisible() const { return siguiente; }
    bool VolteoArmado() const { return volteoArmado; }
    bool RelojEnMarcha() const { return relojEnMarcha; }
    bool EditorAbierto() const { return editor; }
    int64_t CentesimasJugadas() const;
    int16_t NumFichas() const { return static_cast<int16_t>(cartas.size()); }
    const Carta& CartaEn(int16_t i) const { return cartas.at(static_cast<size_t>(i - 1)); }
    int16_t NumeroCartas() const { return numero; }

    int16_t NumFotos() const { return static_cast<int16_t>(grupos.size() - 1); }
    int16_t FotoPrimera() const { return fotoPrimera; }
    int16_t Levantadas() const { return levantadas; }
    int16_t Vistas() const { return vistas; }
    int16_t Parejas() const { return parejas; }
    bool Pausado() const { return pausado; }
    bool Detenido() const { return detenido; }
    int16_t TicsVoltear() const { return ticsVoltear; }
    int16_t FichaVolver1() const { return fichaVolver1; }
    int16_t FichaVolver2() const { return fichaVolver2; }
    int16_t FichaAnterior() const { return fichaAnterior; }
    bool VolteoManual() const { return volteoManual; }

    // Off from start-up; only tests with a catalogue of groups set it.
    bool ParejasAsociadas = false;
    // One engine for the whole run, seeded from the clock; tests reseed it.
    std::mt19937 Motor;

private:
    void Avisar(const Evento& e);
    void Jugar();
    void Pausar();
    void Detener();
    void Repartir(int16_t n);
    void AsignarFotos();
    void AsignarFotosAsociadas();
    void VoltearFichas();
    void VolverCarta(int16_t i);
    void ArrancarReloj();
    void PararReloj();
    Carta& En(int16_t i) { return cartas[static_cast<size_t>(i - 1)]; }

    std::vector<int16_t> grupos;
    Fuente fuente;
    std::vector<Observador> observadores;
    std::vector<Carta> cartas;

    int16_t numero = 16;
    bool editor = false;
    int16_t fotoPrimera = -1;
    int16_t levantadas = 0;
    int16_t vistas = 0;
    int16_t parejas = 0;
    bool pausado = false;
    bool detenido = true;
    bool terminada = false;
    int16_t ticsVoltear = 0;
    int16_t fichaVolver2 = -1;
    int16_t fichaVolver1 = -1;
    // Survives Stop: 0 before the first turn ever, -1 between turns.
    int16_t fichaAnterior = 0;
    bool volteoManual = false;
    bool volteoArmado = false; // the turn-back timer is running
    bool siguiente = false;    // "siguiente" shows

    bool relojEnMarcha = false;
    std::chrono::nanoseconds desde{0};
    std::chrono::nanoseconds acumulado{0};
};
