#!/usr/bin/env bash
# Builds the core tests with the thread sanitizer in their own folder and runs them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_TSAN_BUILD_DIR:-$here/build-tsan}"
flags="-fsanitize=thread"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKLV_BUILD_BENCHMARKS=OFF \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" "${launcher[@]}" >/dev/null
cmake --build "$build" --target klv_core_tests --parallel "${KLV_JOBS:-$(nproc)}"
TSAN_OPTIONS="halt_on_error=1" "$build/tests/core/klv_core_tests" "$@"
