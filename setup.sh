#!/usr/bin/env bash
# Set-up for a Debian 12 machine.
#   ./setup.sh run    install what is missing, build, start the program
#   ./setup.sh test   install what is missing, build, run every test
# Run as root, or as a user who may use sudo (only apt-get is run through it).
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxkbcommon-dev libqt6network6 libssl3 ca-certificates
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

install_missing

case "$mode" in
  run)
    configure_build build
    exec build/bin/zentrex "${@:2}"
    ;;
  test)
    status=0
    # Core libraries once more under AddressSanitizer and UBSan.
    configure_build build-asan -DZV_CORE_ONLY=ON -DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1
    # Everything, as shipped.
    configure_build build
    ctest --test-dir build --output-on-failure -j "$jobs" || status=1
    # Every fuzz target for a bounded time, with AddressSanitizer and UBSan.
    CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZV_CORE_ONLY=ON -DZV_SANITIZE=ON -DZV_FUZZ=ON \
      -DZV_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-fuzz -j "$jobs" --target fuzz_targets
    tests/fuzz/run.sh build-fuzz 30 || status=1
    exit $status
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
