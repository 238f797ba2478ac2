#!/bin/sh
# Compares the search engine with primer3_core (Debian package "primer3") as
# whole processes on the same random sequences: each row runs both programs
# one after the other, REPEATS times, and prints the median wall time of each
# with its spread (lowest-highest), the ratio of the medians and the peak
# resident memory of each.
#
# Rows (sequence of N bases; "examined" is the stretch our search examined):
#   default   our defaults (2500 primers per strand, 1000 pairs) against
#             primer3 given only the stretch we examined: both look at every
#             candidate of that stretch.
#   fullscan  count limits at their maximum (10000 primers, 10000 pairs)
#             against primer3 on the stretch we examined with 10000 pairs
#             asked for; when the stretch is the whole sequence no count
#             limit stopped us and both examine every candidate of it.
#   taqman    TaqMan probes (product 100-300) against primer3 picking an
#             internal oligo, on the stretch we examined.
# The "stretch" column says whether a count limit stopped our scan (part:
# primer3 then gets that part) or we examined the whole sequence (whole:
# primer3 gets all of it). Either way both sides examine the same bases.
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
    seqfile=$1 internal=$2 range=$3 ret=$4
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
    echo "="
}

printf '%-8s %-8s %9s %-8s %22s %22s %7s %9s %9s\n' bases case examined stretch \
    "ours_s(med lo-hi)" "primer3_s(med lo-hi)" ratio ours_MB p3_MB
for n in $SIZES; do
    "$BENCH" --sequence "$n" | tr -d '\n' >"$TMP/seq"
    for row in default fullscan taqman; do
        case $row in
            default) sc=0; internal=0; range=300-1000; ret=1000 ;;
            fullscan) sc=2; internal=0; range=300-1000; ret=10000 ;;
            taqman) sc=1; internal=1; range=100-300; ret=1000 ;;
        esac
        rm -f "$TMP"/ours.* "$TMP"/p3.*
        # The stretch our search examines decides primer3's input.
        "$BENCH" --run "$n" "$sc" reach >"$TMP/probe"
        examined=$(sed -n 's/.*examined=\([0-9]*\).*/\1/p' "$TMP/probe")
        if [ "$examined" -ge "$n" ]; then
            stretch=whole
            cp "$TMP/seq" "$TMP/stretch"
        else
            stretch=part
            head -c "$examined" "$TMP/seq" >"$TMP/stretch"
        fi
        p3input "$TMP/stretch" "$internal" "$range" "$ret" >"$TMP/p3.in"
        i=0
        while [ "$i" -lt "$REPEATS" ]; do
            run ours "$BENCH" --run "$n" "$sc"
            run p3 primer3_core "$TMP/p3.in"
            i=$((i + 1))
        done
        set -- $(stats "$TMP/ours.times")
        ours="$1 $2-$3" oursmed=$1
        set -- $(stats "$TMP/p3.times")
        p3="$1 $2-$3" p3med=$1
        ratio=$(awk -v a="$p3med" -v b="$oursmed" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')
        printf '%-8s %-8s %9s %-8s %22s %22s %7s %9s %9s\n' "$n" "$row" "$examined" "$stretch" "$ours" "$p3" \
            "$ratio" "$(maxmb "$TMP/ours.mem")" "$(maxmb "$TMP/p3.mem")"
    done
done
