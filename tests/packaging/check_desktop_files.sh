#!/usr/bin/env bash
# The desktop entries pass desktop-file-validate; the MIME package is well-formed XML that
# update-mime-database takes without a complaint and that tells the screen kinds apart by
# extension and size; the entry and the thumbnailer declare every screen type.
#   check_desktop_files.sh MADE_DIR SOURCE_DIR
set -euo pipefail
made=$1 source=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for entry in "$made/vextor.desktop" "$source/kinetra.desktop" "$source/murrel.desktop"; do
    [ -f "$entry" ] || continue
    out=$(desktop-file-validate "$entry" 2>&1) || fail "$(basename "$entry"): $out"
    [ -z "$out" ] || fail "$(basename "$entry"): $out"
done

xml=$made/vextor.xml
xmllint --noout "$xml" || fail "vextor.xml is not well-formed"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$xml" "$scratch/mime/packages/"
out=$(XDG_DATA_DIRS=$scratch XDG_DATA_HOME=$scratch update-mime-database "$scratch/mime" 2>&1) || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database: $out"

types=$(xmllint --xpath '//*[local-name()="mime-type"]/@type' "$xml" | grep -o 'type="[^"]*"' | cut -d'"' -f2)
[ -n "$types" ] || fail "vextor.xml declares no type"
for file in "$made/vextor.desktop" "$made/vextor.thumbnailer"; do
    [ -f "$file" ] || continue
    declared=$(sed -n 's/^MimeType=//p' "$file" | tr ';' '\n')
    for type in $types; do
        grep -qx "$type" <<<"$declared" || fail "$(basename "$file") does not declare $type"
    done
done
grep -qx 'Exec=vextor-cli view %i -o %o --size %s --yes' "$made/vextor.thumbnailer" ||
    fail "the thumbnailer runs $(grep '^Exec=' "$made/vextor.thumbnailer")"

# The compiled database knows each type by its extension.
for type in $types; do
    grep -q ":$type:\*\." "$scratch/mime/globs2" || fail "no file name pattern for $type in the compiled database"
done

# A desktop's own type lookup (GIO) finds the type of a file by its name.
for type in $types; do
    pattern=$(xmllint --xpath "string(//*[local-name()='mime-type'][@type='$type']/*[local-name()='glob']/@pattern)" "$xml")
    file=$scratch/screen${pattern#\*}
    head -c 768 /dev/zero >"$file"
    found=$(XDG_DATA_DIRS=$scratch XDG_DATA_HOME=$scratch/none gio info -a standard::content-type "$file" |
        sed -n 's/.*content-type: //p')
    [ "$found" = "$type" ] || fail "GIO takes $(basename "$file") for '$found', not $type"
done

# Beside the system's own types, an extension that an older type also uses (a weaker glob)
# goes to that type, and every other extension still to the screen's.
system_types=/usr/share/mime/packages/freedesktop.org.xml
if [ -f "$system_types" ]; then
    both=$scratch/both
    mkdir -p "$both/mime/packages"
    cp "$xml" "$system_types" "$both/mime/packages/"
    XDG_DATA_DIRS=$both XDG_DATA_HOME=$both update-mime-database "$both/mime" >/dev/null 2>&1 || fail "update-mime-database with the system's types"
    for type in $types; do
        pattern=$(xmllint --xpath "string(//*[local-name()='mime-type'][@type='$type']/*[local-name()='glob']/@pattern)" "$xml")
        weight=$(xmllint --xpath "string(//*[local-name()='mime-type'][@type='$type']/*[local-name()='glob']/@weight)" "$xml")
        older=$(awk -F: -v p="$pattern" -v t="$type" '$3 == p && $2 != t { print $2; exit }' "$both/mime/globs2")
        file=$both/screen${pattern#\*}
        head -c 768 /dev/zero >"$file"
        found=$(XDG_DATA_DIRS=$both XDG_DATA_HOME=$both/none gio info -a standard::content-type "$file" |
            sed -n 's/.*content-type: //p')
        if [ -n "$older" ]; then
            [ -n "$weight" ] && [ "$weight" -lt 50 ] || fail "$type shares $pattern with $older but its glob is not weaker"
            [ "$found" = "$older" ] || fail "beside the system's types GIO takes $(basename "$file") for '$found', not $older"
        else
            [ "$found" = "$type" ] || fail "beside the system's types GIO takes $(basename "$file") for '$found', not $type"
        fi
    done
fi

[ $failures -eq 0 ] && echo "desktop entries, MIME package and thumbnailer entry are valid"
exit $((failures > 0))
