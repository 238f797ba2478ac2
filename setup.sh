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
  cups-daemon cups-client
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
    # The tests of printing on printers of the system start a print
    # scheduler of their own; here they fail, not skip, when it cannot start.
    export ZV_REQUIRE_PRINT_SCHEDULER=1
    # Core libraries once more under AddressSanitizer and UBSan.
    configure_build build-asan -DZV_CORE_ONLY=ON -DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs" 2>&1 | tee build-asan/ctest.log || status=1
    # Everything, as shipped.
    configure_build build
    ctest --test-dir build --output-on-failure -j "$jobs" 2>&1 | tee build/ctest.log || status=1
    # The Release configuration of the whole tree (the benchmarks' build)
    # must compile with the default flags as well; compiling is the check.
    configure_build build-rel -DCMAKE_BUILD_TYPE=Release
    # Every fuzz target for a bounded time, with AddressSanitizer and UBSan.
    CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZV_CORE_ONLY=ON -DZV_SANITIZE=ON -DZV_FUZZ=ON \
      -DZV_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-fuzz -j "$jobs" --target fuzz_targets
    tests/fuzz/run.sh build-fuzz 30 2>&1 | tee build-fuzz/fuzz.log || status=1
    # One closing line over the three runs: the unit tests of both builds and
    # the fuzz targets.
    passed=0 failed=0
    for log in build-asan/ctest.log build/ctest.log; do
      line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1) || true
      if [ -z "$line" ]; then status=1; continue; fi
      f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<< "$line")
      t=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<< "$line")
      passed=$((passed + t - f)) failed=$((failed + f))
    done
    line=$(grep -E '^fuzz targets passed: [0-9]+, failed: [0-9]+' build-fuzz/fuzz.log | tail -1) || true
    if [ -n "$line" ]; then
      passed=$((passed + $(sed -E 's/.*passed: ([0-9]+),.*/\1/' <<< "$line")))
      failed=$((failed + $(sed -E 's/.*failed: ([0-9]+).*/\1/' <<< "$line")))
    else
      status=1
    fi
    echo "tests: $passed passed, $failed failed"
    exit $status
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
