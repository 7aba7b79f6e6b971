#!/usr/bin/env bash
# Cross-builds the Windows deliverables (tools/build-windows.sh), then checks them under
# Wine against the Linux build on a private X display: exports and imports, identity and
# parameters, renders of four chains, heap calls in the block callback, and the editor in
# Wine's window (a screenshot in KLV_WINDOWS_BUILD_DIR/check/editor.png).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_BUILD_DIR:-$here/build}"
export KLV_WINDOWS_BUILD_DIR="${KLV_WINDOWS_BUILD_DIR:-$here/build-windows}"

KLV_BUILD_DIR="$build" "$here/tools/build-windows.sh"
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target klv_windows_tests
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/windows/klv_windows_tests"
