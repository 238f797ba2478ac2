#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time.
#   tests/fuzz/run.sh <build folder> [seconds per target] [target...]
# Corpora grow in <build>/fuzz/corpus/<target>/; a crash or broken promise
# leaves its input in <build>/fuzz/artifacts/ and fails the run.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:?build folder}
seconds=${2:-30}
shift $(( $# >= 2 ? 2 : $# ))
data=tests/data
bin="$build/fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_sequence_files fuzz_project_file fuzz_ini_file fuzz_rtf fuzz_number
           fuzz_analysis_project fuzz_hand_over fuzz_retrieval fuzz_history)
fi

# Seeds: the fixture files of tests/data, in the form each target takes.
seed() { # target
  local dir="$bin/seeds/$1" f ext i
  rm -rf "$dir"; mkdir -p "$dir"
  case "$1" in
    fuzz_sequence_files)
      # The first byte picks the extension, in the target's order.
      local exts=(.fsa .fst .fas .txt .fs "" .seq .emb .gcg .gb)
      for f in "$data"/documents/*; do
        ext=""; [[ "$(basename "$f")" == *.* ]] && ext=".${f##*.}"
        for i in "${!exts[@]}"; do
          if [ "${exts[$i]}" = "$ext" ]; then
            { printf "\\$(printf '%03o' "$i")"; cat "$f"; } > "$dir/$(basename "$f")"
          fi
        done
      done ;;
    fuzz_project_file|fuzz_ini_file) cp "$data"/documents/*.zvx "$dir"/ ;;
    fuzz_rtf) cp "$data"/platform/*.rtf "$dir"/ ;;
    fuzz_number)
      i=0
      for v in "1.5" "-0,25" " 60 " "1e308" "2.3E-5" "+7" "0.000000000000001"; do
        printf '%s' "$v" > "$dir/n$i"; i=$((i + 1))
      done ;;
    fuzz_analysis_project) cp "$data"/analysis/*.qrw "$dir"/ ;;
    fuzz_hand_over)
      # Two bytes that pick where the bytes are cut, then messages.
      printf '\000\011\001\000\000\000\011\000\000\000ACGT + P1' > "$dir/primer"
      printf '\001\004\000\000\000\000\014\000\000\000/tmp/a b.fst\002\000\000\000\001\000\000\000x' > "$dir/file-other"
      printf '\000\003\001\000\000\000\377\377\000\000' > "$dir/too-long" ;;
    fuzz_retrieval)
      # The first byte picks the database (bit 0: EMBL) and the format (bit 1).
      { printf '\002'; cat "$data"/frame/genbank_reply.html; } > "$dir/genbank"
      { printf '\003'; cat "$data"/frame/embl_reply.txt; } > "$dir/embl"
      { printf '\000'; cat "$data"/frame/fasta_reply.txt; } > "$dir/fasta" ;;
    fuzz_history) cp "$data"/frame/history.dat "$dir"/ ;;
  esac
}

status=0
passed=0
failed=0
mkdir -p "$bin/artifacts"
for t in "${targets[@]}"; do
  if [ ! -x "$bin/$t" ]; then
    echo "fuzz: $t is not built" >&2
    status=1
    failed=$((failed + 1))
    continue
  fi
  seed "$t"
  mkdir -p "$bin/corpus/$t"
  echo "fuzz: $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$bin/$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$bin/artifacts/$t-" \
      "$bin/corpus/$t" "$bin/seeds/$t" > "$bin/$t.log" 2>&1
  rc=$?
  grep -E "^stat::number_of_executed_units|^stat::peak_rss|cov: " "$bin/$t.log" | tail -3
  if [ $rc -ne 0 ]; then
    echo "fuzz: $t FAILED (see $bin/$t.log and $bin/artifacts/)" >&2
    tail -40 "$bin/$t.log" >&2
    status=1
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done
# Read by the set-up script's closing line.
echo "fuzz targets passed: $passed, failed: $failed"
exit $status
