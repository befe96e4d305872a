#!/usr/bin/env bash
# The built game in a real window under Xvfb: one 800 x 600 window titled "Veltrix" that keeps
# running; a second start raises it and ends at once without touching a file; a window-manager
# close request ends the game with exit code 0 after it has written "config.txt".
# $1: the built program folder.
set -euo pipefail

program_dir=${1:?usage: real_window.sh PROGRAM_DIR}
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "real_window: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "real_window: FAIL: $*" >&2; [[ -f $work/game.log ]] && cat "$work/game.log" >&2; exit 1; }

# A program folder of our own, windowed and without the preferences dialog.
folder=$work/game
mkdir -p "$folder"
cp -r "$program_dir"/. "$folder"/
rm -f "$folder"/config.txt
printf '[= Game Options =]\r\nShowPrefWindow=FALSE\r\nFullScreen=FALSE\r\n' > "$folder/config.txt"

# A free display number.
display=
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
[[ -n $display ]] || fail "no free X display"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
# The CI exports the dummy video driver for the headless tests; this one needs the real window.
export DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

find_window() { xdotool search --onlyvisible --name '^Veltrix$' 2>/dev/null || true; }

"$folder/veltrix" >"$work/game.log" 2>&1 &
game_pid=$!
window=
for _ in $(seq 100); do
  window=$(find_window | head -n1)
  [[ -n $window ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
  sleep 0.1
done
[[ -n $window ]] || fail "no window titled Veltrix appeared"
[[ $(find_window | wc -l) -eq 1 ]] || fail "more than one Veltrix window"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ $geometry == 800x600 ]] || fail "window is $geometry, not 800x600"

# Still running its loop a while later.
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on its own"

# A second start while the first runs: raises the first, ends at once, touches no file.
snapshot() { (cd "$folder" && find . -type f -printf '%p %s %T@\n' | sort); }
# The first start rewrites picture files while it loads; wait until its folder is at rest.
before=$(snapshot)
for _ in $(seq 40); do
  sleep 0.5
  now=$(snapshot)
  [[ $now == "$before" ]] && break
  before=$now
done
start=$(date +%s%N)
timeout 10 "$folder/veltrix" >"$work/second.log" 2>&1 || fail "the second start ended with $?"
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
(( elapsed_ms < 3000 )) || fail "the second start took ${elapsed_ms} ms"
after=$(snapshot)
[[ $before == "$after" ]] || fail "the second start changed files: $(diff <(echo "$before") <(echo "$after"))"
[[ $(find_window | wc -l) -eq 1 ]] || fail "the second start opened a window"

# The window manager's close request (WM_DELETE_WINDOW), as the title-bar button sends it.
python3 - "$window" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("cannot open the display")
ev = Event()
ev.client.type = 33  # ClientMessage
ev.client.window = int(sys.argv[1])
ev.client.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
ev.client.format = 32
ev.client.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
ev.client.data[1] = 0  # CurrentTime
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(d, ev.client.window, 0, 0, ctypes.byref(ev))
x.XFlush(d)
x.XCloseDisplay(d)
PY

status=
for _ in $(seq 100); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
[[ -n $status ]] || fail "the game did not end within 10 s of the close request"
game_pid=
[[ $status -eq 0 ]] || fail "the game ended with exit code $status"
grep -q '^MouseControl=' "$folder/config.txt" || fail "config.txt was not written at close"
echo "real_window: ok"
