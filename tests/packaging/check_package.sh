#!/usr/bin/env bash
# Checks the Debian package as a user would meet it: its control data, its contents, and the
# programs run from a scratch root it is unpacked into.
#   check_package.sh PACKAGE_DIR SAMPLE_PICTURE BUILT_PROGRAM...
set -euo pipefail
package_dir=$1 sample=$2
shift 2
built=("$@")
debs=("$package_dir"/vextor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one vextor_*.deb in $package_dir"; exit 1; }
deb=${debs[0]}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every program prints one version, and the package carries it.
version=$("${built[0]}" --version | awk '{ print $NF }')
for program in "${built[@]}"; do
    name=$(basename "$program")
    [ "$("$program" --version)" = "$name $version" ] || fail "$name --version: '$("$program" --version)', not '$name $version'"
done
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb --field "$deb" Version), not $version"

# The runtime libraries come from dpkg-shlibdeps (the picture libraries are linked in).
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 liblcms2-2; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
if [[ " ${built[*]} " == *"/vextor "* ]]; then
    [[ $depends == *libqt6widgets6* ]] || fail "Depends lacks libqt6widgets6: $depends"
fi

contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
expect() { grep -qx "./usr/$1" <<<"$contents" || fail "package lacks /usr/$1"; }
for program in "${built[@]}"; do
    name=$(basename "$program")
    expect "bin/$name"
    expect "share/man/man1/$name.1.gz"
done
expect share/mime/packages/vextor.xml
grep -q '/vextor/libvextor_video.so$' <<<"$contents" || fail "package lacks the video plugin"
expect share/thumbnailers/vextor.thumbnailer
expect share/bash-completion/completions/vextor-cli
expect share/zsh/vendor-completions/_vextor-cli
if [[ " ${built[*]} " == *"/vextor "* ]]; then
    for entry in vextor kinetra murrel; do expect "share/applications/$entry.desktop"; done
    expect share/icons/hicolor/scalable/apps/vextor.svg
    for size in 16 32 48 64 128 256; do expect "share/icons/hicolor/${size}x${size}/apps/vextor.png"; done
fi

# Unpacked into a scratch root, the programs run from there: version, a conversion, and the
# installed thumbnailer's own command.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
cli=$root/usr/bin/vextor-cli
[ "$("$cli" --version)" = "vextor-cli $version" ] || fail "installed vextor-cli --version: $("$cli" --version)"
"$cli" convert "$sample" --mode 7 -o "$root/picture.scr" >/dev/null || fail "installed vextor-cli cannot convert"
[ "$(stat -c %s "$root/picture.scr" 2>/dev/null)" = 6912 ] || fail "the conversion did not write a 6912-byte screen"
# A video goes through the installed plugin, found from the installed program's folder.
if command -v ffmpeg >/dev/null; then
    ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=5 -t 0.6 "$root/clip.gif" || fail "ffmpeg made no clip"
    "$cli" animate "$root/clip.gif" --mode 7 -o "$root/clip.tap" >/dev/null 2>&1 || fail "installed vextor-cli cannot read a video"
    [ -s "$root/clip.tap" ] || fail "the video gave no tape"
fi
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/thumbnailers/vextor.thumbnailer")
command=${exec_line//%i/$root/picture.scr}
command=${command//%o/$root/thumbnail.png}
command=${command//%s/128}
PATH=$root/usr/bin:$PATH bash -c "$command" >/dev/null || fail "the thumbnailer command failed: $command"
# PNG width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$root/thumbnail.png" 2>/dev/null | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
[ "$size" = 128x96 ] || fail "thumbnail is $size, not 128x96"
MANWIDTH=80 man -E ascii -l "$root/usr/share/man/man1/vextor-cli.1.gz" 2>/dev/null | grep -q -- '--output' ||
    fail "the installed manual page of vextor-cli does not read"
bash -c "source '$root/usr/share/bash-completion/completions/vextor-cli' && complete -p vextor-cli" >/dev/null ||
    fail "the bash completion does not load"

[ $failures -eq 0 ] && echo "package $(basename "$deb"): control data, contents and scratch-root run as expected"
exit $((failures > 0))
