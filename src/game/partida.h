// The rules of one game, with no widget: the board, the turns, the waiting
// pair, Play/Pause/Stop, the clock and the card count. Whoever shows the
// game follows the events it sends.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

enum class Cara : uint8_t { Abajo, Arriba, Encontrada };

struct Carta {
    int16_t foto = 0;  // 1..NumFotos once photos are given; 0 before
    int16_t grupo = 0; // the photo's group, compared in associated pairs
    Cara cara = Cara::Abajo;
};

enum class Estado : uint8_t { Detenido, Repartido, Jugando, Pausado, Terminado };

// What the window shows in each state of the game.
struct Visibles {
    bool jugar, pausar, detener, pausado, flechas, acercade;
    bool operator==(const Visibles&) const = default;
};

inline constexpr std::array<Visibles, 5> TablaEstados{{
    // jugar  pausar detener pausado flechas acercade
    {true, false, false, false, true, true},   // Detenido
    {false, true, true, false, false, false},  // Repartido
    {false, true, true, false, false, false},  // Jugando
    {true, false, true, true, false, false},   // Pausado
    {false, false, true, false, false, false}, // Terminado
}};

struct Evento {
    enum class Tipo : uint8_t {
        Repartidas,       // a: the number of cards laid out (0 for an odd count)
        Quitadas,         // the board is empty again
        CartaLevantada,   // a: the card turned face up
        ParejaEncontrada, // a, b: the second and the first card of the pair
        CartaVuelta,      // a: the card turned face down
        ParejaEnEspera,   // a, b: first and second card of a failed pair
        EsperaTerminada,  // no pair waits any more for "siguiente" or the timer
        VistasCambiadas,  // a: the new count
        EstadoCambiado,   // Play, Pause, Stop, the clock started, the editor
        Terminada,        // centesimas: the time played; a: Vistas
        NumeroCambiado,   // a: the new card count
    };
    Tipo tipo;
    int16_t a = -1;
    int16_t b = -1;
    int64_t centesimas = 0;
    bool operator==(const Evento&) const = default;
};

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
    Visibles VisiblesAhora() const;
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
    void Avisar(Evento e);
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
