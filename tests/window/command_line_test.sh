#!/usr/bin/env bash
# Runs the built game with --help, --version and bad command lines and no display at all: a
# QApplication would abort there, so each answer shows that none was made.
set -uo pipefail
game=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the game with the given arguments; sets status, out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_STATE_HOME="$work/state" \
        timeout 20 "$game" "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for option in --help -h -help; do
    run "$option"
    [[ $status == 0 ]] || fail "$option: status $status, stderr: $err"
    [[ $out == "Usage: tessaly [options]"* ]] || fail "$option: no usage line first: $out"
    [[ $out == *"--version"* && $out == *"tessaly(6)"* ]] || fail "$option: help incomplete: $out"
    [[ -z $err ]] || fail "$option: wrote to stderr: $err"
done

for option in --version -v; do
    run "$option"
    [[ $status == 0 ]] || fail "$option: status $status, stderr: $err"
    [[ $out == "tessaly $version" ]] || fail "$option: printed '$out', not 'tessaly $version'"
    [[ -z $err ]] || fail "$option: wrote to stderr: $err"
done

# A bad command line: one line naming the fault, then the usage, all on stderr, and status 2.
while IFS='|' read -r args message; do
    read -ra words <<<"$args"
    run "${words[@]}"
    [[ $status == 2 ]] || fail "$args: status $status, not 2"
    [[ -z $out ]] || fail "$args: wrote to stdout: $out"
    [[ $(head -n 1 <<<"$err") == "tessaly: $message" ]] ||
        fail "$args: first line '$(head -n 1 <<<"$err")', not 'tessaly: $message'"
    [[ $(sed -n 2p <<<"$err") == "Usage: tessaly [options]" ]] || fail "$args: no usage: $err"
done <<'CASES'
--bogus|unknown option '--bogus'
-x|unknown option '-x'
--help --bogus=1|unknown option '--bogus'
puzzle.dat|unexpected argument 'puzzle.dat'
-platform|missing value after '-platform'
CASES

# Qt's own options reach the QApplication: told to draw off screen, the game starts without a
# display and runs until it is stopped (timeout's 124) instead of failing to find one.
cp "$game" "$work/tessaly"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_STATE_HOME="$work/state" \
    timeout 5 "$work/tessaly" -platform offscreen -style Fusion -reverse >"$work/out" 2>&1
status=$?
[[ $status == 124 ]] || fail "-platform offscreen: ended with $status before it was stopped: $(cat "$work/out")"

if ((failures > 0)); then
    echo "$failures command-line check(s) failed"
    exit 1
fi
echo "--help, --version and bad command lines answered without a display"
