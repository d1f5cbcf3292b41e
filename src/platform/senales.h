// SIGTERM, SIGINT and SIGHUP as ordinary events: the handler only writes to
// a socket, and the event loop does the work, where anything is allowed.
// Only the first signal is passed on: a burst of them ends the game once.
#pragma once

#include "platform/descriptor.h"

#include <QObject>

class QSocketNotifier;

class SenalesDeCierre : public QObject {
    Q_OBJECT
public:
    // One instance per process; it owns the three signals until destroyed.
    explicit SenalesDeCierre(QObject* padre = nullptr);
    ~SenalesDeCierre() override;

Q_SIGNALS:
    void Recibida(int senal);

private:
    // The handler writes to one end, the event loop reads the other.
    Descriptor escritura;
    Descriptor lectura;
    QSocketNotifier* aviso = nullptr;
    bool recibida = false;
};
