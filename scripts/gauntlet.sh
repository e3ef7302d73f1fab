#!/usr/bin/env bash
# Refereed games of Tarn's UCI mode (the program itself) against another engine.
#   scripts/gauntlet.sh OPPONENT GAMES PARALLEL [TIME_SECONDS INCREMENT [FIRST_OPTIONS]]
# OPPONENT is "uci:COMMAND" for a UCI engine with its options in
# OPPONENT_OPTIONS="Name=value,...", "stockfish-elo:N" for Stockfish limited to UCI_Elo N,
# or an XBoard engine command (sjeng, fairymax, ...).
# FIRST_OPTIONS are Tarn's UCI options, e.g. "Threads=1,Hash=64"; TARN_ELO=N and
# TARN_OPTIONS="Name=value,..." add to them. OPENINGS names the FEN file, OUT the PGN.
# A UCI opponent is played by tarn-tool match alone, every option passed as given.
# An XBoard opponent, or PONDER=1 (both engines ponder), goes through headless xboard
# matches side by side, Tarn through polyglot (which drops UCI_LimitStrength and "true"
# and "false", keeps Threads and Hash for itself: a small wrapper then sets them), and
# scripts/score.py prints Tarn's score and the Elo with its 95% interval.
set -euo pipefail
opponent=${1:?opponent}
games=${2:?games}
parallel=${3:?parallel}
seconds=${4:-10}
increment=${5:-0.1}
first_options=${6:-}
root=$(cd "$(dirname "$0")/.." && pwd)
tarn=${TARN:-$root/build/tarn}
work=$(mktemp -d)
per=$(((games + parallel - 1) / parallel))
per=$((per + per % 2))

# Tarn's options as one list for either road.
tarn_options=$first_options
[ -n "${TARN_ELO:-}" ] && tarn_options+="${tarn_options:+,}UCI_LimitStrength=true,UCI_Elo=$TARN_ELO"
[ -n "${TARN_OPTIONS:-}" ] && tarn_options+="${tarn_options:+,}$TARN_OPTIONS"
if [[ $opponent == uci:* || $opponent == stockfish-elo:* ]] && [ "${PONDER:-0}" != 1 ]; then
    if [[ $opponent == stockfish-elo:* ]]; then
        engine=/usr/games/stockfish
        options="UCI_LimitStrength=true,UCI_Elo=${opponent#stockfish-elo:}"
    else
        engine=$(PATH=/usr/games:$PATH command -v "${opponent#uci:}")
        options=${OPPONENT_OPTIONS:-}
    fi
    rmdir "$work"
    exec "$root/build/tarn-tool" match "uci:$tarn${tarn_options:+:$tarn_options}" \
        "uci:$engine${options:+:$options}" --games "$games" --tc "$seconds+$increment" \
        --jobs "$parallel" --openings "${OPENINGS:-$root/data/openings.fen}" \
        --out "${OUT:-gauntlet.pgn}"
fi

second=(-scp "$opponent")
if [[ $opponent == stockfish-elo:* ]]; then
    elo=${opponent#stockfish-elo:}
    printf '#!/bin/sh\n{ echo "setoption name UCI_LimitStrength value true"; echo "setoption name UCI_Elo value %s"; cat; } | exec /usr/games/stockfish\n' \
        "$elo" > "$work/stockfish-$elo"
    chmod +x "$work/stockfish-$elo"
    opponent="uci:$work/stockfish-$elo"
fi
if [[ $opponent == uci:* ]]; then
    second=(-scp "${opponent#uci:}" -sUCI)
    [ -n "${OPPONENT_OPTIONS:-}" ] && second+=(-secondOptions "$OPPONENT_OPTIONS")
fi
# TARN_ELO=N: Tarn limited to UCI_Elo N; TARN_OPTIONS="Name=value,...": options that
# polyglot keeps for itself or does not pass on (Threads, Hash, UCI_LimitStrength). Both
# are set by a small wrapper after the GUI's "uci".
setoptions=""
if [ -n "${TARN_ELO:-}" ]; then
    setoptions="echo 'setoption name UCI_LimitStrength value true'; echo 'setoption name UCI_Elo value $TARN_ELO'; "
fi
IFS=',' read -r -a extra <<< "${TARN_OPTIONS:-}"
for option in "${extra[@]}"; do
    [ -n "$option" ] && setoptions+="echo 'setoption name ${option%%=*} value ${option#*=}'; "
done
if [ -n "$setoptions" ]; then
    printf '#!/bin/sh\n{ read -r first; echo "$first"; %s cat; } | exec %s\n' "$setoptions" "$tarn" > "$work/tarn-wrapped"
    chmod +x "$work/tarn-wrapped"
    tarn="$work/tarn-wrapped"
fi
first=(-fcp "$tarn" -fUCI)
# PONDER=1: both engines ponder on the opponent's time.
ponder=(-xponder)
[ "${PONDER:-0}" = 1 ] && ponder=(-ponder)
[ -n "$first_options" ] && first+=(-firstOptions "$first_options")

# Each match plays its own share of the opening positions, each twice with colours reversed.
openings=${OPENINGS:-$root/data/openings.fen}
grep -v '^#' "$openings" | grep -v '^$' | shuf --random-source=<(yes) > "$work/openings"
for i in $(seq 1 "$parallel"); do
    mkdir -p "$work/$i"
    sed -n "$(((i - 1) * per / 2 + 1)),$((i * per / 2))p" "$work/openings" > "$work/$i/openings.fen"
    (cd "$work/$i" && PATH=/usr/games:$PATH xvfb-run -a xboard "${first[@]}" -fd "$work/$i" \
        "${second[@]}" -sd "$work/$i" -matchGames "$per" -tc "0:$seconds" -inc "$increment" \
        -testClaims true -popupExitMessage false -autoCallFlag true -sgf "$work/$i/games.pgn" \
        -lpf "$work/$i/openings.fen" -lpi -2 "${ponder[@]}" -debug -nameOfDebugFile "$work/$i/debug.log" \
        > "$work/$i/xboard.log" 2>&1 || true) &
done
wait
cat "$work"/*/games.pgn > "${OUT:-$work/all.pgn}"
# Tarn is xboard's first engine, White in odd rounds: a Tarn opponent has its name too.
python3 "$root/scripts/score.py" "${OUT:-$work/all.pgn}" first
cat "$work"/*/debug.log > "${OUT:-$work/all.pgn}.debug.log"
echo "games in ${OUT:-$work/all.pgn}, the xboard debug logs beside it (.debug.log)"
