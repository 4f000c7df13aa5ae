#!/usr/bin/env bash
# Writes the manual page of a program from its own --help, so the two cannot drift, plus a
# small text of its own (packaging/man/NAME.roff: examples, and the exit status where --help
# does not tell it; NAME.intro.roff, if there is one, opens the description). A program
# whose help lists "Commands:" gets each command's --help as a part of OPTIONS of its own. Non-ASCII text becomes groff's \[uXXXX] escapes.
#   make_manpage.sh PROGRAM NAME SUMMARY OUT
set -euo pipefail
program=$1 name=$2 summary=$3 out=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
extra=$here/man/$name.roff
part() { awk -v part="$1" -v heading="${2:-.SS}" -f "$here/help_to_man.awk"; }
escaped() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g'; }
groff_escapes() { perl -CSD -pe 's/([^\x00-\x7f])/sprintf("\\[u%04X]", ord($1))/ge'; }

help=$("$program" --help)
version=$("$program" --version | awk '{ print $NF }')
commands=$(printf '%s\n' "$help" | awk '/^Commands:$/ { on = 1; next } /^$/ { on = 0 } on && /^  [^ ]/ { print $1 }')
upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
[ -f "$extra" ] || { echo "make_manpage.sh: $extra is missing" >&2; exit 1; }

{
    printf '.TH %s 1 "" "Vextor %s" "User Commands"\n' "$(printf '%s' "$upper" | escaped)" "$version"
    printf '.nh\n'
    printf '.SH NAME\n%s \\- %s\n' "$(printf '%s' "$name" | escaped)" "$(printf '%s' "$summary" | escaped)"
    printf '.SH SYNOPSIS\n'
    printf '%s\n' "$help" | part synopsis
    for command in $commands; do "$program" "$command" --help | part synopsis; done
    printf '.SH DESCRIPTION\n'
    [ ! -f "$here/man/$name.intro.roff" ] || cat "$here/man/$name.intro.roff"
    printf '%s\n' "$help" | part description
    if [ -n "$commands" ]; then
        printf '.SH COMMANDS\n'
        printf '%s\n' "$help" | part options | grep -v '^\.SS'
        printf '.SH OPTIONS\n'
        printf 'Each command takes the options below; \\fB\\-\\-help\\fR after a command lists its own,\n'
        printf '\\fB\\-\\-version\\fR alone prints the version.\n'
        for command in $commands; do
            printf '.SS "%s %s"\n' "$(printf '%s' "$name" | escaped)" "$command"
            "$program" "$command" --help | part description
            "$program" "$command" --help | part options '.PP\n.B'
        done
    else
        printf '.SH OPTIONS\n'
        printf '%s\n' "$help" | part options
    fi
    exit_status=$(printf '%s\n' "$help" | part exit)
    if [ -n "$exit_status" ]; then printf '.SH EXIT STATUS\n%s\n' "$exit_status"; fi
    cat "$extra"
    printf '.SH VERSION\n%s\n' "$version"
    printf '.SH SEE ALSO\n'
    for other in vextor vextor-cli kinetra murrel; do
        [ "$other" = "$name" ] || printf '.BR %s (1)\n' "$(printf '%s' "$other" | escaped)"
    done
} | groff_escapes >"$out.tmp"
mv "$out.tmp" "$out"
