#!/usr/bin/env bash
# Writes the manual page of a program from its own --help, so the two cannot drift; a program
# whose help lists "Commands:" gets each command's --help as a section of its own.
#   make_manpage.sh PROGRAM NAME SUMMARY OUT
set -euo pipefail
program=$1 name=$2 summary=$3 out=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
to_man() { awk -v heading="$1" -f "$here/help_to_man.awk"; }
escaped() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g'; }

help=$("$program" --help)
version=$("$program" --version | awk '{ print $NF }')
commands=$(printf '%s\n' "$help" | awk '/^Commands:$/ { on = 1; next } /^$/ { on = 0 } on && /^  [^ ]/ { print $1 }')
upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')

{
    printf '.TH %s 1 "" "Vextor %s" "User Commands"\n' "$(printf '%s' "$upper" | escaped)" "$version"
    printf '.nh\n'
    printf '.SH NAME\n%s \\- %s\n' "$(printf '%s' "$name" | escaped)" "$(printf '%s' "$summary" | escaped)"
    printf '.SH DESCRIPTION\n'
    printf '%s\n' "$help" | to_man .SS
    if [ -n "$commands" ]; then
        printf '.SH COMMANDS\n'
        for command in $commands; do
            printf '.SS "%s %s"\n' "$(printf '%s' "$name" | escaped)" "$command"
            "$program" "$command" --help | to_man '.PP\n.B'
        done
    fi
    printf '.SH VERSION\n%s\n' "$version"
    printf '.SH SEE ALSO\n'
    for other in vextor vextor-cli kinetra murrel; do
        [ "$other" = "$name" ] || printf '.BR %s (1)\n' "$(printf '%s' "$other" | escaped)"
    done
} >"$out.tmp"
mv "$out.tmp" "$out"
