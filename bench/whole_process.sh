#!/usr/bin/env bash
# Whole-process figures beside their floors, measured side by side in one run so that a slow
# phase of the machine moves both: one conversion against decoding its picture, a batch of
# pictures against decoding them on the same cores, and a video converted to one tape.
#
#   bench/whole_process.sh [path/to/vextor-cli]     (default: build/release/src/cli/vextor-cli)
#
# Needs hyperfine, pngtopnm (netpbm), djpeg (libjpeg-turbo-progs), ffmpeg and ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$here/build/release/src/cli/vextor-cli}")
jobs=2
pictures=${PICTURES:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# hyperfine's mean of each command, in seconds, from its JSON export.
means() { python3 -c 'import json,sys; print(" ".join(str(r["mean"]) for r in json.load(open(sys.argv[1]))["results"]))' "$1"; }
ratio() { python3 -c "import sys; print(f'{float(sys.argv[1]) / float(sys.argv[2]):.2f}')" "$1" "$2"; }

echo "== one conversion (mode 7, tape) against pngtopnm, whole process"
cp "$here/samples/sample.png" sample.png
ffmpeg -v error -f lavfi -i testsrc2=size=640x480 -frames:v 1 photo.png
for p in sample.png photo.png; do
    hyperfine -N -w 10 -r 100 --export-json one.json \
        "$cli convert $p --mode 7 -o x.tap --yes --seed 1" "pngtopnm $p" >/dev/null
    read -r ours floor < <(means one.json)
    printf '%-10s vextor-cli %.2f ms, pngtopnm %.2f ms: %sx (target <= 1.5)\n' "$p" \
        "$(python3 -c "print($ours*1000)")" "$(python3 -c "print($floor*1000)")" "$(ratio "$ours" "$floor")"
done

echo "== $pictures 640x480 JPEG pictures in mode 7 on $jobs cores against djpeg with xargs -P$jobs"
mkdir -p pics out
ffmpeg -v error -f lavfi -i "testsrc2=size=640x480:rate=25" -frames:v "$pictures" -q:v 3 pics/p%04d.jpg
hyperfine -N -w 1 -r 5 --export-json batch.json --prepare "rm -rf $work/out" \
    "$cli convert pics -o out --mode 7 --format tap --jobs $jobs --quiet --seed 1" \
    "sh -c 'ls pics/*.jpg | xargs -P$jobs -n 50 sh -c \"for f; do djpeg \\\$f >/dev/null; done\" _'" >/dev/null
read -r ours floor < <(means batch.json)
printf 'vextor-cli %.0f pictures/s, djpeg %.0f pictures/s: %s%% of the decoding speed (target >= 80)\n' \
    "$(python3 -c "print($pictures/$ours)")" "$(python3 -c "print($pictures/$floor)")" \
    "$(python3 -c "print(round(100*$floor/$ours))")"

echo "== a 25 fps 640x360 H.264 clip into one tape"
ffmpeg -v error -f lavfi -i "testsrc2=size=640x360:rate=25" -t 40 -c:v libx264 -pix_fmt yuv420p clip.mp4
frames=1000
hyperfine -N -w 1 -r 5 --export-json video.json \
    "$cli animate clip.mp4 --mode 7 --threads $jobs --quiet -o film.tap --yes --seed 1" >/dev/null
read -r ours < <(means video.json)
printf '%d frames in %.2f s: %.0f frames/s (target >= 500)\n' "$frames" "$ours" "$(python3 -c "print($frames/$ours)")"
