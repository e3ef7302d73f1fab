#!/usr/bin/env bash
# The whole test suite: the source layout check, a configure without GoogleTest,
# the Release build with unit and slow tests (deep perft, real programs, the real
# GUI), then the unit tests again under ASan and UBSan, and the threaded tests under TSan.
# It needs GoogleTest: a build without it has no tests, and ctest stops on that.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
bash scripts/check-format.sh
# The README's first command works without GoogleTest: the tests are left out, with a message.
cmake -S . -B build-no-tests -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON |
    grep "GoogleTest not found: the tests are left out" >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" -L unit
ctest --test-dir build --output-on-failure --no-tests=error -L slow

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs" -L unit

# The threaded code under ThreadSanitizer: the shared hash table, the modern search's
# threads, the UCI mode's search thread, the tablebase probes from several threads and
# the network trainer's threads.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_THREAD_SANITIZE=ON -DTARN_BENCHMARKS=OFF
cmake --build build-tsan -j "$jobs" --target search_tests modern_tests uci_tests tablebases_tests \
    training_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/search_tests --gtest_filter='HashTable.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/modern_tests --gtest_filter='-*Slow*:*Real*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/uci_tests --gtest_filter='UciMode.*:UciAnalysis.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/tablebases_tests --gtest_filter='Tables.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/training_tests

# A few seconds of each fuzz target, where clang and libFuzzer are at hand.
if command -v clang++ >/dev/null && echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_FUZZ=ON
    cmake --build build-fuzz -j "$jobs"
    root=$(pwd)
    for target in console xboard uci parse_move fen members network; do
        # New inputs and any crash file go to a scratch directory, not the corpus.
        scratch=$(mktemp -d)
        (cd "$scratch" && "$root/build-fuzz/fuzz/fuzz_$target" -max_total_time=5 -timeout=20 \
            "$scratch" "$root/fuzz/corpus/$target")
        rm -rf "$scratch"
    done
else
    echo "clang++ with libFuzzer not found: fuzz runs skipped"
fi
