// One game at a time per user: the lock, and the socket a later start
// knocks at to bring the running game to the front.
#pragma once

#include "platform/descriptor.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QObject;
class QSocketNotifier;
class QTimer;

// The player's own folder for the lock and the socket, as bytes:
// $XDG_RUNTIME_DIR when it is a private folder of the player's, otherwise
// $XDG_CACHE_HOME/tolvin (~/.cache/tolvin), created with mode 0700. A folder
// that is not a real folder of the player's with no access for others is
// refused. Empty, with the reason in `motivo`, when there is no such folder.
std::string CarpetaPrivada(QString* motivo = nullptr);

// What a later start says when it knocks: one line, "traer" alone or
// followed by " token=" and the activation token the desktop gave that
// start, which the running game needs to come to the front on Wayland. The
// running game answers "ok" once it has taken the line.
namespace llamada {
// The longest line a game reads: a token is a few dozen bytes.
constexpr qsizetype LineaMaxima = 1024;
inline const QByteArray Respuesta = QByteArrayLiteral("ok\n");
// A token that could break the line (a space, a control byte, too long)
// is left out: the game still comes forward where the desktop allows.
QByteArray Pedido(const QByteArray& token);
// The token of a request line ("" when it carries none), or nothing when
// the line is no request.
std::optional<QByteArray> Leer(const QByteArray& linea);
} // namespace llamada

class InstanciaUnica {
public:
    enum class Arranque {
        Primera,   // this start holds the lock and listens
        YaAbierta, // a running game answered the knock: end quietly
        SinCerrojo // no lock could be taken: play unlocked (see Motivo)
    };

    // `espera` bounds how long a start knocks at a game that holds the lock
    // but does not answer (one that is just starting, or one stopped).
    explicit InstanciaUnica(const QString& nombre = QStringLiteral("tolvin"), int esperaMs = 2000);
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica&) = delete;
    InstanciaUnica& operator=(const InstanciaUnica&) = delete;

    // Takes the lock and starts listening at once, or knocks at the game
    // that holds it, handing it `token`. Never blocks for much longer than
    // the wait above.
    Arranque Arrancar(const QByteArray& token = {});

    // One line for the player when something did not go as it should:
    // why the game plays unlocked, or why it cannot be knocked at.
    QString Motivo() const { return motivo; }

    // Every later start that knocks calls `llamada` with the token it
    // brought ("" for none); knocks that arrived before this call are
    // answered once the event loop runs.
    void AlLlamar(std::function<void(const QByteArray& token)> llamada);

    // Whether this start holds the lock and could open its socket.
    bool Escuchando() const { return enchufe.valido(); }

    std::string RutaCerrojo() const;
    std::string RutaEnchufe() const;

    // Knocks being read at once; a newer one closes the oldest.
    static constexpr int ConexionesMaximas = 16;
    // A knock that has not sent its line by then is dropped.
    static constexpr int EsperaLineaMs = 5000;

private:
    struct Conexion {
        Descriptor fd;
        QByteArray leido;
        quint64 orden = 0;
        QSocketNotifier* aviso = nullptr;
        QTimer* plazo = nullptr;
    };

    void Escuchar(int dir);
    void Aceptar();
    void Leer(int fd);
    void Cerrar(int fd);

    std::string nombre;
    int esperaMs;
    std::string carpeta;
    QString motivo;
    // In this order: the socket closes before the lock is let go.
    Descriptor cerrojo;
    Descriptor enchufe;
    std::function<void(const QByteArray& token)> alLlamar;
    // Owns the notifiers and timers below, so that those let go from
    // within their own signals are still gone when the game ends.
    std::unique_ptr<QObject> raiz;
    QSocketNotifier* avisoEnchufe = nullptr;
    std::map<int, Conexion> conexiones;
    quint64 llegadas = 0;
};
