// One game at a time per user: the lock, and the socket a later start
// knocks at to bring the running game to the front.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// The player's own folder for the lock and the socket: $XDG_RUNTIME_DIR when
// it is a private folder of the player's, otherwise $XDG_CACHE_HOME/tolvin
// (~/.cache/tolvin), created with mode 0700. A folder that is not a real
// folder of the player's with no access for others is refused. Empty, with
// the reason in `motivo`, when there is no such folder.
QString CarpetaPrivada(QString* motivo = nullptr);

class InstanciaUnica {
public:
    enum class Arranque {
        Primera,   // this start holds the lock and listens
        YaAbierta, // a running game answered the knock: end quietly
        SinCerrojo // no lock could be taken: play unlocked (see Motivo)
    };

    // `espera` bounds how long a start knocks at a game that holds the lock
    // but does not answer yet (one that is just starting).
    explicit InstanciaUnica(const QString& nombre = QStringLiteral("tolvin"), int esperaMs = 2000);
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica&) = delete;
    InstanciaUnica& operator=(const InstanciaUnica&) = delete;

    // Takes the lock and starts listening at once, or knocks at the game
    // that holds it. Never blocks for longer than the wait above.
    Arranque Arrancar();

    // One line for the player when something did not go as it should:
    // why the game plays unlocked, or why it cannot be knocked at.
    QString Motivo() const { return motivo; }

    // Every later start that knocks calls `llamada`; knocks that arrived
    // before this call are answered once the event loop runs.
    void AlLlamar(std::function<void()> llamada);

    // Null unless this start holds the lock and could open its socket.
    QLocalServer* Servidor() const { return servidor.get(); }

    QString RutaCerrojo() const;
    QString RutaEnchufe() const;

private:
    void Escuchar(int dir);

    QString nombre;
    int esperaMs;
    QString carpeta;
    QString motivo;
    int cerrojo = -1;
    std::unique_ptr<QLocalServer> servidor;
};
