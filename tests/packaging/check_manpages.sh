#!/usr/bin/env bash
# Each manual page, rendered by man, names every option its program's --help names, for
# every command; it has the sections a reader looks for, in order; and groff reads it
# without a warning, its non-ASCII text written as groff's own escapes.
#   check_manpages.sh MAN_DIR PROGRAM...
set -euo pipefail
man_dir=$1
shift
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
options_of() { grep -oE '^  (-[a-zA-Z], )?--?[a-zA-Z0-9-]+' | tr -d ',' | tr ' ' '\n' | grep -E '^-' || true; }

for program in "$@"; do
    name=$(basename "$program")
    page=$man_dir/$name.1
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || true
    [ -z "$warnings" ] || fail "$name.1: $warnings"
    ! LC_ALL=C grep -q '[^ -~]' "$page" || fail "$name.1 holds raw non-ASCII text"
    sections=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | tr '\n' '|')
    order='^NAME\|SYNOPSIS\|DESCRIPTION\|(COMMANDS\|)?OPTIONS\|EXIT STATUS\|EXAMPLES\|(VERSION\|)?SEE ALSO\|$'
    [[ $sections =~ $order ]] || fail "$name.1 sections are $sections"
    text=$(MANWIDTH=200 man -E ascii -l "$page" 2>/dev/null)
    helps=("")
    commands=$("$program" --help | awk '/^Commands:$/ { on = 1; next } /^$/ { on = 0 } on && /^  [^ ]/ { print $1 }')
    for command in $commands; do helps+=("$command"); done
    for command in "${helps[@]}"; do
        # A command's options belong in its own section, which runs to the next heading.
        section=$text
        [ -z "$command" ] ||
            section=$(awk -v heading="   $name $command" '$0 == heading { on = 1; next } on && /^ {0,3}[^ ]/ { exit } on' <<<"$text")
        # shellcheck disable=SC2086
        for option in $("$program" $command --help | options_of); do
            grep -qE -- "(^|[ ,])$option([ ,]|$)" <<<"$section" || fail "man $name does not name $command $option"
        done
    done
done
[ $failures -eq 0 ] && echo "manual pages name every option of --help: $*"
exit $((failures > 0))
