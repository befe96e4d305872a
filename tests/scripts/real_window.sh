#!/usr/bin/env bash
# The built game in a real window under Xvfb: one 800 x 600 window titled "Veltrix" that keeps
# running; a second start raises it and ends at once without touching a file; a window-manager
# close request ends the game with exit code 0 after it has written "config.txt".
# $1: the built program folder.
set -euo pipefail

program_dir=${1:?usage: real_window.sh PROGRAM_DIR}
script_name=real_window
source "$(dirname "$0")/lib/game_in_xvfb.sh"

make_program_folder "$program_dir"
start_xvfb 90 140
start_game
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

# The window manager's close request, as the title-bar button sends it; on the logo, before the
# game's own quit question can be asked, it closes at once.
send_close_request
expect_clean_exit
grep -q '^MouseControl=' "$folder/config.txt" || fail "config.txt was not written at close"
echo "real_window: ok"
