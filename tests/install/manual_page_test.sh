#!/usr/bin/env bash
# Renders the built manual page as man would and fails on any warning; lexgrog, which builds the
# whatis database, must find its NAME line.
set -uo pipefail
page=$1
version=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
warnings=$(LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z <(gzip -dc "$page") 2>&1)
[[ -z $warnings ]] || fail "groff -ww: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man --warnings: $warnings"
whatis=$(lexgrog "$page" 2>&1) || fail "lexgrog: $whatis"
[[ $whatis == *'"tessaly - number-tile puzzle"'* ]] || fail "lexgrog found no NAME line: $whatis"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in DESCRIPTION OPTIONS MOUSE KEYS FILES ENVIRONMENT "EXIT STATUS"; do
    grep -q "^$section\$" <<<"$text" || fail "no $section section"
done
grep -q "Tessaly $version" <<<"$text" || fail "the footer does not name version $version"
((failures == 0)) || exit 1
echo "$page renders without warnings"
