#!/usr/bin/env bash
# Runs make test's suite again and again on a machine made busy on purpose,
# and prints which tests failed and how often: a test that only fails here
# depends on how soon the scheduler runs a thread, not on the code.
#
# Two kinds of round:
#   busy    one spinning process per core, the suite spread over every core
#           (ctest -j as make test runs it);
#   pinned  the suite and one spinner per core on two cores alone
#           (taskset -c 0,1, ctest -j 2).
#
#   scripts/stress-suite.sh [-r ROUNDS] [-b "BUILD..."] [-k "KIND..."] [-p CORES]
#     -r  rounds of each kind for each build (default 3)
#     -b  build trees among build, build-asan and build-tsan, each configured
#         and built as .ci/run does (default "build build-asan")
#     -k  kinds of round (default "busy pinned")
#     -p  the cores of a pinned round, as taskset takes them (default 0,1;
#         others leave 0 and 1 to other work)
# Exits 0 when no test failed in any round. Logs go to stress-logs/ in each
# build tree.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
builds="build build-asan"
kinds="busy pinned"
pinned_cores=0,1
while getopts "r:b:k:p:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    b) builds=$OPTARG ;;
    k) kinds=$OPTARG ;;
    p) pinned_cores=$OPTARG ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done

# Configures and builds a tree with .ci/run's arguments.
build_tree() {
  case $1 in
    build) make build CMAKE_ARGS=-DBRIMMEL_WERROR=ON ;;
    build-asan) make build BUILD=build-asan BUILD_TYPE=Debug \
      CMAKE_ARGS="-DBRIMMEL_WERROR=ON -DBRIMMEL_SANITIZE=address,undefined" ;;
    build-tsan) make build BUILD=build-tsan BUILD_TYPE=Debug \
      CMAKE_ARGS="-DBRIMMEL_WERROR=ON -DBRIMMEL_SANITIZE=thread" ;;
    *) echo "unknown build tree $1" >&2; exit 2 ;;
  esac
}

spinners=()
start_spinners() {  # count, then the taskset prefix if any
  local count=$1 i
  shift
  for ((i = 0; i < count; i++)); do
    "$@" bash -c 'while :; do :; done' &
    spinners+=($!)
  done
}
stop_spinners() {
  local pid
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${spinners[@]}"; do wait "$pid" 2>/dev/null || true; done
  spinners=()
}
# The round's ctest runs in the background in a process group of its own,
# so that a signal ends the round at once: ctest, its tests and the spinners.
ctest_pid=
# shellcheck disable=SC2317  # called by the trap
stop_all() {
  [ -z "$ctest_pid" ] || kill -- "-$ctest_pid" 2>/dev/null || true
  stop_spinners
}
trap stop_all EXIT
trap 'exit 130' INT TERM

declare -A failures=()
clean=true
for build in $builds; do
  build_tree "$build" >/dev/null
  mkdir -p "$build/stress-logs"
  for kind in $kinds; do
    for ((round = 1; round <= rounds; round++)); do
      if [ "$kind" = pinned ]; then
        pin=(taskset -c "$pinned_cores")
        jobs=$(taskset -c "$pinned_cores" nproc)
      else
        pin=()
        jobs=$(nproc)
      fi
      start_spinners "$jobs" "${pin[@]}"
      log="$build/stress-logs/$kind-$round.log"
      start=$SECONDS
      setsid "${pin[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs" >"$log" 2>&1 &
      ctest_pid=$!
      wait "$ctest_pid" || true
      ctest_pid=
      stop_spinners
      failed=$(sed -n '/The following tests FAILED:/,$p' "$log" |
        sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p')
      summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary (see $log)")
      printf '%-10s %-6s round %d: %s, %d s\n' "$build" "$kind" "$round" "$summary" $((SECONDS - start))
      [ -n "$failed" ] || grep -qE '^100% tests passed' "$log" || clean=false
      while read -r name; do
        [ -n "$name" ] || continue
        key="$build $kind: $name"
        failures[$key]=$((${failures[$key]:-0} + 1))
        clean=false
      done <<<"$failed"
    done
  done
done

echo
if $clean; then
  echo "No test failed."
  exit 0
fi
echo "Failed (rounds of $rounds):"
for key in "${!failures[@]}"; do echo "  ${failures[$key]}x $key"; done | sort -k2
exit 1
