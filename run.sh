#!/usr/bin/env bash
# Veltrix: one entry point for players and developers.
#   ./run.sh play   install what is missing, build the game and its run-time files, start it
#   ./run.sh test   install what is missing, check the layout of every source file, build with
#                   warnings as errors, run every test, the level bot's sample of the levels
#                   (scripts/level-report.sh --sample) and the clang-tidy checks, then run the
#                   tests again under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer,
#                   and run each loader's fuzz target a few seconds over its corpus (scripts/fuzz.sh);
#                   a quarter of an hour of game time of the soak (scripts/soak.sh) on a fixed seed
#   ./run.sh build  install what is missing and build everything, tests and benchmarks too
# The two test builds are the configure presets "release" and "asan" (CMakePresets.json).
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 4)

bash scripts/setup.sh

case "${1:-play}" in
  play)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$jobs" --target veltrix veltrix_assets
    exec build/bin/veltrix
    ;;
  build)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$jobs"
    ;;
  test)
    # Layout is checked before anything is built: a file clang-format would change fails the run.
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs"
    ctest --preset release -j "$jobs"
    # The level bot plays level 5 of every stage on normal; a level it loses fails the run.
    scripts/level-report.sh --sample --build build
    # A fixed seed, so the run checks the same quarter hour every time; fresh seeds are for
    # scripts/soak.sh run by hand, which prints the seed of whatever it finds.
    scripts/soak.sh 15 2371996081
    # The bugprone and performance checks of .clang-tidy, over the release build's compile commands.
    run-clang-tidy -p build -j "$jobs" -quiet "$PWD/(core|shell|windows|sound|text|platform|tools|tests|bench)/" \
      >build/clang-tidy.log 2>&1 || { grep -E "(warning|error):" build/clang-tidy.log | sort -u; exit 1; }
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    # The real-window scripts one at a time after the rest: each starts an X server and a
    # sanitized game, and four of them at once beside the other tests have twice left a window
    # unmapped past its minute's wait.
    ctest --preset asan -j "$jobs" -E '^script\.'
    ctest --preset asan -j 1 -R '^script\.'
    scripts/fuzz.sh 5
    ;;
  *)
    echo "usage: $0 [play|test|build]" >&2
    exit 2
    ;;
esac
