#!/usr/bin/env bash
# Veltrix: one entry point for players and developers.
#   ./run.sh play   install what is missing, build, start the game
#   ./run.sh test   install what is missing, build with warnings as errors, run every test,
#                   then run the tests again under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./run.sh build  install what is missing and build only
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 4)

configure_and_build() { # build-dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

bash scripts/setup.sh

case "${1:-play}" in
  play)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    exec build/bin/veltrix
    ;;
  build)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    ;;
  test)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DVELTRIX_WERROR=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DVELTRIX_SANITIZE=ON -DVELTRIX_WERROR=ON \
      -DVELTRIX_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 [play|test|build]" >&2
    exit 2
    ;;
esac
