#include "game/instancia.h"

#include <QDir>
#include <QStandardPaths>

std::unique_ptr<QLockFile> TomarInstanciaUnica(const QString& nombre)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    auto cerrojo = std::make_unique<QLockFile>(dir + QLatin1Char('/') + nombre + QStringLiteral(".lock"));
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
