// The closing signals turned into events of the main loop.
#include "platform/senales.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket's end the handler writes to, which it can only find here.
int paraElManejador = -1;
constexpr int Senales[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void AlRecibir(int senal)
{
    const int errnoGuardado = errno;
    const auto byte = static_cast<unsigned char>(senal);
    // write() is async-signal-safe; a full socket only loses a repeat.
    [[maybe_unused]] const auto escrito = ::write(paraElManejador, &byte, 1);
    errno = errnoGuardado;
}

} // namespace

SenalesDeCierre::SenalesDeCierre(QObject* padre)
    : QObject(padre)
{
    int extremos[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, extremos) != 0)
        return;
    escritura = Descriptor(extremos[0]);
    lectura = Descriptor(extremos[1]);
    paraElManejador = escritura.get();
    aviso = new QSocketNotifier(lectura.get(), QSocketNotifier::Read, this);
    connect(aviso, &QSocketNotifier::activated, this, [this] {
        unsigned char bytes[256];
        ssize_t leidos = 0;
        int primera = 0;
        while ((leidos = ::read(lectura.get(), bytes, sizeof bytes)) > 0)
            if (!primera)
                primera = bytes[0];
        if (primera && !recibida) {
            recibida = true;
            Q_EMIT Recibida(primera);
        }
    });
    struct sigaction accion = {};
    accion.sa_handler = AlRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int s : Senales)
        ::sigaction(s, &accion, nullptr);
}

SenalesDeCierre::~SenalesDeCierre()
{
    if (!aviso)
        return;
    // Once the game is ending, the rest of a burst must not kill it on its
    // way out.
    struct sigaction porDefecto = {};
    porDefecto.sa_handler = recibida ? SIG_IGN : SIG_DFL;
    sigemptyset(&porDefecto.sa_mask);
    for (int s : Senales)
        ::sigaction(s, &porDefecto, nullptr);
    delete aviso;
    paraElManejador = -1;
}
