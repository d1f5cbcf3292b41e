// One game at a time per user.
#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QObject;

// Takes the per-user lock in the runtime directory, or returns null when
// another running instance holds it. A lock left behind by a crashed
// instance is recognised as stale and taken over. When the lock cannot be
// written at all, the game runs unlocked.
std::unique_ptr<QLockFile> TomarInstanciaUnica(const QString& nombre = QStringLiteral("tolvin"));

// The running game listens on a socket beside its lock, readable by its
// user only; every later start that knocks there calls `llamada`. Null when
// the socket cannot be opened: later starts then just end.
QLocalServer* EscucharInstancias(QObject* padre, std::function<void()> llamada,
                                 const QString& nombre = QStringLiteral("tolvin"));

// Knocks at the running game's socket, so that it comes to the front.
// False when nobody answered.
bool LlamarInstancia(const QString& nombre = QStringLiteral("tolvin"));
