#!/usr/bin/env bash
# The long game: the scripted player plays the campaign on the fake clock (tests/game/SoakTest.cpp)
# and the run fails on an error-log entry, a minute without a figure landing or a level changing,
# a heap that grows after the first levels or an effect list that does not stay bounded.
#   scripts/soak.sh [MINUTES] [SEED]
#     MINUTES  game time to play (default 60)
#     SEED     the seed to replay; a fresh one is drawn and printed otherwise
# Uses the release build in build/ (built here when needed).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
seed=${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
jobs=$(nproc 2>/dev/null || echo 4)
((jobs > 8)) && jobs=8
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target veltrix_tests >/dev/null
VELTRIX_SOAK_MINUTES=$minutes VELTRIX_SOAK_SEED=$seed \
  build/tests/veltrix_tests --gtest_filter='Soak.*' --gtest_brief=1
