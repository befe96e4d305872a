# Shared by the real-window scripts (sourced, not a test itself): a program folder of the
# script's own, windowed and without the preferences dialog; a private Xvfb display; the game
# started in it and its window found; its end awaited. The caller sets script_name first.

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$script_name: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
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
fail() { echo "$script_name: FAIL: $*" >&2; [[ -f $work/game.log ]] && cat "$work/game.log" >&2; exit 1; }

# $1: the built program folder.
make_program_folder() {
  folder=$work/game
  mkdir -p "$folder"
  cp -r "$1"/. "$folder"/
  rm -f "$folder"/veltrix_tests "$folder"/veltrix_bench "$folder"/config.txt
  printf '[= Game Options =]\r\nShowPrefWindow=FALSE\r\nFullScreen=FALSE\r\n' > "$folder/config.txt"
}

# $1, $2: the range of display numbers to try.
start_xvfb() {
  local display= n
  for n in $(seq "$1" "$2"); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
  done
  [[ -n $display ]] || fail "no free X display"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  # The CI exports the dummy video driver for the headless tests; these need the real window.
  export DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
  for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

find_window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
find_window() { find_window_named Veltrix; }

# Starts the game of the program folder.
launch_game() {
  "$folder/veltrix" >"$work/game.log" 2>&1 &
  game_pid=$!
}

# Waits for a window of the running game with that title and sets window to it. The waits are
# long: a sanitizer build on a loaded machine takes many seconds to start or end, and a wait only
# costs its length when the test fails.
wait_for_window() {
  window=
  for _ in $(seq 600); do
    window=$(find_window_named "$1" | head -n1)
    [[ -n $window ]] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before a window titled $1 appeared"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window titled $1 appeared"
}

# Starts the game of the program folder and sets window to its window.
start_game() {
  launch_game
  wait_for_window Veltrix
}

# Sends the window manager's close request (WM_DELETE_WINDOW), as the title-bar button does.
send_close_request() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/xwindow.py" close "$window"
}

# Waits for the game to end; fails unless it ends with exit code 0 within 60 s.
expect_clean_exit() {
  local status=
  for _ in $(seq 600); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid" && status=0 || status=$?
      break
    fi
    sleep 0.1
  done
  [[ -n $status ]] || fail "the game did not end within 60 s of the close request"
  game_pid=
  [[ $status -eq 0 ]] || fail "the game ended with exit code $status"
}
