// An open file descriptor that closes itself: every early return, error
// path and exception closes what was opened, with no close() written by hand.
// System calls alone, safe inside exit().
#pragma once

#include <unistd.h>
#include <utility>

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() { Cerrar(); }

    Descriptor(Descriptor&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    Descriptor& operator=(Descriptor&& o) noexcept
    {
        if (this != &o) {
            Cerrar();
            fd = std::exchange(o.fd, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd; }
    bool valido() const { return fd >= 0; }
    explicit operator bool() const { return valido(); }

    // Hands the descriptor over to whoever will close it.
    int soltar() { return std::exchange(fd, -1); }

    // Closes now; false when close() reported an error (a delayed write
    // failure on some file systems), which a save must not ignore.
    bool Cerrar()
    {
        if (fd < 0)
            return true;
        return ::close(std::exchange(fd, -1)) == 0;
    }

private:
    int fd = -1;
};
