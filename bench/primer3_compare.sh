#!/bin/sh
# Compares the search engine with primer3_core (Debian package "primer3") as
# whole processes on the same random sequences: each row runs both programs
# one after the other, REPEATS times, and prints the median wall time of each
# with its spread (lowest-highest), the ratio of the medians and the peak
# resident memory of each.
#
# The two programs do not work alike. Our search takes candidates in sequence
# order and keeps the first pairs that pass every rule, up to its pair limit;
# primer3 weighs every candidate, ranks the pairs by penalty and returns the
# best ones it was asked for. Each row therefore says what each side did:
#   thr      scanning threads: ours / primer3 (primer3 always runs on one)
#   pairs    pairs asked for: ours (its pair limit) / primer3 (PRIMER_NUM_RETURN)
#   stretch  the bases both sides examined: "whole" when our scan ran to the
#            end of the sequence, "part" when a count limit stopped it
#            (primer3 is then given only that part); "examined" is its length
#
# Rows:
#   default     our defaults (2500 primers per strand, 1000 pairs, one thread
#               per processor up to 8) against primer3 on the stretch we
#               examined, asked for 1000 pairs. Not equal work: our scan stops
#               at its count limit, primer3 ranks every pair of the stretch.
#   fullscan    count limits at their maximum (10000 primers, 10000 pairs)
#               against primer3 asked for 10000 pairs, otherwise as default.
#   taqman      TaqMan probes (product 100-300, probe Tm 5-10 above the
#               primers') against primer3 picking an internal oligo, asked for
#               1000 sets, otherwise as default.
#   equal       equal work: both examine every candidate of the whole
#               sequence on one thread; ours keeps the first 5 pairs that
#               pass, primer3 returns its 5 best. Shared rules: length 18-22,
#               Tm 50-65, GC 40-70 %, product 300-1000; each side applies its
#               other rules with its own defaults.
#   equal+rules as equal, with primer3 also applying our 3'-end rule (a G or C
#               at the 3' end), our repeat limit (runs of at most 4) and our
#               pair Tm difference (at most 4 degrees).
#
# Usage: bench/primer3_compare.sh <search_bench> [repeats] [sizes...]
set -eu
BENCH=${1:?usage: primer3_compare.sh <search_bench> [repeats] [sizes...]}
shift
REPEATS=${1:-5}
[ $# -gt 0 ] && shift
SIZES=${*:-"100000 1000000"}
command -v primer3_core >/dev/null || { echo "primer3_core not found (apt-get install primer3)"; exit 1; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Runs a command once; appends its wall seconds to $1.times and its peak
# resident kB to $1.mem. The command's output is kept in $TMP/out.
run() {
    tag=$1
    shift
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$TMP/time" "$@" >"$TMP/out" 2>"$TMP/err" || {
        echo "failed: $*" >&2
        cat "$TMP/err" >&2
        exit 1
    }
    end=$(date +%s%N)
    echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }' >>"$TMP/$tag.times"
    tail -n 1 "$TMP/time" >>"$TMP/$tag.mem"
}

# "median lowest highest" of the numbers in a file.
stats() {
    sort -g "$1" | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.3f %.3f %.3f\n", m, v[1], v[NR] }'
}

maxmb() {
    sort -g "$1" | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'
}

# The primer3 input for a sequence file, an internal oligo flag, a product
# range and the number of pairs to return.
p3input() {
    seqfile=$1 internal=$2 range=$3 ret=$4 rules=$5
    echo "SEQUENCE_ID=random"
    echo "SEQUENCE_TEMPLATE=$(cat "$seqfile")"
    echo "PRIMER_TASK=generic"
    echo "PRIMER_PICK_LEFT_PRIMER=1"
    echo "PRIMER_PICK_RIGHT_PRIMER=1"
    echo "PRIMER_PICK_INTERNAL_OLIGO=$internal"
    echo "PRIMER_MIN_SIZE=18"
    echo "PRIMER_OPT_SIZE=20"
    echo "PRIMER_MAX_SIZE=22"
    echo "PRIMER_MIN_TM=50"
    echo "PRIMER_OPT_TM=57"
    echo "PRIMER_MAX_TM=65"
    echo "PRIMER_MIN_GC=40"
    echo "PRIMER_MAX_GC=70"
    echo "PRIMER_PRODUCT_SIZE_RANGE=$range"
    echo "PRIMER_NUM_RETURN=$ret"
    if [ "$rules" = 1 ]; then
        echo "PRIMER_GC_CLAMP=1"
        echo "PRIMER_MAX_POLY_X=4"
        echo "PRIMER_PAIR_MAX_DIFF_TM=4"
    fi
    echo "="
}

printf '%-8s %-11s %-5s %-11s %-6s %9s %22s %22s %7s %8s %8s\n' bases case thr pairs stretch examined \
    "ours_s(med lo-hi)" "primer3_s(med lo-hi)" ratio ours_MB p3_MB
for n in $SIZES; do
    "$BENCH" --sequence "$n" | tr -d '\n' >"$TMP/seq"
    for row in default fullscan taqman equal equal+rules; do
        # sc: our scenario; threads: ours (empty: one per processor);
        # ours_pairs: our pair limit in that scenario.
        threads= rules=0
        case $row in
            default) sc=0; internal=0; range=300-1000; ret=1000; ours_pairs=1000 ;;
            fullscan) sc=2; internal=0; range=300-1000; ret=10000; ours_pairs=10000 ;;
            taqman) sc=1; internal=1; range=100-300; ret=1000; ours_pairs=1000 ;;
            equal) sc=3; internal=0; range=300-1000; ret=5; ours_pairs=5; threads=1 ;;
            equal+rules) sc=3; internal=0; range=300-1000; ret=5; ours_pairs=5; threads=1; rules=1 ;;
        esac
        rm -f "$TMP"/ours.* "$TMP"/p3.*
        # The stretch our search examines decides primer3's input.
        SEARCH_BENCH_THREADS=$threads "$BENCH" --run "$n" "$sc" reach >"$TMP/probe"
        examined=$(sed -n 's/.*examined=\([0-9]*\).*/\1/p' "$TMP/probe")
        ours_threads=$(sed -n 's/.*threads=\([0-9]*\).*/\1/p' "$TMP/probe")
        if [ "$examined" -ge "$n" ]; then
            stretch=whole
            cp "$TMP/seq" "$TMP/stretch"
        else
            stretch=part
            head -c "$examined" "$TMP/seq" >"$TMP/stretch"
        fi
        p3input "$TMP/stretch" "$internal" "$range" "$ret" "$rules" >"$TMP/p3.in"
        i=0
        while [ "$i" -lt "$REPEATS" ]; do
            run ours env SEARCH_BENCH_THREADS="$threads" "$BENCH" --run "$n" "$sc"
            run p3 primer3_core "$TMP/p3.in"
            i=$((i + 1))
        done
        set -- $(stats "$TMP/ours.times")
        ours="$1 $2-$3" oursmed=$1
        set -- $(stats "$TMP/p3.times")
        p3="$1 $2-$3" p3med=$1
        ratio=$(awk -v a="$p3med" -v b="$oursmed" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')
        printf '%-8s %-11s %-5s %-11s %-6s %9s %22s %22s %7s %8s %8s\n' "$n" "$row" "$ours_threads/1" \
            "$ours_pairs/$ret" "$stretch" "$examined" "$ours" "$p3" "$ratio" \
            "$(maxmb "$TMP/ours.mem")" "$(maxmb "$TMP/p3.mem")"
    done
done
