#!/bin/sh
# Runs the search engine (search_bench) and primer3_core (Debian package
# "primer3") on the same random sequences with the nearest settings, and
# prints both wall times, the ratio and both peak memories.
#   (a) defaults           vs primer3 without an internal oligo
#   (b) TaqMan probes      vs primer3 with an internal oligo (product 100-300)
#   (c) maximum counts     vs primer3 without an internal oligo
# Usage: bench/primer3_compare.sh <path to search_bench> [sizes...]
set -eu
BENCH=${1:?usage: primer3_compare.sh <search_bench> [sizes...]}
shift
SIZES=${*:-"10000 100000 1000000"}
command -v primer3_core >/dev/null || { echo "primer3_core not found (apt-get install primer3)"; exit 1; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Wall seconds and peak resident kB of one command, from GNU time.
measure() {
    if /usr/bin/time -f "%e %M" -o "$TMP/time" "$@" >"$TMP/out" 2>"$TMP/err"; then
        tail -n 1 "$TMP/time"
    else
        echo "failed $(tail -n 1 "$TMP/time" | cut -d' ' -f2)"
    fi
}

printf '%-9s %-9s %12s %12s %8s %12s %12s\n' bases case zentrex_s primer3_s ratio zentrex_MB primer3_MB
for n in $SIZES; do
    "$BENCH" --sequence "$n" >"$TMP/seq"
    for sc in 0 1 2; do
        case $sc in
            0) name=defaults; internal=0; range=300-1000 ;;
            1) name=taqman; internal=1; range=100-300 ;;
            2) name=maxcount; internal=0; range=300-1000 ;;
        esac
        {
            echo "SEQUENCE_ID=random$n"
            echo "SEQUENCE_TEMPLATE=$(cat "$TMP/seq")"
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
            [ "$sc" = 2 ] && echo "PRIMER_NUM_RETURN=10000"
            echo "="
        } >"$TMP/p3.in"
        set -- $(measure primer3_core "$TMP/p3.in")
        p3s=$1 p3kb=$2
        set -- $(measure "$BENCH" --benchmark_filter="BM_Search/bases:$n/scenario:$sc/" --benchmark_min_time=0.01)
        zvs=$(awk '/BM_Search/ { print $2 / 1000; exit }' "$TMP/out")
        zvkb=$2
        ratio=$(awk -v a="$p3s" -v b="$zvs" 'BEGIN { if (b > 0 && a + 0 == a) printf "%.1f", a / b; else print "-" }')
        printf '%-9s %-9s %12s %12s %8s %12.1f %12.1f\n' "$n" "$name" "$zvs" "$p3s" "$ratio" \
            "$(echo "$zvkb / 1024" | bc -l)" "$(echo "$p3kb / 1024" | bc -l)"
    done
done
