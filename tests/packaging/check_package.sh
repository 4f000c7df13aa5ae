#!/usr/bin/env bash
# Checks the Debian packages as a user and a packager would meet them: their control data and
# contents, lintian (when installed), the AppStream metainfo, and the programs run from a
# scratch root the packages are unpacked into.
#   check_package.sh PACKAGE_DIR SAMPLE_PICTURE BUILT_PROGRAM...
set -euo pipefail
package_dir=$1 sample=$2
shift 2
built=("$@")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
gui=false
[[ " ${built[*]} " == *"/vextor "* ]] && gui=true

deb_of() {  # the one package file of a package name
    local debs=("$package_dir/$1"_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one $1_*.deb in $package_dir" >&2; return 1; }
    echo "${debs[0]}"
}
cli_deb=$(deb_of vextor-cli)
video_deb=$(deb_of vextor-video)
packages=("$cli_deb" "$video_deb")
if $gui; then
    desktop_deb=$(deb_of vextor)
    packages+=("$desktop_deb")
fi

# Every program prints one version, and every package carries it.
version=$("${built[0]}" --version | awk '{ print $NF }')
for program in "${built[@]}"; do
    name=$(basename "$program")
    [ "$("$program" --version)" = "$name $version" ] || fail "$name --version: '$("$program" --version)', not '$name $version'"
done
for deb in "${packages[@]}"; do
    [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "$(basename "$deb"): version $(dpkg-deb --field "$deb" Version), not $version"
done

# The command line pulls in no window system: a headless machine installs it without Qt,
# OpenGL, X or the FFmpeg libraries (those come with vextor-video, which it only recommends).
cli_depends=$(dpkg-deb --field "$cli_deb" Depends)
for library in libc6 liblcms2-2 libpng16-16 libjpeg62-turbo libgif7; do
    [[ $cli_depends == *"$library"* ]] || fail "vextor-cli Depends lacks $library: $cli_depends"
done
for unwanted in libqt libgl libx11 libxcb libav libswscale; do
    [[ $cli_depends != *"$unwanted"* ]] || fail "vextor-cli depends on $unwanted: $cli_depends"
done
[[ $(dpkg-deb --field "$cli_deb" Recommends) == *vextor-video* ]] || fail "vextor-cli does not recommend vextor-video"
[[ $(dpkg-deb --field "$video_deb" Depends) == *libavformat* ]] || fail "vextor-video does not depend on libavformat"
if $gui; then
    desktop_depends=$(dpkg-deb --field "$desktop_deb" Depends)
    [[ $desktop_depends == *"vextor-cli (= $version)"* ]] || fail "vextor does not depend on vextor-cli (= $version): $desktop_depends"
    [[ $desktop_depends == *libqt6widgets6* ]] || fail "vextor Depends lacks libqt6widgets6: $desktop_depends"
fi

contents_of() { dpkg-deb --contents "$1" | awk '{ print $NF }'; }
expect() {  # expect PACKAGE_FILE PATH_UNDER_USR
    grep -qx "./usr/$2" <<<"$(contents_of "$1")" || fail "$(basename "$1") lacks /usr/$2"
}
expect "$cli_deb" bin/vextor-cli
expect "$cli_deb" share/man/man1/vextor-cli.1.gz
expect "$cli_deb" share/bash-completion/completions/vextor-cli
expect "$cli_deb" share/zsh/vendor-completions/_vextor-cli
grep -q '/vextor/libvextor_video.so$' <<<"$(contents_of "$video_deb")" || fail "vextor-video lacks the video plugin"
for deb in "${packages[@]}"; do
    package=$(dpkg-deb --field "$deb" Package)
    expect "$deb" "share/doc/$package/copyright"
    expect "$deb" "share/doc/$package/changelog.gz"
done
if $gui; then
    for program in "${built[@]}"; do
        name=$(basename "$program")
        [ "$name" = vextor-cli ] && continue
        expect "$desktop_deb" "bin/$name"
        expect "$desktop_deb" "share/man/man1/$name.1.gz"
    done
    expect "$desktop_deb" share/mime/packages/vextor.xml
    expect "$desktop_deb" share/thumbnailers/vextor.thumbnailer
    expect "$desktop_deb" share/metainfo/vextor.metainfo.xml
    for entry in vextor kinetra murrel; do expect "$desktop_deb" "share/applications/$entry.desktop"; done
    expect "$desktop_deb" share/icons/hicolor/scalable/apps/vextor.svg
    for size in 16 32 48 64 128 256; do expect "$desktop_deb" "share/icons/hicolor/${size}x${size}/apps/vextor.png"; done
fi

# No error and no warning from lintian (overrides, if any, carry their reason).
if command -v lintian >/dev/null; then
    findings=$(lintian --no-tag-display-limit "${packages[@]}" 2>&1 | grep -E '^[EW]: ' || true)
    [ -z "$findings" ] || fail "lintian: $findings"
else
    echo "note: lintian is not installed; the packages were not checked by it"
fi

# Unpacked into a scratch root, the programs run from there: version, a conversion, a video
# through the installed plugin, and the installed thumbnailer's own command.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "${packages[@]}"; do dpkg -x "$deb" "$root"; done
changelog_version=$(zcat "$root/usr/share/doc/vextor-cli/changelog.gz" | head -1 | sed -n 's/^vextor (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version, not $version"
cli=$root/usr/bin/vextor-cli
[ "$("$cli" --version)" = "vextor-cli $version" ] || fail "installed vextor-cli --version: $("$cli" --version)"
"$cli" convert "$sample" --mode 7 -o "$root/picture.scr" >/dev/null 2>&1 || fail "installed vextor-cli cannot convert"
[ "$(stat -c %s "$root/picture.scr" 2>/dev/null)" = 6912 ] || fail "the conversion did not write a 6912-byte screen"
if command -v ffmpeg >/dev/null; then
    ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=5 -t 0.6 "$root/clip.gif" || fail "ffmpeg made no clip"
    "$cli" animate "$root/clip.gif" --mode 7 -o "$root/clip.tap" >/dev/null 2>&1 || fail "installed vextor-cli cannot read a video"
    [ -s "$root/clip.tap" ] || fail "the video gave no tape"
fi
MANWIDTH=80 man -E ascii -l "$root/usr/share/man/man1/vextor-cli.1.gz" 2>/dev/null | grep -q -- '--output' ||
    fail "the installed manual page of vextor-cli does not read"
bash -c "source '$root/usr/share/bash-completion/completions/vextor-cli' && complete -p vextor-cli" >/dev/null ||
    fail "the bash completion does not load"
if $gui; then
    exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/thumbnailers/vextor.thumbnailer")
    command=${exec_line//%i/$root/picture.scr}
    command=${command//%o/$root/thumbnail.png}
    command=${command//%s/128}
    PATH=$root/usr/bin:$PATH bash -c "$command" >/dev/null 2>&1 || fail "the thumbnailer command failed: $command"
    # PNG width and height are the big-endian words at bytes 16 and 20.
    size=$(od -An -tu1 -j16 -N8 "$root/thumbnail.png" 2>/dev/null | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$size" = 128x96 ] || fail "thumbnail is $size, not 128x96"
    metainfo=$root/usr/share/metainfo/vextor.metainfo.xml
    if command -v appstreamcli >/dev/null; then
        out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    else
        echo "note: appstreamcli is not installed; the metainfo was not validated"
    fi
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
    grep -q '<launchable type="desktop-id">vextor.desktop</launchable>' "$metainfo" || fail "the metainfo launches no vextor.desktop"
    for type in $(sed -n 's/^MimeType=//p' "$root/usr/share/applications/vextor.desktop" | tr ';' ' '); do
        grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the metainfo does not provide $type"
    done
fi

[ $failures -eq 0 ] && echo "packages $(for d in "${packages[@]}"; do basename "$d"; done | tr '\n' ' '): control data, contents, lintian and scratch-root run as expected"
exit $((failures > 0))
