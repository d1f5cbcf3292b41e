// Preloaded into a program by arranque.sh: prints the wall-clock moment of the first picture it sends to the X server.
//
// Qt's X11 back end sends a window's drawing with MIT-SHM (xcb_shm_put_image)
// or, without it, with xcb_put_image; the first call of either is the first
// frame leaving the program, already painted. The line goes to stderr as
// "PRIMER_CUADRO <microseconds since the epoch>".
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

struct Cookie {
    unsigned int sequence;
};

bool visto = false;

void Anotar()
{
    if (visto)
        return;
    visto = true;
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::fprintf(stderr, "PRIMER_CUADRO %lld\n",
                 static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000);
}

// The X libraries come with Qt's platform plugin, loaded without putting
// their symbols in the global scope, so they are looked up by name.
template <class F>
F Real(const char* biblioteca, const char* nombre)
{
    return reinterpret_cast<F>(dlsym(dlopen(biblioteca, RTLD_LAZY | RTLD_NOLOAD), nombre));
}

} // namespace

extern "C" {

Cookie xcb_shm_put_image(void* c, uint32_t d, uint32_t gc, uint16_t tw, uint16_t th, uint16_t sx, uint16_t sy,
                         uint16_t sw, uint16_t sh, int16_t dx, int16_t dy, uint8_t depth, uint8_t format,
                         uint8_t send_event, uint32_t seg, uint32_t offset)
{
    using Funcion = Cookie (*)(void*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                               uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);
    static const Funcion real = Real<Funcion>("libxcb-shm.so.0", "xcb_shm_put_image");
    Anotar();
    return real(c, d, gc, tw, th, sx, sy, sw, sh, dx, dy, depth, format, send_event, seg, offset);
}

Cookie xcb_put_image(void* c, uint8_t format, uint32_t d, uint32_t gc, uint16_t w, uint16_t h, int16_t dx, int16_t dy,
                     uint8_t left_pad, uint8_t depth, uint32_t len, const uint8_t* data)
{
    using Funcion = Cookie (*)(void*, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t,
                               uint8_t, uint32_t, const uint8_t*);
    static const Funcion real = Real<Funcion>("libxcb.so.1", "xcb_put_image");
    Anotar();
    return real(c, format, d, gc, w, h, dx, dy, left_pad, depth, len, data);
}
}
