#!/usr/bin/env bash
# Speed of the parallel tuning tools: wall time, games per hour and speed-up
# over one worker, for each number of workers given.
#
#   bench/parallel_tools.sh TARN_TOOL evolution MATCHES MOVE_MS JOBS...
#   bench/parallel_tools.sh TARN_TOOL test GAMES MOVE_MS JOBS...
#
# "evolution" plays the last MATCHES matches of one generation (a first
# population whose match index is 49 - MATCHES), "test" plays GAMES games.
# Every run starts from the same files and seed, in a scratch directory.
set -euo pipefail
tool=$(realpath "$1") mode=$2 count=$3 moveTime=$4
shift 4
baseline=""
for jobs in "$@"; do
    scratch=$(mktemp -d)
    (
        cd "$scratch"
        if [ "$mode" = evolution ]; then
            "$tool" evolution 0 --seed 1 >/dev/null 2>&1
            sed -i "1s/.*/$((49 - count))/" members.txt
            games=$((2 * count))
            arguments=(evolution 1)
        else
            games=$count
            arguments=(test "$count")
        fi
        start=$(date +%s.%N)
        "$tool" "${arguments[@]}" --jobs "$jobs" --move-time "$moveTime" --seed 1 >/dev/null 2>&1
        end=$(date +%s.%N)
        echo "$jobs $games $(echo "$end - $start" | bc)"
    ) >"$scratch/result"
    read -r jobs games seconds <"$scratch/result"
    rm -rf "$scratch"
    perHour=$(echo "$games * 3600 / $seconds" | bc -l)
    [ -n "$baseline" ] || baseline=$perHour
    printf '%s jobs %2d: %3d games in %7.1f s, %7.1f games/h, speed-up %.2f\n' \
        "$mode" "$jobs" "$games" "$seconds" "$perHour" "$(echo "$perHour / $baseline" | bc -l)"
done
