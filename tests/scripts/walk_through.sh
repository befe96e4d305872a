#!/usr/bin/env bash
# The whole way through the program in a real window under Xvfb, as a player goes: the logo, a
# key, the main menu, Play, a new player's name and Enter, the level pack with a difficulty and
# stage 1, 20 s or more of play with the keys until the score shows, Esc, the game menu's Quit to main menu, the menu's
# Quit and Yes. The game must end with exit code 0, having written players.lst with the player,
# config.txt naming it, sgames.sgx with a score above 0, and no error log entry. Every wait polls
# what the window shows; screenshots go to test-output/walk-through/ of the working directory.
# $1: the built program folder.
set -euo pipefail

program_dir=${1:?usage: walk_through.sh PROGRAM_DIR}
script_name=walk_through
lib=$(dirname "$0")/lib
source "$lib/game_in_xvfb.sh"

shots=$PWD/test-output/walk-through
mkdir -p "$shots"
rm -f "$shots"/*.png
make_program_folder "$program_dir"
# The help pages would open at the first level of a new game; this walk goes straight to play.
printf 'KeyboardControl=TRUE\r\nMouseControl=FALSE\r\nShowHelp=FALSE\r\n' >> "$folder/config.txt"
start_xvfb 191 240
start_game

player=Walker
PYTHONPATH=$lib python3 - "$window" "$shots" "$game_pid" "$player" <<'PY' || fail "see above"
import os, random, subprocess, sys, time
from xwindow import Window, changed, save_png, W, H

window, shots, game_pid, player = Window(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4]
win = str(window.window)
step = 0

def fail(msg):
    sys.exit("walk_through: FAIL: " + msg)

def alive():
    try:
        os.kill(game_pid, 0)
        return True
    except OSError:
        return False

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=10)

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

def wait_still(what, timeout=10):
    """Waits until three looks 0.3 s apart show the same picture: whatever moved has come to rest."""
    last = window.shot()
    same = 0
    def still(rows):
        nonlocal last, same
        same = same + 1 if changed(last, rows, WHOLE) == 0 else 0
        last = rows
        return same >= 2
    return wait_for(what, lambda rows: time.sleep(0.2) or still(rows), timeout)

def shot(name, rows=None):
    global step
    step += 1
    rows = rows or window.shot()
    save_png(rows, os.path.join(shots, "%02d-%s.png" % (step, name)))
    return rows

def count(rows, rect, test):
    left, top, right, bottom = rect
    return sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2)
               if test(rows[y][3 * x], rows[y][3 * x + 1], rows[y][3 * x + 2]))

def colours(rows):
    return len({r[i:i + 3] for r in rows[::8] for i in range(0, len(r), 24)})

def click(x, y):
    xdotool("mousemove", "--window", win, str(x), str(y))
    time.sleep(0.15)  # the game samples the cursor once per frame; the press must find it there
    xdotool("click", "1")

def hold(key, seconds):
    xdotool("keydown", key)
    time.sleep(seconds)
    xdotool("keyup", key)

WHOLE = (0, 0, W, H)
BUTTONS = {"Play": (233, 9, 551, 93), "Quit": (540, 64, 652, 186), "Help": (134, 65, 248, 187),
           "High scores": (99, 315, 268, 554), "Options": (519, 313, 686, 554)}
BLOCK = (270, 236, 530, 364)         # the name-entry block with no listed player
NAME_FIELD = (297, 282, 447, 300)    # where the typed name shows
TITLE = (30, 30, 310, 70)            # the level pack's heading
EASY = (32, 237, 144, 267)
SCORE_BOX = (662, 222, 770, 262)     # the score panel's digits
CELL1 = (471, 519)
GAME_MENU = (278, 178, 522, 422)
QUIT_TO_MAIN_MENU = (400, 309)
QUIT_QUESTION = (252, 210, 548, 390)
YES = (361, 353)

def cell1_open(rows):
    """Cell 1 no longer looks like cell 2, which a new player's level pack keeps shut."""
    cx, cy = CELL1
    differ = 0
    for y in range(cy - 30, cy + 30, 2):
        a, b = rows[y], rows[y - 73]
        for x in range(cx - 30, cx + 30, 2):
            if abs(a[3 * x + 2] - b[3 * (x - 73) + 2]) > 40:
                differ += 1
    return differ > 150

aqua = lambda r, g, b: r < 110 and g > 150 and b > 150
orange = lambda r, g, b: r > 200 and 100 < g < 230 and b < 120

# The logo, then a key: the main menu loads and becomes active.
logo = shot("logo", wait_for("the logo", lambda rows: colours(rows) > 20, 15))
xdotool("mousemove", "--window", win, "760", "580")
subprocess.run(["xdotool", "windowfocus", "--sync", win], check=False, timeout=5)
xdotool("key", "--clearmodifiers", "q")
loading = wait_for("the loading screen", lambda rows: changed(logo, rows, WHOLE) > W * H // 3, 10)
menu = shot("main-menu", wait_for("the active main menu", lambda rows: all(
    changed(loading, rows, r) > 1500 for r in BUTTONS.values()), 30))

# Play: the name entry's block appears over the menu.
xdotool("mousemove", "--window", win, "392", "51")
wait_for("Play's highlight", lambda rows: changed(menu, rows, BUTTONS["Play"]) > 3000, 5)
click(392, 51)
shot("name-entry", wait_for("the name entry", lambda rows: changed(menu, rows, BLOCK) > 20000, 10))

# A new player's name, then Enter: the level pack fades in and its cells open.
xdotool("type", "--delay", "80", player)
shot("name-typed", wait_for("the typed name", lambda rows: count(rows, NAME_FIELD, aqua) > 40, 10))
typed = window.shot()
xdotool("key", "Return")
wait_for("the level pack", lambda rows: changed(typed, rows, WHOLE) > W * H // 2 and
         count(rows, TITLE, orange) > 200, 10)
wait_for("cell 1 open", cell1_open, 10)
pack = shot("level-pack", wait_still("the level pack at rest"))

# Easy, which opens the cells again for its own progress, then stage 1.
click(88, 251)
wait_for("Easy lit", lambda rows: changed(pack, rows, EASY) > 500, 5)
wait_for("cell 1 open again", cell1_open, 10)
pack = shot("level-pack-easy", wait_still("the level pack at rest again"))
click(*CELL1)
wait_for("the game screen", lambda rows: changed(pack, rows, WHOLE) > W * H // 3, 15)
time.sleep(0.5)
game = shot("game-start")

# At least 20 s of play: each figure steered a few columns, turned now and then, dropped; on until
# the score panel has shown more than its 0, and a few seconds after, so that a new figure has
# taken the score into the saved game.
random.seed(7)
start = time.time()
shown = False
scored = None
while time.time() - start < 20 or scored is None or time.time() - scored < 4:
    if not alive():
        fail("the game ended during play")
    if time.time() - start > 90:
        fail("no score in 90 s of play")
    if scored is None and changed(game, window.shot(), SCORE_BOX) > 30:
        scored = time.time()
        shot("game-scored")
    side = random.choice(["Left", "Right"])
    for _ in range(random.randint(0, 4)):
        hold(side, 0.08)
        time.sleep(0.05)
    if random.random() < 0.5:
        hold("Up", 0.08)
    hold("Down", 0.9)
    if not shown and time.time() - start > 10:
        shot("game-playing")
        shown = True
shot("game-after-20s")

# Esc: the game menu; its Quit to main menu leads back to the main menu.
before = window.shot()
xdotool("key", "Escape")
shot("game-menu", wait_for("the game menu", lambda rows: changed(before, rows, GAME_MENU) > 20000, 5))
click(*QUIT_TO_MAIN_MENU)
back = wait_for("the main menu again", lambda rows: changed(menu, rows, (0, 100, 800, 520)) < 20000, 15)
back = shot("main-menu-again", wait_still("the main menu at rest"))

# Quit, and Yes: the game ends.
click(596, 125)
shot("quit-question", wait_for("the quit question", lambda rows: changed(back, rows, QUIT_QUESTION) > 20000, 5))
click(*YES)
PY

expect_clean_exit
echo "walk_through: the game ended with exit code 0"

# What the game left in its folder.
python3 - "$folder" "$player" <<'PY' || fail "see above"
import os, struct, sys
folder, player = sys.argv[1], sys.argv[2].encode()

def fail(msg):
    sys.exit("walk_through: FAIL: " + msg)

def short_string(b):
    return b[1:1 + b[0]]

players = open(os.path.join(folder, "players.lst"), "rb").read()
if len(players) % 60:
    fail("players.lst is %d bytes, not whole 60-byte records" % len(players))
names = [short_string(players[i:i + 24]) for i in range(0, len(players), 60)]
if player not in names:
    fail("players.lst holds %r, not %r" % (names, player))

config = open(os.path.join(folder, "config.txt"), "rb").read().decode("cp1252").splitlines()
if "CurPlayer=" + player.decode() not in config:
    fail("config.txt does not name %s as CurPlayer: %r" % (player.decode(), [l for l in config if "CurPlayer" in l]))

games = open(os.path.join(folder, "sgames.sgx"), "rb").read()
if not games or len(games) % 14800:
    fail("sgames.sgx is %d bytes, not whole saved games" % len(games))
scores = {short_string(games[i + 4:i + 28]): struct.unpack_from("<I", games, i + 88)[0]
          for i in range(0, len(games), 14800)}
if scores.get(player, 0) <= 0:
    fail("the saved game's score is %r" % scores.get(player))
print("walk_through: %s's saved game has a score of %d" % (player.decode(), scores[player]))

log = os.path.join(folder, "Log", "errorlog.txt")
if os.path.exists(log):
    entries = [l for l in open(log, "rb").read().decode("cp1252").splitlines() if " -> " in l]
    if entries:
        fail("the error log holds %d entries: %r" % (len(entries), entries[:5]))
PY
echo "walk_through: ok ($(ls "$shots" | wc -l) screenshots in $shots)"
