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

# Stops the bench unless every program named is on the PATH.
requerir() {
    local h
    for h in "$@"; do
        command -v "$h" >/dev/null || { echo "missing $h" >&2; exit 1; }
    done
}

# Time on the processor of all the threads of a process, in nanoseconds.
ns_cpu() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d\n", s}'; }

# A fingerprint of the top strip of the screen, where the game's clock and
# the bare clock windows' are drawn (needs import and md5sum).
franja() { import -window root -crop 1024x30+0+0 rgb:- 2>/dev/null | md5sum | cut -c1-12; }

# Starts the clock of a game whose window is up: Play, then the first card
# of the default 16-card deal (its picture spans about x 11..246, y 38..214
# at 1024x768); then the pointer goes out of the way, so that no hover or
# tooltip adds work.
arrancar_reloj() {
    xdotool mousemove 16 16 click 1
    sleep 0.5
    xdotool mousemove 128 126 click 1
    sleep 0.3
    xdotool mousemove 1000 740
}

# The clean-up of a bench that runs one program at a time and keeps its PID
# in PID_ACTUAL.
PID_ACTUAL=
limpiar_actual() {
    if [[ -n $PID_ACTUAL ]]; then kill "$PID_ACTUAL" 2>/dev/null || true; fi
    limpiar_xvfb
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
