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

# English unless a case asks for a language; LANG=... before run chooses one.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C

# Runs the game with the given arguments; sets status, out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_STATE_HOME="$work/state" \
        timeout 20 "${game}" "$@" >"$work/out" 2>"$work/err"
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

# The player's language. In the C locale, today's words byte for byte.
help_in_english='Usage: tessaly [options]
Tessaly, a number-tile puzzle: drag the tiles into the play area until every row and
column adds up to its clue. Press F1 in the game for help; see also tessaly(6).
Qt'"'"'s own options, such as -platform NAME and -style NAME, are accepted too.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.
'
printf '%s' "$help_in_english" >"$work/help_in_english"
run --help
cmp -s "$work/out" "$work/help_in_english" || fail "LANG=C --help is not today's: $out"
# German, Qt's words ("Aufruf:", "Optionen:") with the game's, from the catalogue beside the
# program in the build tree, and from a copy of the program and that folder anywhere, a folder
# whose name is not UTF-8 too.
copy="$work/caf"$'\xe9'"/game"
mkdir -p "$copy"
cp "$game" "$copy/tessaly"
cp -r "$(dirname "$game")/locale" "$copy/locale"
for program in "$game" "$copy/tessaly"; do
    LANG=de_DE.UTF-8 game=$program run --help
    [[ $status == 0 && $(head -n 1 <<<"$out") == "Aufruf: tessaly [Optionen]" &&
        $out == *"  -h, --help     Diese Hilfe zeigen und beenden."* &&
        $out == *"Ziehen Sie die Plättchen ins Spielfeld"* ]] ||
        fail "LANG=de_DE.UTF-8 $program --help is not German: $out"
done
# Japanese, Qt's words and the game's alike.
LANG=ja_JP.UTF-8 run --help
[[ $status == 0 && $(head -n 1 <<<"$out") == "使い方: tessaly [オプション]" &&
    $out == *"  -v, --version  バージョンを表示して終了します。"* &&
    $out == *"Tessaly は数字タイルのパズルです。"* ]] || fail "LANG=ja_JP.UTF-8 --help is not Japanese: $out"
LANG=ja_JP.UTF-8 run puzzle.dat
[[ $status == 2 && $(head -n 1 <<<"$err") == "tessaly: 予期しない引数「puzzle.dat」" ]] ||
    fail "LANG=ja_JP.UTF-8 puzzle.dat: status $status, stderr: $err"
while IFS='|' read -r args message; do
    read -ra words <<<"$args"
    LANG=de_DE.UTF-8 run "${words[@]}"
    [[ $status == 2 && $(head -n 1 <<<"$err") == "tessaly: $message" &&
        $(sed -n 2p <<<"$err") == "Aufruf: tessaly [Optionen]" ]] ||
        fail "LANG=de_DE.UTF-8 $args: status $status, stderr: $err"
done <<'CASES'
--bogus|unbekannte Option „--bogus“
puzzle.dat|unerwartetes Argument „puzzle.dat“
-platform|Nach '-platform' fehlt der Wert
CASES
# LANGUAGE's list wins over the locale's language, as gettext reads it; a language the game has
# no catalogue for speaks English, and so does Qt (which has Arabic), so the two never mix;
# LANGUAGE means nothing in the C locale.
LANG=ar_EG.UTF-8 LANGUAGE=xx:de:fr run --help
[[ $(head -n 1 <<<"$out") == "Aufruf: tessaly [Optionen]" ]] || fail "LANGUAGE=xx:de:fr: $out"
for environment in LANG=ar_EG.UTF-8 "LANG=C LANGUAGE=de"; do
    read -ra assignments <<<"$environment"
    (export "${assignments[@]}" && run --help && cmp -s "$work/out" "$work/help_in_english") ||
        fail "$environment --help is not today's English: $(cat "$work/out")"
done

# Qt's own options reach the QApplication: told to draw off screen, the game starts without a
# display instead of failing to find one, and plays on until it is stopped: the lock beside its
# game is made only once the QApplication is there, and it is still running then.
cp "$game" "$work/tessaly"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_STATE_HOME="$work/state" \
    XDG_RUNTIME_DIR="$work" "$work/tessaly" -platform offscreen -style Fusion -reverse \
    >"$work/out" 2>&1 &
offscreen=$!
for ((tenth = 0; tenth < 200; tenth++)); do
    [[ -e $work/Tessaly.dat.lock ]] || ! kill -0 "$offscreen" 2>/dev/null && break
    sleep 0.1
done
if [[ -e $work/Tessaly.dat.lock ]] && kill -0 "$offscreen" 2>/dev/null; then
    kill -TERM "$offscreen"
    wait "$offscreen"
else
    kill -KILL "$offscreen" 2>/dev/null
    wait "$offscreen"
    fail "-platform offscreen: ended with $? before it was stopped: $(cat "$work/out")"
fi

if ((failures > 0)); then
    echo "$failures command-line check(s) failed"
    exit 1
fi
echo "--help, --version and bad command lines answered without a display"
