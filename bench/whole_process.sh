#!/usr/bin/env bash
# Whole-process figures beside their floors, measured side by side in one run so that a slow
# phase of the machine moves both: one conversion against decoding its picture, a batch of
# pictures against decoding the same files in one process on as many threads, and a video
# converted to one tape against decoding and scaling it.
#
#   bench/whole_process.sh [path/to/vextor-cli]     (default: build/release/src/cli/vextor-cli)
#
# Needs hyperfine, pngtopnm (netpbm) and ffmpeg. PICTURES (default 500) sets the batch's size.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$here/build/release/src/cli/vextor-cli}")
pictures=${PICTURES:-500}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# hyperfine's mean of each command, in seconds, from its JSON export.
means() { python3 -c 'import json,sys; print(" ".join(str(r["mean"]) for r in json.load(open(sys.argv[1]))["results"]))' "$1"; }
ratio() { python3 -c "import sys; print(f'{float(sys.argv[1]) / float(sys.argv[2]):.2f}')" "$1" "$2"; }
ms() { python3 -c "import sys; print(f'{float(sys.argv[1]) * 1000:.1f}')" "$1"; }

echo "load before: $(uptime)"

echo "== one conversion (mode 7, tape) against pngtopnm, whole process"
cp "$here/samples/sample.png" sample.png
ffmpeg -v error -f lavfi -i testsrc2=size=640x480 -frames:v 1 photo.png
for p in sample.png photo.png; do
    hyperfine -N -w 10 -r 100 --export-json one.json \
        "$cli convert $p --mode 7 -o x.tap --yes --seed 1" "pngtopnm $p" >/dev/null
    read -r ours floor < <(means one.json)
    printf '%-10s vextor-cli %s ms, pngtopnm %s ms: %sx (target <= 1.5)\n' "$p" "$(ms "$ours")" "$(ms "$floor")" \
        "$(ratio "$ours" "$floor")"
done

# The batch's pictures: the bundled photos, enlarged and panned so that no two are alike.
echo "== $pictures 640x480 JPEG pictures in mode 7 to disk against ffmpeg decoding them"
mkdir -p pics
photos=("$here"/bench/photos/*.png)
per=$(( (pictures + ${#photos[@]} - 1) / ${#photos[@]} ))
first=1
for photo in "${photos[@]}"; do
    ffmpeg -v error -loop 1 -i "$photo" -frames:v "$per" -start_number "$first" -q:v 3 \
        -vf "scale=800:600:flags=bicubic,crop=640:480:'mod(n*3,160)':'mod(n*2,120)'" pics/p%04d.jpg
    first=$((first + per))
done
for ((n = pictures + 1; n < first; ++n)); do rm -f "$(printf 'pics/p%04d.jpg' "$n")"; done
for jobs in 2 8; do
    hyperfine -N -w 1 -r 5 --export-json batch.json --prepare "rm -rf $work/out" \
        "$cli convert pics -o out --mode 7 --format tap --jobs $jobs --quiet --seed 1" \
        "ffmpeg -v error -threads $jobs -i pics/p%04d.jpg -f null -" >/dev/null
    read -r ours floor < <(means batch.json)
    printf '%d jobs: vextor-cli %s ms, ffmpeg %s ms: %s of the decoding speed (target >= 0.80)\n' "$jobs" \
        "$(ms "$ours")" "$(ms "$floor")" "$(ratio "$floor" "$ours")"
done

echo "== a 1280x720 H.264 clip (300 frames) into one tape on 2 threads against ffmpeg decoding and scaling it"
ffmpeg -v error -f lavfi -i "testsrc2=size=1280x720:rate=25" -t 12 -c:v libx264 -pix_fmt yuv420p clip.mp4
hyperfine -N -w 1 -r 5 --export-json video.json \
    "$cli animate clip.mp4 --mode 7 --threads 2 --quiet -o film.tap --yes --seed 1" \
    "ffmpeg -v error -threads 2 -i clip.mp4 -vf scale=256:192 -f null -" >/dev/null
read -r ours floor < <(means video.json)
printf 'vextor-cli %s ms, ffmpeg %s ms: %s of the decoding speed (target >= 0.80)\n' "$(ms "$ours")" "$(ms "$floor")" \
    "$(ratio "$floor" "$ours")"

echo "load after: $(uptime)"
