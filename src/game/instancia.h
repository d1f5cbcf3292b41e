// One game at a time per user.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Takes the per-user lock in the runtime directory, or returns null when
// another running instance holds it. A lock left behind by a crashed
// instance is recognised as stale and taken over. When the lock cannot be
// written at all, the game runs unlocked.
std::unique_ptr<QLockFile> TomarInstanciaUnica(const QString& nombre = QStringLiteral("tolvin"));
