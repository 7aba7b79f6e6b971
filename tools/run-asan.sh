#!/usr/bin/env bash
# Builds the view-layer and editor tests with AddressSanitizer and LeakSanitizer into
# ./build-asan and runs them on virtual displays (the combo box tests open pop-up menus, the
# editor's window tests attach its OpenGL context).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_ASAN_BUILD_DIR:-$here/build-asan}"

"$here/tools/sanitized-build.sh" "$build" "-fsanitize=address -fno-omit-frame-pointer" \
    klv_trellis_tests klv_editor_tests klv_editor_window_tests
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1 ${ASAN_OPTIONS:-}"
xvfb-run -a "$build/tests/trellis/klv_trellis_tests" "$@"
"$build/tests/editor/klv_editor_tests" "$@"
# On a private X server of its own: the editor's OpenGL context attached, then the editor closed.
"$build/tests/editor/klv_editor_window_tests" "$@"
