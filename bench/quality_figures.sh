#!/usr/bin/env bash
# Prints the quality figures of the classic colour error-diffusion modes (14, 58, 108) and the
# best-quality modes (500..503) for the bundled sample and the three photographs of
# bench/photos: the mean CIEDE2000 to the picture after a 1-pixel blur (how a dithered screen is
# seen; lower is closer), the unblurred mean, and the median conversion time.
# Usage: bench/quality_figures.sh [extra options of vextor_quality_figures]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXTOR_BENCH=ON >/dev/null
cmake --build "$build" --target vextor_quality_figures >/dev/null
"$build/bench/vextor_quality_figures" --modes 14,500,501,58,502,108,503 "$@" \
  "$root/samples/sample.png" "$root/bench/photos/garden.png" "$root/bench/photos/ladybird.png" \
  "$root/bench/photos/storm.png"
