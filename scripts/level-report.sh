#!/usr/bin/env bash
# Plays the levels with the level bot and writes what happened as a Markdown table.
#   scripts/level-report.sh [--docs] [--sample] [--build DIR] [--jobs N]
#     (default)  every main level on easy and normal from seeds 1 and 2 and on hard from seed 1,
#                into DIR/level-report.md
#     --docs     also copies the report to docs/level-report.md
#     --sample   level 5 of every stage the levels file holds, on normal from seed 1, into
#                DIR/level-sample.md (the check ./run.sh test runs)
#     --build    the build folder (default build); the bot and the levels file are built there
#     --jobs     bots played at once (default 4: the machine is shared)
# The exit status is 1 when the bot lost a level on easy or normal, after the report is written.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
jobs=4
docs=0
sample=0
while (($# > 0)); do
  case "$1" in
    --docs) docs=1 ;;
    --sample) sample=1 ;;
    --build) build="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    *) echo "usage: $0 [--docs] [--sample] [--build DIR] [--jobs N]" >&2; exit 2 ;;
  esac
  shift
done
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "--jobs takes a whole number" >&2; exit 2; }

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j 8 --target veltrix_levelbot veltrix_assets >/dev/null
bot="$build/tools/veltrix_levelbot"

mapfile -t levels < <("$bot" --list)
((${#levels[@]} > 0)) || { echo "the levels file holds no main level" >&2; exit 1; }

# One run a line: its number (for the order of the table), level, difficulty, seed.
runs=()
for level in "${levels[@]}"; do
  if ((sample)); then
    [[ "$level" == *.5 ]] && runs+=("$level normal 1")
  else
    runs+=("$level easy 1" "$level easy 2" "$level normal 1" "$level normal 2" "$level hard 1")
  fi
done
((${#runs[@]} > 0)) || { echo "no level to play" >&2; exit 1; }

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for i in "${!runs[@]}"; do echo "$i ${runs[$i]}"; done |
  xargs -P "$jobs" -L 1 bash -c \
    'line=$("$0" --level "$2" --difficulty "$3" --seed "$4" || true); echo "$1 $line"' "$bot" >>"$results"

# A field of a bot line: "time=12.5" for the name "time".
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }

if ((sample)); then
  report="$build/level-sample.md"
  title="Level bot sample: level 5 of each stage on normal"
else
  report="$build/level-report.md"
  title="Level bot report"
fi
lost=0
played=0
{
  echo "# $title"
  echo
  echo "Written by \`scripts/level-report.sh$( ((sample)) && echo " --sample")\`: the level bot plays each level headless"
  echo "through the keys from its start until it is won or every life is lost (or it gives up after an"
  echo "hour of game time). Time is game time from the level's start to its end, lost lives included;"
  echo "figures are the figures steered."
  echo
  echo "| level | difficulty | seed | result | time (s) | lives used | figures |"
  echo "|---|---|---:|---|---:|---:|---:|"
  while read -r _ line; do
    played=$((played + 1))
    result=$(field result "$line")
    why=$(sed -n 's/.* why=\(.*\)/\1/p' <<<"$line")
    difficulty=$(field difficulty "$line")
    if [[ "$result" != won && "$difficulty" != hard ]]; then lost=$((lost + 1)); fi
    echo "| $(sed -n 's/^level=\([^ ]*\).*/\1/p' <<<"$line") | $difficulty | $(field seed "$line") |" \
      "$result${why:+ ($why)} | $(field time "$line") | $(field lives "$line") | $(field figures "$line") |"
  done < <(sort -n "$results")
  echo
  if ((!sample)); then
    echo "## Stages on normal (means over the levels and seeds)"
    echo
    echo "| stage | won | time (s) | figures |"
    echo "|---:|---:|---:|---:|"
    sort -n "$results" | awk '
      / difficulty=normal / {
        split($2, l, "="); split(l[2], sl, "."); s = sl[1] + 0
        for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
        n[s]++; if (v["result"] == "won") w[s]++; t[s] += v["time"]; f[s] += v["figures"]
        if (s > last) last = s
      }
      END { for (s = 1; s <= last; ++s) if (n[s]) printf "| %d | %d of %d | %.1f | %.1f |\n", s, w[s], n[s], t[s] / n[s], f[s] / n[s] }'
    echo
  fi
  echo "$played runs; $lost lost on easy or normal."
} >"$report"

echo "$report: $played runs, $lost lost on easy or normal"
if ((docs)); then
  cp "$report" docs/level-report.md
  echo "copied to docs/level-report.md"
fi
((lost == 0))
