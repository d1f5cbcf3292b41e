# Shared by the bench scripts, which source it: a private Xvfb on the first
# free display. arrancar_xvfb sets and exports DISPLAY and sets XVFB_PID;
# sourcing creates the scratch folder TMPDIR_BANCO; the caller's clean-up
# (limpiar_xvfb, or its own) kills the server and removes the folder.
# preparar_programa does all of it for a bench that runs one program.

TMPDIR_BANCO=$(mktemp -d)
XVFB_PID=

arrancar_xvfb() {
    local n pantalla=
    for n in $(seq 90 199); do
        if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then pantalla=$n; break; fi
    done
    [[ -n $pantalla ]] || { echo "no free display" >&2; exit 1; }
    export DISPLAY=:$pantalla
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    # -noreset: otherwise the server resets whenever its last client leaves
    # and refuses the next program for a moment.
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >"$TMPDIR_BANCO/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        xwininfo -root >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start" >&2
    exit 1
}

# The lines the ends of a bench print, so that a figure read on a busy
# machine can be told apart.
carga_media() { # start|end
    echo "load average at the $1: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# The clean-up of a bench that starts nothing but the server.
limpiar_xvfb() {
    if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$TMPDIR_BANCO"
}

# For a bench whose timing is all done by one program, bench/NAME of the
# build folder: checks that it is built and that Xvfb is there, cleans up on
# exit, starts the server and prints the load average at the start. Sets PROG.
preparar_programa() { # build-dir NAME
    PROG=$1/bench/$2
    trap limpiar_xvfb EXIT
    [[ -x $PROG ]] || { echo "missing $PROG: build it first (cmake --build $1 --target $2)" >&2; exit 1; }
    command -v Xvfb >/dev/null || { echo "missing Xvfb" >&2; exit 1; }
    arrancar_xvfb
    carga_media start
}
