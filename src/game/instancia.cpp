#include "game/instancia.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

QString RutaEnEjecucion(const QString& nombre, const QString& extension)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + nombre + extension;
}

} // namespace

std::unique_ptr<QLockFile> TomarInstanciaUnica(const QString& nombre)
{
    auto cerrojo = std::make_unique<QLockFile>(RutaEnEjecucion(nombre, QStringLiteral(".lock")));
    // By default a lock older than 30 s counts as stale even while its owner
    // runs; only a dead owner may lose it.
    cerrojo->setStaleLockTime(0);
    if (cerrojo->tryLock(0))
        return cerrojo;
    // Only a lock held by someone else means another game is running; an
    // unwritable directory must not keep the player from playing.
    if (cerrojo->error() == QLockFile::LockFailedError)
        return nullptr;
    return std::make_unique<QLockFile>(QString());
}

QLocalServer* EscucharInstancias(QObject* padre, std::function<void()> llamada, const QString& nombre)
{
    const QString ruta = RutaEnEjecucion(nombre, QStringLiteral(".socket"));
    auto* servidor = new QLocalServer(padre);
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    // The caller holds the lock, so a socket already there is a crashed
    // game's leftover.
    QLocalServer::removeServer(ruta);
    if (!servidor->listen(ruta)) {
        delete servidor;
        return nullptr;
    }
    QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor, llamada = std::move(llamada)] {
        while (QLocalSocket* s = servidor->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            s->disconnectFromServer();
        }
        llamada();
    });
    return servidor;
}

bool LlamarInstancia(const QString& nombre)
{
    QLocalSocket s;
    s.connectToServer(RutaEnEjecucion(nombre, QStringLiteral(".socket")));
    if (!s.waitForConnected(1000))
        return false;
    s.disconnectFromServer();
    return true;
}
