# A private desktop session for the game with the real screen reader, Orca,
# listening: Xvfb, a session bus, the accessibility bus, openbox and Orca
# speaking Spanish through speech-dispatcher and espeak-ng to a null sound
# device. Orca's debug log, $tmp/orca.out, holds what it spoke ("SPEECH
# OUTPUT" lines). Sourced with $binario set; starts the game as $juego.
# Exits 77 (skipped) when a tool is missing.
#
# Orca allows one instance per user: "orca --replace" kills every other Orca
# of the user, whatever session it speaks in, and without it Orca refuses to
# start beside one. The session never replaces anyone's screen reader: when
# an Orca of this user already runs, it skips.
aqui_sesion=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3
for herramienta in Xvfb dbus-launch xdotool xprop openbox orca speech-dispatcher espeak-ng $python; do
  command -v "$herramienta" >/dev/null || { echo "SKIP: $herramienta is missing"; exit 77; }
done
lanzador=/usr/libexec/at-spi-bus-launcher
[[ -x $lanzador ]] || { echo "SKIP: at-spi2-core is missing"; exit 77; }
$python -c 'import pyatspi, orca.settings' 2>/dev/null || { echo "SKIP: python3-pyatspi or orca is missing"; exit 77; }
pgrep -u "$(id -u)" -x orca >/dev/null && { echo "SKIP: an Orca of this user is running; it is not replaced"; exit 77; }

tmp=$(mktemp -d)
mkdir -m 700 "$tmp/rt"
mkdir -p "$tmp/home" "$tmp/datos" "$tmp/config/speech-dispatcher" "$tmp/cache"
pids=()
terminar() {
  [[ -n ${juego:-} ]] && kill -KILL "$juego" 2>/dev/null || true
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do kill "${pids[k]}" 2>/dev/null || true; done
  [[ -n ${DBUS_SESSION_BUS_PID:-} ]] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  if [[ ${CONSERVAR_ORCA:-} ]]; then echo "log kept in $tmp"; else rm -rf "$tmp"; fi
}
trap terminar EXIT

# Sound to nowhere; speech-dispatcher with espeak-ng in Spanish.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$tmp/home/.asoundrc"
ln -sfn /etc/speech-dispatcher/modules "$tmp/config/speech-dispatcher/modules"
{
  grep -E '^(SymbolsPreproc|SymbolsPreprocFile)' /etc/speech-dispatcher/speechd.conf || true
  printf 'DefaultModule espeak-ng\nDefaultLanguage "es"\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
  printf 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
} >"$tmp/config/speech-dispatcher/speechd.conf"

# -noreset: otherwise the server resets whenever its last client leaves, as
# dbus-launch does a moment after it starts, and refuses whoever connects
# meanwhile; that was openbox, in about one start in seven.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/pantalla" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $tmp/pantalla ]] && break; sleep 0.1; done
[[ -s $tmp/pantalla ]] || { echo "FAIL: Xvfb did not start"; exit 1; }

export DISPLAY=:$(cat "$tmp/pantalla") HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/rt XDG_DATA_HOME=$tmp/datos
export XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache
eval "$(dbus-launch --sh-syntax)"
"$lanzador" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
# Without a window manager nothing gives the main window the focus back when
# the hall of fame closes: the keys still reach the game under the pointer,
# but Qt never sees it active and sends no focus events, so Orca falls
# silent. So the game starts only once openbox has taken the screen.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { echo "FAIL: openbox did not start"; cat "$tmp/openbox.log"; exit 1; }

# Orca's settings, so that it starts speaking at once without its setup
# dialog, and a debug log written line by line.
$python "$aqui_sesion/ajustes_orca.py" "$tmp/datos/orca"
: >"$tmp/orca.out"
orca --debug-file="$tmp/orca.out" >"$tmp/orca.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -aq "SPEECH OUTPUT" "$tmp/orca.out" && break; sleep 0.1; done
grep -aq "SPEECH OUTPUT" "$tmp/orca.out" || { echo "FAIL: Orca did not start speaking"; cat "$tmp/orca.log"; exit 1; }

# With TOLVIN_ORCA_CARGA set, the game starts beside two busy loops, as on
# a machine busy with other work, which end once Orca has spoken: Qt's
# bridge to the screen reader then comes up after the window has, and the
# start must be heard all the same. What Orca said from the start on
# begins at line $inicio_juego of its log.
cargas=()
if [[ -n ${TOLVIN_ORCA_CARGA:-} ]]; then
  for _ in 1 2; do
    (while :; do :; done) &
    cargas+=($!)
    pids+=($!)
  done
fi
inicio_juego=$(wc -l <"$tmp/orca.out")
export inicio_juego
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$binario" >"$tmp/juego.log" 2>&1 &
juego=$!
pids+=($juego)
xdotool search --sync --onlyvisible --pid "$juego" >/dev/null
if ((${#cargas[@]})); then
  for _ in $(seq 200); do
    tail -n +"$((inicio_juego + 1))" "$tmp/orca.out" | grep -aq "SPEECH OUTPUT" && break
    sleep 0.1
  done
  kill "${cargas[@]}" 2>/dev/null || true
fi

