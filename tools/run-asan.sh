#!/usr/bin/env bash
# Builds the view-layer and editor tests with AddressSanitizer and LeakSanitizer into
# ./build-asan and runs them on virtual displays (the combo box tests open pop-up menus, the
# editor's window tests attach its OpenGL context, the value views take input in windows, the
# 3-D view draws with real OpenGL); then the built bundle's editor opened and closed fifty times
# in klvgui while its audio plays.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_ASAN_BUILD_DIR:-$here/build-asan}"

# The allocation guard replaces the global operator new and delete with its own, on malloc and
# free. Blocks that the sanitizer's operator new still serves (the test framework's, as the
# program starts) go back through the guard's delete: not a mismatch of the program's own.
# The build runs the test programs too, to list their tests.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:alloc_dealloc_mismatch=0 ${ASAN_OPTIONS:-}"
"$here/tools/sanitized-build.sh" "$build" "-fsanitize=address -fno-omit-frame-pointer" \
    klv_trellis_tests klv_editor_tests klv_editor_window_tests klv_editor_value_tests klv_gl_tests \
    klv_3d_view_window_tests klv_gui_tests
xvfb-run -a "$build/tests/trellis/klv_trellis_tests" "$@"
"$build/tests/editor/klv_editor_tests" "$@"
# On a private X server of its own: the editor's OpenGL context attached, then the editor closed.
# Leaks are not looked for here: Mesa keeps what its drivers load for the life of the process;
# the other programs look for the system's.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" "$build/tests/editor/klv_editor_window_tests" "$@"
# The value views under input, on a private X server of their own; the modal view attaches the
# context, so it goes with the window tests.
"$build/tests/editor/klv_editor_value_tests" --gtest_filter=-ModalView.* "$@"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" "$build/tests/editor/klv_editor_value_tests" --gtest_filter=ModalView.* "$@"
# The 3-D view's renderer on a private X server, and the 3-D view in the editor's window through
# the bundle with klvgui (both built with the sanitizer here): the editor closed and reopened,
# the about panel toggled while the view draws. Without the leak check, as the window tests.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" "$build/tests/editor/klv_gl_tests" "$@"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" "$build/tests/editor/klv_3d_view_window_tests" "$@"
# The bundle and klvgui built with the sanitizers too: the editor opened and closed fifty times
# while klvgui's audio thread plays through the plug-in (heap calls go uncounted there, the heap
# being the sanitizer's); klvgui's process is looked at for leaks as it ends.
"$build/tests/tools/klv_gui_tests" --gtest_filter=EditorUnderAudio.openedAndClosedFiftyTimes*
