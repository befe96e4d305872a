#!/usr/bin/env bash
# The first start's preferences in a real window under Xvfb: with "ShowPrefWindow=True" a 366 x 425
# window titled "Preferences" comes first, before any game window; the keyboard works it (Tab to the
# keyboard box, Space unticks it and the mouse box is ticked, Enter is OK); then the dialog is gone,
# the game's window appears and "config.txt" holds the choice. Screenshots go to
# test-output/preferences/ of the working directory, as PNG.
# $1: the built program folder.
set -euo pipefail

program_dir=${1:?usage: preferences.sh PROGRAM_DIR}
script_name=preferences
lib=$(dirname "$0")/lib
source "$lib/game_in_xvfb.sh"

shots=$PWD/test-output/preferences
mkdir -p "$shots"
rm -f "$shots"/*.png
make_program_folder "$program_dir"
printf '[= Game Options =]\r\nShowPrefWindow=True\r\nFullScreen=False\r\nKeyboardControl=True\r\nMouseControl=False\r\n' \
  > "$folder/config.txt"
start_xvfb 241 290

launch_game
wait_for_window Preferences
dialog=$window
[[ -z $(find_window) ]] || fail "the game's window is there beside the dialog"
geometry=$(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: //p')
[[ $geometry == 366x425 ]] || fail "the dialog is $geometry, not 366x425"

PYTHONPATH=$lib python3 - "$dialog" "$shots" "$game_pid" <<'PY' || fail "see above"
import os, subprocess, sys, time
from xwindow import Window, save_png

dialog, shots, game_pid = Window(sys.argv[1]), sys.argv[2], int(sys.argv[3])
W, H = 366, 425
MONEY_GREEN = bytes((192, 220, 192))

def fail(msg):
    sys.exit("preferences: FAIL: " + msg)

def pixel(rows, x, y):
    return rows[y][3 * x:3 * x + 3]

def wait_for(what, test, timeout):
    end = time.time() + timeout
    while time.time() < end:
        try:
            os.kill(game_pid, 0)
        except OSError:
            fail("the game ended while waiting for " + what)
        rows = dialog.shot(W, H)
        if test(rows):
            return rows
        time.sleep(0.1)
    fail("timed out waiting for " + what)

def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True, timeout=10)
    time.sleep(0.3)

# The dialog as drawn: money green round its pictures, the keyboard box ticked, the mouse box not.
KEYBOARD_BOX, MOUSE_BOX = (76, 152), (56, 292)  # the middle of each tick
shown = wait_for("the dialog's picture", lambda rows: pixel(rows, 3, 3) == MONEY_GREEN and
                 len({pixel(rows, x, y) for x in range(60, 300, 7) for y in range(40, 140, 7)}) > 20, 10)
time.sleep(0.3)
shown = dialog.shot(W, H)
save_png(shown, os.path.join(shots, "1-dialog.png"))
if pixel(shown, *KEYBOARD_BOX) != b"\0\0\0" or pixel(shown, *MOUSE_BOX) == b"\0\0\0":
    fail("the boxes do not show the options (keyboard on, mouse off)")

subprocess.run(["xdotool", "windowfocus", "--sync", str(dialog.window)], check=False, timeout=5)
key("Tab")
key("space")
rows = wait_for("the mouse box ticked", lambda rows: pixel(rows, *MOUSE_BOX) == b"\0\0\0", 5)
save_png(rows, os.path.join(shots, "2-mouse-chosen.png"))
if pixel(rows, *KEYBOARD_BOX) == b"\0\0\0":
    fail("Space on the keyboard box left it ticked")
key("Return")
PY

wait_for_window Veltrix
[[ -z $(find_window_named Preferences) ]] || fail "the dialog stayed"
config=$(tr -d '\r' < "$folder/config.txt")
for item in ShowPrefWindow=False KeyboardControl=False MouseControl=True FullScreen=False; do
  grep -qx "$item" <<<"$config" || fail "config.txt lacks $item:
$config"
done

PYTHONPATH=$lib python3 - "$window" "$shots" <<'PY' || fail "see above"
import os, sys, time
from xwindow import Window, save_png
window, shots = Window(sys.argv[1]), sys.argv[2]
end = time.time() + 10
while time.time() < end:
    rows = window.shot()
    if len({r[i:i + 3] for r in rows[::8] for i in range(0, len(r), 24)}) > 20:
        save_png(rows, os.path.join(shots, "3-game-window.png"))
        sys.exit(0)
    time.sleep(0.1)
sys.exit("preferences: FAIL: the game's window showed no picture")
PY

# A close request during the logo ends the game.
send_close_request
expect_clean_exit
echo "preferences: ok ($(ls "$shots" | wc -l) screenshots in $shots)"
