#!/usr/bin/env bash
# Builds the core and engine tests with ThreadSanitizer in their own folder and runs them:
# every test that plays audio on a thread of its own beside the message thread, or builds
# the plug-in off the message thread. Further arguments go to each test program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_TSAN_BUILD_DIR:-$here/build-tsan}"
flags="-fsanitize=thread"
programs=(core/klv_core_tests engine/klv_engine_tests)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKLV_BUILD_BENCHMARKS=OFF \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "${KLV_JOBS:-$(nproc)}" --target "${programs[@]##*/}"

for program in "${programs[@]}"; do
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 allocator_may_return_null=1 ${TSAN_OPTIONS:-}" "$build/tests/$program" "$@"
done
