// The single-instance lock and the knock.
//
// The lock is a file that the running game holds with flock() for as long as
// it lives: the kernel drops the hold when the game ends, however it ends, so
// a file nobody holds is a leftover whatever it contains, and a file that is
// held belongs to a live process, which is never removed. Nothing here opens
// anything that could block: what sits in the lock's place is looked at with
// fstatat() first, and every open is non-blocking and refuses links.
#include "game/instancia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString Error(int numero = errno)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

// Why `ruta` cannot hold the lock, or empty when it can: it must be a real
// folder (not a link) of this user, closed to everyone else, and writable.
QString NoEsPrivada(const QString& ruta)
{
    const QByteArray r = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(r.constData(), &st) != 0)
        return QStringLiteral("%1: %2").arg(ruta, Error());
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 no es una carpeta").arg(ruta);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("%1 es de otro usuario").arg(ruta);
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("%1 está abierta a otros usuarios").arg(ruta);
    if (::faccessat(AT_FDCWD, r.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("%1: %2").arg(ruta, Error());
    return {};
}

QString CarpetaPersonal()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QString();
}

// Removes whatever is at `nombre` in the folder `dir` without opening it: a
// file, a link, a FIFO, a socket or an empty folder.
bool Quitar(int dir, const QByteArray& nombre)
{
    struct stat st {};
    if (::fstatat(dir, nombre.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return ::unlinkat(dir, nombre.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT;
}

// A knock: true when a game listens at `ruta`.
bool Llamar(const QString& ruta)
{
    QLocalSocket s;
    s.connectToServer(ruta);
    if (!s.waitForConnected(200))
        return false;
    s.disconnectFromServer();
    return true;
}

} // namespace

QString CarpetaPrivada(QString* motivo)
{
    const QString propia = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(propia) && NoEsPrivada(propia).isEmpty())
        return propia;

    // Without a usable runtime folder, a folder of the player's own home;
    // never a shared place such as /tmp, where another user could put
    // anything under the lock's name first.
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) {
        const QString home = CarpetaPersonal();
        cache = home.isEmpty() ? QString() : home + QStringLiteral("/.cache");
    }
    if (cache.isEmpty()) {
        if (motivo)
            *motivo = QStringLiteral("no hay carpeta personal");
        return {};
    }
    const QString carpeta = QDir::cleanPath(cache + QStringLiteral("/tolvin"));
    QDir().mkpath(cache);
    ::mkdir(QFile::encodeName(carpeta).constData(), 0700);
    const QString falta = NoEsPrivada(carpeta);
    if (!falta.isEmpty()) {
        if (motivo)
            *motivo = falta;
        return {};
    }
    return carpeta;
}

InstanciaUnica::InstanciaUnica(const QString& nombre, int esperaMs) : nombre(nombre), esperaMs(esperaMs) {}

InstanciaUnica::~InstanciaUnica()
{
    servidor.reset();
    // The file stays; closing it is what frees the lock.
    if (cerrojo >= 0)
        ::close(cerrojo);
}

QString InstanciaUnica::RutaCerrojo() const
{
    return carpeta + QLatin1Char('/') + nombre + QStringLiteral(".lock");
}

QString InstanciaUnica::RutaEnchufe() const
{
    return carpeta + QLatin1Char('/') + nombre + QStringLiteral(".socket");
}

InstanciaUnica::Arranque InstanciaUnica::Arrancar()
{
    QString falta;
    carpeta = CarpetaPrivada(&falta);
    if (carpeta.isEmpty()) {
        motivo = QStringLiteral("sin carpeta privada para el cerrojo (%1)").arg(falta);
        return Arranque::SinCerrojo;
    }

    const QByteArray nombreCerrojo = QFile::encodeName(nombre + QStringLiteral(".lock"));
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        const int dir = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0) {
            motivo = QStringLiteral("%1: %2").arg(carpeta, Error());
            return Arranque::SinCerrojo;
        }
        // Starts that clear the lock's place take turns on the folder, so
        // that none removes a lock another has just taken. The turn lasts
        // a few system calls.
        bool ocupado = false;
        if (::flock(dir, LOCK_EX | LOCK_NB) == 0) {
            struct stat st {};
            if (::fstatat(dir, nombreCerrojo.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
                const int fd = ::openat(dir, nombreCerrojo.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ocupado = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
                    ::close(fd);
                }
            }
            // A game whose lock someone deleted still holds the old file and
            // still answers.
            if (!ocupado && Llamar(RutaEnchufe())) {
                ::close(dir);
                return Arranque::YaAbierta;
            }
            if (!ocupado) {
                // Nobody holds what is there: a crashed game's lock, or
                // anything else under its name.
                if (!Quitar(dir, nombreCerrojo)) {
                    motivo = QStringLiteral("no se puede quitar %1 (%2)").arg(RutaCerrojo(), Error());
                    ::close(dir);
                    return Arranque::SinCerrojo;
                }
                const int fd = ::openat(dir, nombreCerrojo.constData(),
                                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                    motivo = QStringLiteral("no se puede crear %1 (%2)").arg(RutaCerrojo(), Error());
                    if (fd >= 0) {
                        ::close(fd);
                        ::unlinkat(dir, nombreCerrojo.constData(), 0);
                    }
                    ::close(dir);
                    return Arranque::SinCerrojo;
                }
                // For whoever reads it; the hold is what counts.
                const QByteArray quien = QByteArray::number(::getpid()) + '\n' +
                                         QSysInfo::machineHostName().toUtf8() + '\n';
                [[maybe_unused]] const auto escrito = ::write(fd, quien.constData(), size_t(quien.size()));
                cerrojo = fd;
                Escuchar(dir);
                ::close(dir);
                return Arranque::Primera;
            }
        } else if (errno != EWOULDBLOCK) {
            motivo = QStringLiteral("%1: %2").arg(carpeta, Error());
            ::close(dir);
            return Arranque::SinCerrojo;
        }
        ::close(dir);

        // A live game holds the lock, or another start is taking its turn:
        // knock, and give a game that is just starting a moment to listen.
        if (ocupado && Llamar(RutaEnchufe()))
            return Arranque::YaAbierta;
        if (reloj.hasExpired(esperaMs)) {
            motivo = ocupado ? QStringLiteral("otro proceso tiene %1 y no responde").arg(RutaCerrojo())
                             : QStringLiteral("%1 está ocupada").arg(carpeta);
            return Arranque::SinCerrojo;
        }
        QThread::msleep(20);
    }
}

void InstanciaUnica::Escuchar(int dir)
{
    const QString ruta = RutaEnchufe();
    // A local socket's address holds at most 107 bytes.
    if (QFile::encodeName(ruta).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        motivo = QStringLiteral("la ruta %1 es demasiado larga para un enchufe; "
                                "otro arranque no podrá traer este juego al frente")
                     .arg(ruta);
        return;
    }
    // Only the holder of the lock gets here, so whatever is in the socket's
    // place is a leftover.
    Quitar(dir, QFile::encodeName(nombre + QStringLiteral(".socket")));
    servidor = std::make_unique<QLocalServer>();
    if (!servidor->listen(ruta)) {
        motivo = QStringLiteral("no se puede escuchar en %1 (%2)").arg(ruta, servidor->errorString());
        servidor.reset();
        return;
    }
    // The folder is closed to others already, which is what guards the
    // socket; this only says so on the socket too.
    [[maybe_unused]] const int cerrado = ::fchmodat(dir, QFile::encodeName(nombre + QStringLiteral(".socket")).constData(), 0600, 0);
}

void InstanciaUnica::AlLlamar(std::function<void()> llamada)
{
    if (!servidor)
        return;
    QLocalServer* s = servidor.get();
    const auto atender = [s, llamada = std::move(llamada)] {
        bool alguien = false;
        while (QLocalSocket* c = s->nextPendingConnection()) {
            QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            c->disconnectFromServer();
            alguien = true;
        }
        if (alguien)
            llamada();
    };
    // Knocks that came while the window was being built wait in the
    // socket's queue and arrive here once the event loop runs.
    QObject::connect(s, &QLocalServer::newConnection, s, atender);
}
