#!/usr/bin/env bash
# Builds the loaders' fuzz targets (clang, libFuzzer, AddressSanitizer + LeakSanitizer +
# UndefinedBehaviorSanitizer, in build-fuzz/) and runs each over its corpus.
#   scripts/fuzz.sh [-j N] [SECONDS | RUNSruns] [TARGET...]
#     -j N          run N targets at a time (default 1; each takes one core)
#     SECONDS       run each target that long (default 60)
#     RUNSruns      run each target for that many inputs, e.g. 1000000runs
#     TARGET        only these (Levels Players HighScores SavedGames Options Pictures Png Sound
#                   LevelSource ErrorLog Statistics FinalePoints); all by default
# A crash, a hang (an input over 20 s), running out of memory or a leak stops that target and
# fails the run; the input is kept in build-fuzz/artifacts/. The corpora grow in
# build-fuzz/corpus/<target>/, seeded from the program folder the ordinary build lays out
# (build/bin, built here when missing), the level sources and fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
((jobs > 8)) && jobs=8

parallel=1
if [ "${1:-}" = -j ]; then
  parallel=${2:?-j takes a number}
  shift 2
fi
limit=(-max_total_time=60)
if (($# > 0)); then
  case "$1" in
    *runs) limit=(-runs="${1%runs}") ;;
    *[!0-9]* | '') echo "usage: $0 [SECONDS | RUNSruns] [TARGET...]" >&2; exit 2 ;;
    *) limit=(-max_total_time="$1") ;;
  esac
  shift
fi
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(Levels Players HighScores SavedGames Options Pictures Png Sound LevelSource ErrorLog Statistics FinalePoints)
fi

program=build/bin
if [ ! -f "$program/levels.lvx" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$jobs" --target veltrix_assets >/dev/null
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_FUZZ=ON \
  -DVELTRIX_TESTS=OFF -DVELTRIX_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target veltrix_fuzz >/dev/null

seeds=build-fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{Levels,Players,HighScores,SavedGames,Options,Pictures,Png,Sound,LevelSource,ErrorLog,Statistics,FinalePoints}
build-fuzz/fuzz/veltrix_fuzz_seeds "$seeds/records"
cp "$seeds/records/players.lst" "$seeds/Players/"
cp "$seeds/records/hs.lst" "$seeds/HighScores/"
cp "$seeds/records/sgames.sgx" "$seeds/SavedGames/"
cp "$seeds/records/errorlog.txt" "$seeds/ErrorLog/"
cp "$seeds/records/statlog.txt" "$seeds/Statistics/"
cp "$program/levels.lvx" "$seeds/Levels/"
cp "$program/config.txt" "$seeds/Options/"
cp "$program/epf.dtx" "$seeds/FinalePoints/"
# The big backdrops only slow the mutations down; the small pictures hold every header form.
find "$program" -name '*.dtx' -size -300k -exec cp -t "$seeds/Pictures/" {} +
n=0
while IFS= read -r -d '' png; do
  cp "$png" "$seeds/Png/$((n++)).png"
done < <(find "$program/Form" -name '*.png' -size -64k -print0 | sort -z)
cp "$program"/Sound/* "$seeds/Sound/"
cp data/levels/*.lvl "$seeds/LevelSource/"

mkdir -p build-fuzz/artifacts build-fuzz/logs
# The game's savers sync every file they write; in a memory folder that costs nothing, so the
# targets' program folders go there.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
# One target's run; its table row goes to build-fuzz/logs/<target>.row, "failed" to .failed.
run_target() {
  local t=$1 corpus=build-fuzz/corpus/$1 log=build-fuzz/logs/$1.log status=0
  mkdir -p "$corpus"
  local dirs=("$corpus" "$seeds/$t")
  [ -d "fuzz/regressions/$t" ] && dirs+=("fuzz/regressions/$t")
  rm -f "build-fuzz/logs/$t.failed"
  build-fuzz/fuzz/fuzz_"$t" "${limit[@]}" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/artifacts/"$t"- "${dirs[@]}" >"$log" 2>&1 || status=$?
  local runs crashes=0 hangs=0 leaks=0
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if ((status != 0)); then
    touch "build-fuzz/logs/$t.failed"
    if grep -q 'ERROR: libFuzzer: timeout' "$log"; then
      hangs=1
    elif grep -q 'ERROR: LeakSanitizer' "$log"; then
      leaks=1
    else
      crashes=1
    fi
  fi
  printf '%-12s %10s %8s %6s %6s %8s\n' "$t" "${runs:-?}" "$crashes" "$hangs" "$leaks" \
    "$(grep -o 'corp: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)" >"build-fuzz/logs/$t.row"
}

running=0
for t in "${targets[@]}"; do
  if ((running >= parallel)); then
    wait -n
    ((running--))
  fi
  run_target "$t" &
  ((++running))
done
wait

failed=()
printf '%-12s %10s %8s %6s %6s %8s\n' target runs crashes hangs leaks corpus
for t in "${targets[@]}"; do
  cat "build-fuzz/logs/$t.row"
  [ -f "build-fuzz/logs/$t.failed" ] && failed+=("$t")
done

if ((${#failed[@]} > 0)); then
  for t in "${failed[@]}"; do
    echo "--- $t (build-fuzz/logs/$t.log)" >&2
    grep -m1 -A30 -E 'ERROR|runtime error|==[0-9]+==' "build-fuzz/logs/$t.log" >&2 || tail -30 "build-fuzz/logs/$t.log" >&2
  done
  exit 1
fi
