#!/usr/bin/env bash
# The shell completion offers real values: after a list option the words the program takes
# (from its tables), never a placeholder of its help ("INDEX", "X,Y"); options and files as
# before.
#   check_completion.sh MADE_DIR VEXTOR_CLI
set -euo pipefail
made=$1 cli=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
bash_file=$made/vextor-cli.bash zsh_file=$made/_vextor-cli

# Every value the build wrote is a plain word.
for file in "$bash_file" "$zsh_file"; do
    placeholders=$(grep -oE "values=[('][^')]*" "$file" | sed -E "s/^values=[('](.*)/\1/" | tr ' ' '\n' |
        grep -vE '^[a-z0-9][a-z0-9-]*$' | sort -u || true)
    [ -z "$placeholders" ] || fail "$(basename "$file") offers placeholder words: $placeholders"
done

# What bash offers after the words typed so far.
completes() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vextor_cli; printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$bash_file" "$cli" "$@" 2>/dev/null | sort | tr '\n' ' ' | sed 's/ $//'
}
check() {  # check EXPECTED WORDS...
    local expected=$1 got
    shift
    got=$(completes "$@")
    [ "$got" = "$expected" ] || fail "after '$*' bash offers '$got', not '$expected'"
}
check "floyd-steinberg" convert x.png --diffusion fl
check "best" convert x.png --offset ""
check "json" convert x.png --report ""
check "mlt" view x.scr --encoding m
check "tap tzx" convert x.png --format t
check "cde cde-tap cde-tzx" convert x.png --format cd
check "asm" export x.scr --format a
check "$("$cli" modes | awk 'NR > 1 && $1 ~ /^50/ { print $1 }' | sort | tr '\n' ' ' | sed 's/ $//')" convert x.png --mode 50
check "" convert x.png --area ""
check "--diffusion --diffusion-percent" convert x.png --diffusion

# Every option whose help names its values as words gets them offered.
for command in convert view animate export gallery; do
    while read -r option value; do
        [[ $value == *"|"* ]] || continue
        words=$(tr '|' '\n' <<<"$value" | grep -E '^[a-z0-9]+$' | sort | tr '\n' ' ' | sed 's/ $//' || true)
        [ -z "$words" ] && continue
        got=$(completes "$command" x "$option" "")
        for w in $words; do [[ " $got " == *" $w "* ]] || fail "$command $option: '$w' is not offered ($got)"; done
    done < <("$cli" "$command" --help | grep -oE '^  (-[a-zA-Z], )?--[a-z0-9-]+ [^ ]+' | sed -E 's/^  (-[a-zA-Z], )?//')
done

if command -v zsh >/dev/null; then
    zsh -n "$zsh_file" || fail "_vextor-cli is not valid zsh"
fi

[ $failures -eq 0 ] && echo "completion offers the values of every list option and no placeholder"
exit $((failures > 0))
