#!/usr/bin/env bash
# Builds the engine tests with ThreadSanitizer into ./build-tsan and runs them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_TSAN_BUILD_DIR:-$here/build-tsan}"

"$here/tools/sanitized-build.sh" "$build" "-fsanitize=thread" klv_engine_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" "$build/tests/engine/klv_engine_tests" "$@"
