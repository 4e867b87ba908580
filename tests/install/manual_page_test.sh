#!/usr/bin/env bash
# Renders the built manual page as man would and fails on any warning; lexgrog, which builds the
# whatis database, must find its NAME line, here given, and the page the sections named after it
# (by default the English page's):
#
#   manual_page_test.sh PAGE VERSION ["tessaly - NAME LINE" SECTION...]
#
# With UNHYPHENATED=1 in the environment, no word of the page may be broken at a line's end.
set -uo pipefail
page=$1
version=$2
whatis_line=${3:-tessaly - number-tile puzzle}
sections=("${@:4}")
((${#sections[@]} > 0)) || sections=(DESCRIPTION OPTIONS MOUSE KEYS FILES ENVIRONMENT "EXIT STATUS")
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# -k reads the page's UTF-8 as man does (preconv).
warnings=$(LC_ALL=C.UTF-8 groff -k -ww -man -Tutf8 -z <(gzip -dc "$page") 2>&1)
[[ -z $warnings ]] || fail "groff -ww: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man --warnings: $warnings"
whatis=$(lexgrog "$page" 2>&1) || fail "lexgrog: $whatis"
[[ $whatis == *"\"$whatis_line\""* ]] || fail "lexgrog found no NAME line '$whatis_line': $whatis"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in "${sections[@]}"; do
    grep -q "^$section\$" <<<"$text" || fail "no $section section"
done
grep -q "Tessaly $version" <<<"$text" || fail "the footer does not name version $version"
# A language groff has no hyphenation rules for breaks its lines between words only.
if [[ ${UNHYPHENATED:-} == 1 ]]; then
    broken=$(grep -E -- '(-|‐)$' <<<"$text") && fail "words broken at the line's end: $broken"
fi
((failures == 0)) || exit 1
echo "$page renders without warnings"
