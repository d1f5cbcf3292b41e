// A game on the model alone for tests, and the pair and play-out helpers that
// the window's fixture (formulario.h) and the benchmarks use as well.
#pragma once

#include "game/partida.h"

#include <chrono>
#include <initializer_list>
#include <utility>
#include <vector>

// Whether cards i and j make a pair under the rule in force. A card not on
// the board, such as the window's template (0), pairs with none.
inline bool EsPareja(const Partida& p, int i, int j)
{
    const auto enMesa = [&](int k) { return k >= 1 && k <= p.NumFichas(); };
    if (!enMesa(i) || !enMesa(j))
        return false;
    if (!p.ParejasAsociadas)
        return p.CartaEn(int16_t(i)).foto == p.CartaEn(int16_t(j)).foto;
    return p.CartaEn(int16_t(i)).grupo == p.CartaEn(int16_t(j)).grupo;
}

// The card that pairs with i, or -1.
inline int Pareja(const Partida& p, int i)
{
    for (int j = 1; j <= p.NumFichas(); ++j)
        if (j != i && EsPareja(p, i, j))
            return j;
    return -1;
}

// A card that pairs with none of the given ones, nor is one of them, or -1.
inline int Otra(const Partida& p, std::initializer_list<int> no)
{
    for (int j = 1; j <= p.NumFichas(); ++j) {
        bool vale = true;
        for (int k : no)
            vale = vale && j != k && !EsPareja(p, j, k);
        if (vale)
            return j;
    }
    return -1;
}

// Every pair still face down found, one turn each, through `clic`, which
// turns a card the way the caller plays (the model, or the window's
// handler).
template <class Clic>
void Resolver(const Partida& p, Clic clic)
{
    for (int i = 1; i <= p.NumFichas(); ++i)
        if (p.CartaEn(int16_t(i)).cara != Cara::Encontrada) {
            clic(i);
            clic(Pareja(p, i));
        }
}

// A game over the fifty built-in photos, each a group of its own, with a
// clock that moves only when told, and the events it sends kept in order.
struct MesaModelo {
    explicit MesaModelo(std::vector<int16_t> grupos = GruposSueltos(50))
        : p(std::move(grupos), [this] { return ahora; })
    {
        p.Motor.seed(2024);
        p.Observar([this](const Evento& e) { eventos.push_back(e); });
    }

    static std::vector<int16_t> GruposSueltos(int n)
    {
        std::vector<int16_t> g(n + 1);
        for (int k = 0; k <= n; ++k)
            g[k] = int16_t(k);
        return g;
    }

    void Jugar(int16_t n, bool manual = false)
    {
        p.ElegirNumero(n);
        p.PulsarMenu(0, manual);
        eventos.clear();
    }

    bool EsPareja(int i, int j) const { return ::EsPareja(p, i, j); }
    int Pareja(int i) const { return ::Pareja(p, i); }
    int Otra(std::initializer_list<int> no) const { return ::Otra(p, no); }
    void Clic(int i) { p.ClicFicha(int16_t(i)); }
    void Resolver()
    {
        ::Resolver(p, [this](int i) { Clic(i); });
    }
    std::vector<Evento> Tomar() { return std::exchange(eventos, {}); }

    std::chrono::nanoseconds ahora{1'000'000'000};
    std::vector<Evento> eventos;
    Partida p;
};
