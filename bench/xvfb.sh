# Shared by the bench scripts, which source it: a private Xvfb on the first
# free display. Sets and exports DISPLAY, creates the scratch folder
# TMPDIR_BANCO and sets XVFB_PID; the caller's clean-up kills the server and
# removes the folder.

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
