#!/usr/bin/env bash
# Builds the view-layer tests with AddressSanitizer and LeakSanitizer into ./build-asan and
# runs them on a virtual display (the combo box tests open pop-up menus).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_ASAN_BUILD_DIR:-$here/build-asan}"

"$here/tools/sanitized-build.sh" "$build" "-fsanitize=address -fno-omit-frame-pointer" klv_trellis_tests
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1 ${ASAN_OPTIONS:-}" \
    xvfb-run -a "$build/tests/trellis/klv_trellis_tests" "$@"
