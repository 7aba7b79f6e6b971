#!/usr/bin/env bash
# Builds the core and plug-in tests with the thread sanitizer in their own folder and runs
# them: among them those that build the plug-in off the message thread and call it from a
# host's threads.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_TSAN_BUILD_DIR:-$here/build-tsan}"

"$here/tools/sanitized-build.sh" "$build" "-fsanitize=thread" klv_core_tests klv_plugin_tests
# The allocation guard's tests ask the heap for more than it has, and want null back.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 allocator_may_return_null=1 ${TSAN_OPTIONS:-}"
"$build/tests/core/klv_core_tests" "$@"
"$build/tests/plugin/klv_plugin_tests" "$@"
