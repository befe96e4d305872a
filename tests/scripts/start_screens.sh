#!/usr/bin/env bash
# The built game's first screens in a real window under Xvfb: the logo shows, a key starts its
# fade, the main menu loads and becomes active with its five buttons, the mouse over Play lights
# it, and a window-manager close request (the quit question, then insisted on) ends the game with
# exit code 0. What the screen shows is waited for by polling the window's pixels; screenshots go
# to test-output/start-screens/ of the working directory, as PNG.
# $1: the built program folder.
set -euo pipefail

program_dir=${1:?usage: start_screens.sh PROGRAM_DIR}
script_name=start_screens
lib=$(dirname "$0")/lib
source "$lib/game_in_xvfb.sh"

shots=$PWD/test-output/start-screens
mkdir -p "$shots"
rm -f "$shots"/*.png
make_program_folder "$program_dir"
start_xvfb 141 190
start_game

PYTHONPATH=$lib python3 - "$window" "$shots" "$game_pid" <<'PY' || fail "see above"
import os, subprocess, sys, time
from xwindow import Window, changed, save_png, W, H

window, shots, game_pid = Window(sys.argv[1]), sys.argv[2], int(sys.argv[3])

def fail(msg):
    sys.exit("start_screens: FAIL: " + msg)

def alive():
    try:
        os.kill(game_pid, 0)
        return True
    except OSError:
        return False

def xdotool(*args, timeout=10):
    subprocess.run(["xdotool", *args], check=True, timeout=timeout)

def wait_for(what, test, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if not alive():
            fail("the game ended while waiting for " + what)
        rows = window.shot()
        if test(rows):
            return rows
        time.sleep(0.1)
    fail("timed out waiting for " + what)

def settled(name):
    time.sleep(0.3)
    rows = window.shot()
    save_png(rows, os.path.join(shots, name))
    return rows

def colours(rows):
    return len({r[i:i + 3] for r in rows[::8] for i in range(0, len(r), 24)})

WHOLE = (0, 0, W, H)
PLAY = (233, 9, 551, 93)
BUTTONS = {"Play": PLAY, "Quit": (540, 64, 652, 186), "Help": (134, 65, 248, 187),
           "High scores": (99, 315, 268, 554), "Options": (519, 313, 686, 554)}
win = str(window.window)

# The logo: a picture, not one colour, that stays while nobody presses anything.
logo = wait_for("the logo", lambda rows: colours(rows) > 20, 10)
time.sleep(1.0)
if changed(logo, window.shot(), WHOLE) > 1000:
    fail("the logo changed on its own")
logo = settled("1-logo.png")

# A key starts the fade; the loading screen replaces the logo.
xdotool("mousemove", "--window", win, "760", "580")
subprocess.run(["xdotool", "windowfocus", "--sync", win], check=False, timeout=5)
xdotool("key", "--clearmodifiers", "q")
pressed = time.time()
wait_for("the loading screen", lambda rows: changed(logo, rows, WHOLE) > W * H // 3, 5)
loading = settled("2-loading.png")

# About 8 s later the menu is active: all five buttons have appeared over the backdrop.
wait_for("the active main menu", lambda rows: all(changed(loading, rows, r) > 1500 for r in BUTTONS.values()), 20)
elapsed = time.time() - pressed
if elapsed < 6.5:
    fail("the menu was active %.1f s after the key, sooner than its loading takes" % elapsed)
menu = settled("3-menu-active.png")
print("start_screens: the menu was active %.1f s after the key" % elapsed)

# The mouse over Play lights it, and nothing else.
xdotool("mousemove", "--window", win, "392", "51")
wait_for("Play's highlight", lambda rows: changed(menu, rows, PLAY) > 3000, 5)
lit = settled("4-menu-play-lit.png")
for name, rect in BUTTONS.items():
    if name != "Play" and changed(menu, lit, rect) > 100:
        fail(name + " changed when the mouse went over Play")

# A close request on the menu asks the game's own quit question.
window.close_request()
wait_for("the quit question", lambda rows: changed(lit, rows, (250, 200, 550, 400)) > 5000, 5)
settled("5-quit-question.png")
PY

# A second close request while the question is up insists.
send_close_request
expect_clean_exit
echo "start_screens: ok ($(ls "$shots" | wc -l) screenshots in $shots)"
