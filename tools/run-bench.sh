#!/usr/bin/env bash
# Builds the benchmarks and prints the table of the representative chains: the whole
# plug-in at 48 kHz with 512- and 64-sample blocks, the share of one core each chain takes
# in real time and what one playing instance holds (further arguments go to that benchmark);
# then the time of one 3-D view frame and the figures of the editor in a window.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_BUILD_DIR:-$here/build}"

"$here/tools/setup.sh"
[ -f "$build/build.ninja" ] || "$here/tools/build.sh"
cmake --build "$build" --target klv_engine_bench klv_scene_bench klv_editor_bench

"$build/bench/klv_engine_bench" --benchmark_filter=chain/ "$@"
"$build/bench/klv_scene_bench"
"$build/bench/klv_editor_bench"
