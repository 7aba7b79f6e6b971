#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_BUILD_DIR:-$here/build}"

"$here/tools/setup.sh"
"$here/tools/build.sh"
cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 900
