#!/usr/bin/env bash
# What the running game costs the machine, measured as a player's desktop sees it: a private
# Xvfb (1024x768x24), the built program started from a copy of its program folder, windowed,
# with the dummy audio driver.
#   - ms from exec to the first mapped window, and to the first frame that is not one colour
#     (the median of FOOTPRINT_STARTS starts, 5 unless set);
#   - the CPU share of one core over a 10 s window on the logo, on the active main menu and in
#     play (reached with keys and clicks once the menus are up);
#   - peak resident memory (VmHWM).
# When ltris is installed (/usr/games/ltris) it is measured the same way in the same run (its
# start, its menu and a game) and the ratios are printed.
#
# usage: bench/footprint.sh [PROGRAM_DIR] [SECONDS]   (defaults: build/bin, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
program_dir=$(cd "${1:-build/bin}" && pwd)
seconds=${2:-10}
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "footprint: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 150 199); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
[[ -n $display ]] || { echo "footprint: no free X display" >&2; exit 1; }
# -noreset: the server would reset when its last client goes, refusing the next program
# for a moment.
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The probe connects to the display and listens for windows being mapped before it starts the
# program itself, so the figure is the program's own time from exec to its window (not the
# probe's start-up or a poller's fork); then it polls for a frame that is not one colour and
# samples the process's CPU time over the given phases. Prints "key value" lines.
probe() { # name-regex log-file command phases...
  python3 - "$@" <<'PY'
import atexit, ctypes, os, re, select, statistics, subprocess, sys, time
name, log_file, command = re.compile(sys.argv[1]), sys.argv[2], sys.argv[3].split()
phases = sys.argv[4:]
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XGetPixel.restype = ctypes.c_ulong
x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x.XDestroyImage.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
# A window that is not viewable yet, or already gone, answers with an error; Xlib's default
# handler would end the probe, this one lets it go on.
ERRFN = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERRFN(lambda display, event: 0)
x.XSetErrorHandler(ignore_errors)
SubstructureNotifyMask, MapNotify = 1 << 19, 19
x.XSelectInput(d, x.XDefaultRootWindow(d), SubstructureNotifyMask)
x.XSync(d, 0)

class MapEvent(ctypes.Structure):  # XMapEvent, padded to the size of an XEvent
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int), ("pad", ctypes.c_long * 24)]
def title(win):
    text = ctypes.c_char_p()
    if not x.XFetchName(d, win, ctypes.byref(text)) or not text.value:
        return ""
    value = text.value.decode("latin-1")
    x.XFree(text)
    return value
def not_one_colour(win):
    img = x.XGetImage(d, win, 0, 0, 640, 480, 0xFFFFFFFF, 2)
    if not img:
        return False
    first = x.XGetPixel(img, 0, 0)
    varied = any(x.XGetPixel(img, px, py) != first for py in range(0, 480, 24) for px in range(0, 640, 16))
    x.XDestroyImage(img)
    return varied

def cpu_ticks():
    f = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return int(f[11]) + int(f[12])
# Some programs name their window only after mapping it: a mapped window counts from the moment
# it also carries the name.
PropertyChangeMask, PropertyNotify = 1 << 22, 28
def start():
    """Starts the program; its process, its window and the ms to the window and to a drawn frame."""
    start_ns = time.monotonic_ns()
    def ms(): return (time.monotonic_ns() - start_ns) / 1e6
    app = subprocess.Popen(command, stdout=open(log_file, "w"), stderr=subprocess.STDOUT)
    # However the probe ends, the program ends with it: a close request would open the game's
    # quit question, and the figures are taken by then.
    atexit.register(lambda: app.poll() is None and app.kill())
    mapped, win, event = set(), None, MapEvent()
    while win is None:
        if app.poll() is not None: sys.exit("the program ended before its window appeared")
        if x.XPending(d) == 0:
            select.select([x.XConnectionNumber(d)], [], [], 0.05)
            continue
        x.XNextEvent(d, ctypes.byref(event))
        if event.type == MapNotify:
            mapped.add(event.window)
            x.XSelectInput(d, event.window, PropertyChangeMask)
        elif event.type != PropertyNotify:
            continue
        # Both events carry the window in one place: XPropertyEvent's window is XMapEvent's event.
        shown = event.window if event.type == MapNotify else event.event
        if shown in mapped and name.search(title(shown)):
            win = shown
    mapped_ms = ms()
    while not not_one_colour(win) and ms() < 10000:
        time.sleep(0.005)
    return app, win, mapped_ms, (ms() if ms() < 10000 else None)
# On a shared machine one start can take twice another: the start figures are the median of a
# few starts, the last of which goes on through the phases.
starts = []
for attempt in range(int(os.environ.get("FOOTPRINT_STARTS", "5"))):
    if starts:
        starts[-1][0].kill()
        starts[-1][0].wait()
        time.sleep(0.3)
    starts.append(start())
app, win = starts[-1][0], starts[-1][1]
pid = app.pid
print("pid", pid, flush=True)
print("mapped_ms", round(statistics.median(s[2] for s in starts)))
drawn = [s[3] for s in starts if s[3] is not None]
if drawn:
    print("first_frame_ms", round(statistics.median(drawn)))
hz = os.sysconf("SC_CLK_TCK")
for phase in phases:
    label, settle, length, keys = phase.split(":", 3)
    for step in filter(None, keys.split(",")):
        if step.startswith("click="):
            cx, cy = step[6:].split("x")
            subprocess.run(["xdotool", "mousemove", "--window", str(win), cx, cy, "click", "1"])
        elif step.startswith("type="):
            subprocess.run(["xdotool", "type", "--delay", "60", step[5:]])
        elif step.startswith("sleep="):
            time.sleep(float(step[6:]))
        elif step.startswith("hold="):
            subprocess.run(["xdotool", "keydown", step[5:]])
        else:
            subprocess.run(["xdotool", "key", step])
        time.sleep(0.3)
    time.sleep(float(settle))
    t0, c0 = time.monotonic(), cpu_ticks()
    time.sleep(float(length))
    t1, c1 = time.monotonic(), cpu_ticks()
    print(f"cpu_{label}", round(100.0 * (c1 - c0) / hz / (t1 - t0), 1))
for line in open(f"/proc/{pid}/status"):
    if line.startswith("VmHWM:"):
        print("peak_rss_mb", round(int(line.split()[1]) / 1024, 1))
PY
}

measure() { # label name-regex command phases...
  local label=$1 regex=$2 cmd=$3; shift 3
  probe "$regex" "$work/$label.log" "$cmd" "$@" > "$work/$label.figures" || {
    echo "footprint: $label: probe failed" >&2; cat "$work/$label.log" >&2; }
}

# Veltrix from a copy of its program folder, windowed, without the preferences dialog.
folder=$work/veltrix
mkdir -p "$folder"
cp -r "$program_dir"/. "$folder"/
rm -f "$folder/config.txt"
printf '[= Game Options =]\r\nShowPrefWindow=FALSE\r\nFullScreen=FALSE\r\n' > "$folder/config.txt"
# logo; a key, the fade and the menu's loading; play: Play, a new name, Enter, stage 1 on the level
# pack, and the Down arrow held so figures keep falling.
measure veltrix '^Veltrix$' "$folder/veltrix" \
  "logo:1:$seconds:" \
  "menu:9:$seconds:space" \
  "play:4:$seconds:click=400x135,sleep=3,type=Bench,Return,sleep=3,click=472x520,sleep=4,hold=Down"

have_peer=
if [[ -x /usr/games/ltris ]]; then
  have_peer=1
  export HOME=$work/home; mkdir -p "$HOME"
  measure ltris 'LTris' "/usr/games/ltris" "menu:1:$seconds:" "play:1:$seconds:Return,Return,hold=Down"
fi

python3 - "$work" "$have_peer" <<'PY'
import sys
work, peer = sys.argv[1], bool(sys.argv[2])
def load(label):
    try:
        return dict(l.split() for l in open(f"{work}/{label}.figures") if l.strip())
    except FileNotFoundError:
        return {}
v = load("veltrix")
rows = [("start to mapped window (ms)", "mapped_ms", "mapped_ms"),
        ("start to first drawn frame (ms)", "first_frame_ms", "first_frame_ms"),
        ("CPU on the logo (% of a core)", "cpu_logo", None),
        ("CPU on the main menu (% of a core)", "cpu_menu", "cpu_menu"),
        ("CPU in play (% of a core)", "cpu_play", "cpu_play"),
        ("peak RSS (MB)", "peak_rss_mb", "peak_rss_mb")]
l = load("ltris") if peer else {}
print(f"{'figure':38} {'veltrix':>9}" + (f" {'ltris':>9} {'ratio':>7}" if peer else ""))
for title, vk, lk in rows:
    line = f"{title:38} {v.get(vk, '-'):>9}"
    if peer:
        lv = l.get(lk, "-") if lk else "-"
        try:
            ratio = f"{float(v[vk]) / float(lv):.2f}"
        except (KeyError, ValueError, ZeroDivisionError):
            ratio = "-"
        line += f" {lv:>9} {ratio:>7}"
    print(line)
PY
