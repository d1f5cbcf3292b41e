// The single-instance lock and the knock.
//
// The lock is a file that the running game holds with flock() for as long as
// it lives: the kernel drops the hold when the game ends, however it ends, so
// a file nobody holds is a leftover whatever it contains, and a file that is
// held belongs to a live process, which is never removed. Nothing here opens
// anything that could block: what sits in the lock's place is looked at with
// fstatat() first, and every open is non-blocking and refuses links.
//
// Paths stay bytes from the environment to the system call: Qt would decode
// a folder name that is not UTF-8 into another name. The socket is a plain
// local socket watched by the event loop: a knock is one short line, and
// the game need not carry a network library for it.
#include "platform/instancia.h"

#include "platform/rutas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString Error(int numero = errno)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

// A path for a message: bytes that are no text in the player's language
// show as replacement marks, which is all a message needs.
QString Texto(const std::string& ruta)
{
    return QString::fromLocal8Bit(ruta.data(), qsizetype(ruta.size()));
}

// Why `ruta` cannot hold the lock, or empty when it can: it must be a real
// folder (not a link) of this user, closed to everyone else, and writable.
QString NoEsPrivada(const std::string& ruta)
{
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0)
        return QStringLiteral("%1: %2").arg(Texto(ruta), Error());
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 no es una carpeta").arg(Texto(ruta));
    if (st.st_uid != ::geteuid())
        return QStringLiteral("%1 es de otro usuario").arg(Texto(ruta));
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("%1 está abierta a otros usuarios").arg(Texto(ruta));
    if (::faccessat(AT_FDCWD, ruta.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("%1: %2").arg(Texto(ruta), Error());
    return {};
}

// Creates the folders of `ruta` that are missing, closed to others as the
// XDG rules ask of the folders they name.
void CrearCarpetas(const std::string& ruta)
{
    for (size_t i = 1; i <= ruta.size(); ++i)
        if (i == ruta.size() || ruta[i] == '/')
            ::mkdir(ruta.substr(0, i).c_str(), 0700);
}

// Removes whatever is at `nombre` in the folder `dir` without opening it: a
// file, a link, a FIFO, a socket or an empty folder.
bool Quitar(int dir, const std::string& nombre)
{
    struct stat st {};
    if (::fstatat(dir, nombre.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return ::unlinkat(dir, nombre.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT;
}

bool Direccion(const std::string& ruta, sockaddr_un& a)
{
    a = {};
    a.sun_family = AF_UNIX;
    // A local socket's address holds at most 107 bytes.
    if (ruta.size() >= sizeof(a.sun_path))
        return false;
    std::memcpy(a.sun_path, ruta.data(), ruta.size());
    return true;
}

enum class Respuesta {
    Nadie,    // nobody listens there
    Respondio,
    Muda      // someone took the knock (or the kernel did for it) and said nothing
};

// Polls `fd` for `eventos` until `limite` passes on `reloj`.
bool Esperar(int fd, short eventos, const QElapsedTimer& reloj, qint64 limite)
{
    for (;;) {
        pollfd p{fd, eventos, 0};
        const qint64 queda = limite - reloj.elapsed();
        if (queda <= 0)
            return false;
        const int n = ::poll(&p, 1, int(queda));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// A knock: sends the request line and waits, at most `esperaMs`, for "ok".
// The kernel takes a connection for a game that is stopped or hung, so only
// the answer shows that the game is alive.
Respuesta Llamar(const std::string& ruta, const QByteArray& token, int esperaMs)
{
    QElapsedTimer reloj;
    reloj.start();
    sockaddr_un a;
    if (!Direccion(ruta, a))
        return Respuesta::Nadie;
    const Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return Respuesta::Nadie;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
        // A full queue: the game there takes no knocks at all.
        return errno == EAGAIN ? Respuesta::Muda : Respuesta::Nadie;
    }
    const QByteArray pedido = llamada::Pedido(token);
    qsizetype enviado = 0;
    QByteArray recibido;
    Respuesta r = Respuesta::Muda;
    while (enviado < pedido.size() && Esperar(fd.get(), POLLOUT, reloj, esperaMs)) {
        const ssize_t n = ::send(fd.get(), pedido.constData() + enviado, size_t(pedido.size() - enviado), MSG_NOSIGNAL);
        if (n > 0)
            enviado += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    while (enviado == pedido.size() && !recibido.contains('\n') && Esperar(fd.get(), POLLIN, reloj, esperaMs)) {
        char bloque[64];
        const ssize_t n = ::recv(fd.get(), bloque, sizeof(bloque), 0);
        if (n > 0)
            recibido.append(bloque, n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    if (recibido == llamada::Respuesta)
        r = Respuesta::Respondio;
    return r;
}

const QByteArray Orden = QByteArrayLiteral("traer");
const QByteArray Clave = QByteArrayLiteral(" token=");

bool TokenValido(const QByteArray& token)
{
    if (token.isEmpty() || token.size() > llamada::LineaMaxima - Orden.size() - Clave.size() - 1)
        return false;
    for (const char c : token)
        if (uchar(c) <= ' ' || uchar(c) == 0x7f)
            return false;
    return true;
}

} // namespace

QByteArray llamada::Pedido(const QByteArray& token)
{
    return TokenValido(token) ? Orden + Clave + token + '\n' : Orden + '\n';
}

std::optional<QByteArray> llamada::Leer(const QByteArray& linea)
{
    QByteArray l = linea;
    if (l.endsWith('\n'))
        l.chop(1);
    if (l == Orden)
        return QByteArray();
    if (l.startsWith(Orden + Clave)) {
        const QByteArray token = l.mid(Orden.size() + Clave.size());
        if (TokenValido(token))
            return token;
    }
    return std::nullopt;
}

std::string CarpetaPrivada(QString* motivo)
{
    const std::string propia = rutas::CarpetaEnEjecucion();
    if (!propia.empty() && NoEsPrivada(propia).isEmpty())
        return propia;

    // Without a usable runtime folder, a folder of the player's own home;
    // never a shared place such as /tmp, where another user could put
    // anything under the lock's name first.
    const std::string cache = rutas::CarpetaCache();
    if (cache.empty()) {
        if (motivo)
            *motivo = QStringLiteral("no hay carpeta personal");
        return {};
    }
    const std::string carpeta = rutas::Unir(cache, "tolvin");
    CrearCarpetas(carpeta);
    const QString falta = NoEsPrivada(carpeta);
    if (!falta.isEmpty()) {
        if (motivo)
            *motivo = falta;
        return {};
    }
    return carpeta;
}

InstanciaUnica::InstanciaUnica(const QString& nombre, int esperaMs)
    : nombre(QFile::encodeName(nombre).toStdString()), esperaMs(esperaMs), raiz(std::make_unique<QObject>())
{
}

InstanciaUnica::~InstanciaUnica()
{
    while (!conexiones.empty())
        Cerrar(conexiones.begin()->first);
    // The notifiers go before the descriptors they watch.
    raiz.reset();
    // The socket goes while the lock still keeps other starts from taking
    // its place (the members close the socket before the lock); the lock
    // file stays, and closing it is what frees the lock.
    if (enchufe)
        ::unlink(RutaEnchufe().c_str());
}

std::string InstanciaUnica::RutaCerrojo() const
{
    return rutas::Unir(carpeta, nombre + ".lock");
}

std::string InstanciaUnica::RutaEnchufe() const
{
    return rutas::Unir(carpeta, nombre + ".socket");
}

InstanciaUnica::Arranque InstanciaUnica::Arrancar(const QByteArray& token)
{
    QString falta;
    carpeta = CarpetaPrivada(&falta);
    if (carpeta.empty()) {
        motivo = QStringLiteral("sin carpeta privada para el cerrojo (%1)").arg(falta);
        return Arranque::SinCerrojo;
    }

    const std::string nombreCerrojo = nombre + ".lock";
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        const Descriptor carpetaAbierta(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const int dir = carpetaAbierta.get();
        if (dir < 0) {
            motivo = QStringLiteral("%1: %2").arg(Texto(carpeta), Error());
            return Arranque::SinCerrojo;
        }
        // Starts that clear the lock's place take turns on the folder, so
        // that none removes a lock another has just taken. The turn lasts
        // a few system calls, or a short knock.
        bool ocupado = false;
        if (::flock(dir, LOCK_EX | LOCK_NB) == 0) {
            struct stat st {};
            if (::fstatat(dir, nombreCerrojo.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
                const Descriptor fd(::openat(dir, nombreCerrojo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
                if (fd)
                    ocupado = ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            }
            // A game whose lock someone deleted still holds the old file and
            // still answers.
            if (!ocupado && Llamar(RutaEnchufe(), token, 500) == Respuesta::Respondio)
                return Arranque::YaAbierta;
            if (!ocupado) {
                // Nobody holds what is there: a crashed game's lock, or
                // anything else under its name.
                if (!Quitar(dir, nombreCerrojo)) {
                    motivo = QStringLiteral("no se puede quitar %1 (%2)").arg(Texto(RutaCerrojo()), Error());
                    return Arranque::SinCerrojo;
                }
                Descriptor fd(::openat(dir, nombreCerrojo.c_str(),
                                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
                if (!fd || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
                    motivo = QStringLiteral("no se puede crear %1 (%2)").arg(Texto(RutaCerrojo()), Error());
                    if (fd) {
                        fd.Cerrar();
                        ::unlinkat(dir, nombreCerrojo.c_str(), 0);
                    }
                    return Arranque::SinCerrojo;
                }
                // For whoever reads it; the hold is what counts.
                const QByteArray quien = QByteArray::number(::getpid()) + '\n' +
                                         QSysInfo::machineHostName().toUtf8() + '\n';
                [[maybe_unused]] const auto escrito = ::write(fd.get(), quien.constData(), size_t(quien.size()));
                cerrojo = std::move(fd);
                Escuchar(dir);
                return Arranque::Primera;
            }
        } else if (errno != EWOULDBLOCK) {
            motivo = QStringLiteral("%1: %2").arg(Texto(carpeta), Error());
            return Arranque::SinCerrojo;
        }

        // A live game holds the lock, or another start is taking its turn:
        // knock, and give a game that is just starting a moment to listen.
        // A game that took the knock but never answers (stopped, hung) is
        // waited for only as long as the whole start may wait.
        if (ocupado) {
            const Respuesta r = Llamar(RutaEnchufe(), token, int(qMax<qint64>(1, esperaMs - reloj.elapsed())));
            if (r == Respuesta::Respondio)
                return Arranque::YaAbierta;
        }
        if (reloj.hasExpired(esperaMs)) {
            motivo = ocupado ? QStringLiteral("otro proceso tiene %1 y no responde").arg(Texto(RutaCerrojo()))
                             : QStringLiteral("%1 está ocupada").arg(Texto(carpeta));
            return Arranque::SinCerrojo;
        }
        QThread::msleep(20);
    }
}

void InstanciaUnica::Escuchar(int dir)
{
    const std::string ruta = RutaEnchufe();
    const std::string nombreEnchufe = nombre + ".socket";
    sockaddr_un a;
    if (!Direccion(ruta, a)) {
        motivo = QStringLiteral("la ruta %1 es demasiado larga para un enchufe; "
                                "otro arranque no podrá traer este juego al frente")
                     .arg(Texto(ruta));
        return;
    }
    // Only the holder of the lock gets here, so whatever is in the socket's
    // place is a leftover.
    Quitar(dir, nombreEnchufe);
    // Non-blocking: a start that gave up between the event loop's look and
    // the accept leaves nothing to wait for.
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0 ||
        ::listen(fd.get(), 64) != 0) {
        motivo = QStringLiteral("no se puede escuchar en %1 (%2)").arg(Texto(ruta), Error());
        return;
    }
    // The folder is closed to others already, which is what guards the
    // socket; this only says so on the socket too.
    [[maybe_unused]] const int cerrado = ::fchmodat(dir, nombreEnchufe.c_str(), 0600, 0);
    enchufe = std::move(fd);
}

void InstanciaUnica::AlLlamar(std::function<void(const QByteArray& token)> llamada)
{
    if (!enchufe)
        return;
    alLlamar = std::move(llamada);
    if (avisoEnchufe)
        return;
    // Knocks that came while the window was being built wait in the
    // socket's queue; the notifier reports them once the event loop runs.
    avisoEnchufe = new QSocketNotifier(qintptr(enchufe.get()), QSocketNotifier::Read, raiz.get());
    QObject::connect(avisoEnchufe, &QSocketNotifier::activated, avisoEnchufe, [this] { Aceptar(); });
}

void InstanciaUnica::Aceptar()
{
    // A round takes what the queue holds now, up to a bound, and leaves the
    // rest for the next turn of the event loop.
    for (int vuelta = 0; vuelta < 64; ++vuelta) {
        Descriptor conexion(::accept4(enchufe.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        const int fd = conexion.get();
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Only this user's processes reach the folder; the check says so
        // again in case the folder's rights were ever opened. Root reaches
        // everything anyway.
        ucred quien {};
        socklen_t largo = sizeof(quien);
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &quien, &largo) != 0 ||
            (quien.uid != ::geteuid() && quien.uid != 0))
            continue;
        // Connections that say nothing must not keep a real start waiting,
        // nor hold the game's descriptors: with too many open, the oldest,
        // nearest its end anyway, makes room.
        if (int(conexiones.size()) >= ConexionesMaximas) {
            const auto vieja = std::min_element(conexiones.begin(), conexiones.end(), [](const auto& a, const auto& b) {
                return a.second.orden < b.second.orden;
            });
            Cerrar(vieja->first);
        }
        Conexion& c = conexiones[fd];
        c.fd = std::move(conexion);
        c.orden = ++llegadas;
        c.aviso = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, raiz.get());
        QObject::connect(c.aviso, &QSocketNotifier::activated, c.aviso, [this, fd] { Leer(fd); });
        // A knock that never sends its line is dropped, so that no stray
        // connection lingers for the life of the game.
        c.plazo = new QTimer(raiz.get());
        c.plazo->setSingleShot(true);
        QObject::connect(c.plazo, &QTimer::timeout, c.plazo, [this, fd] { Cerrar(fd); });
        c.plazo->start(EsperaLineaMs);
    }
}

void InstanciaUnica::Leer(int fd)
{
    const auto it = conexiones.find(fd);
    if (it == conexiones.end())
        return;
    QByteArray& leido = it->second.leido;
    for (;;) {
        char bloque[256];
        const ssize_t n = ::recv(fd, bloque, sizeof(bloque), 0);
        if (n > 0) {
            leido.append(bloque, n);
            // Whoever sends this much without a line is not a start.
            if (!leido.contains('\n') && leido.size() >= llamada::LineaMaxima) {
                Cerrar(fd);
                return;
            }
            if (leido.contains('\n'))
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The other end went before its line was whole.
        Cerrar(fd);
        return;
    }
    const qsizetype fin = leido.indexOf('\n');
    const std::optional<QByteArray> token = fin < llamada::LineaMaxima ? llamada::Leer(leido.left(fin + 1))
                                                                       : std::nullopt;
    if (token) {
        // Three bytes into a socket that has sent nothing yet always fit.
        [[maybe_unused]] const ssize_t enviado = ::send(fd, llamada::Respuesta.constData(),
                                                        size_t(llamada::Respuesta.size()), MSG_NOSIGNAL);
    }
    Cerrar(fd);
    // Last: the game may come forward now, and nothing of this knock is
    // held any longer.
    if (token && alLlamar)
        alLlamar(*token);
}

void InstanciaUnica::Cerrar(int fd)
{
    const auto it = conexiones.find(fd);
    if (it == conexiones.end())
        return;
    // Either may be the one whose signal is running: they go once it has
    // returned.
    it->second.aviso->setEnabled(false);
    it->second.aviso->deleteLater();
    it->second.plazo->stop();
    it->second.plazo->deleteLater();
    conexiones.erase(it);
}
