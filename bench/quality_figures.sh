#!/usr/bin/env bash
# Prints the quality figures of every best-quality mode beside the classic mode of its cell size
# and kind (8x8: 14, 8x1: 58, 8x2: 108, SAM mode 4: 303), for the bundled sample and every
# photograph of bench/photos: the blurred mean CIEDE2000 in linear light (the program's quality
# figure; lower is closer), the unblurred mean, the median conversion time, how far each best
# mode lies below its classic mode, and each one's least margin over the pictures against the
# target (35 % below).
# Usage: bench/quality_figures.sh [extra options of vextor_quality_figures, e.g. --runs 1]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXTOR_BENCH=ON >/dev/null
cmake --build "$build" --target vextor_quality_figures >/dev/null
"$build/bench/vextor_quality_figures" --modes 14,500/14,501/14,58,502/58,108,503/108,303,505/303,200,201,202,203,204,504/200-204 "$@" \
  "$root/samples/sample.png" "$root"/bench/photos/*.png
