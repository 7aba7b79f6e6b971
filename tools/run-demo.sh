#!/usr/bin/env bash
# The main job: installs what is missing, builds both deliverables in Release and renders
# the embedded demo through the built VST3 bundle with klvhost, as a DAW would.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_BUILD_DIR:-$here/build}"

"$here/tools/setup.sh"
"$here/tools/build.sh"

release="$build/KLV_artefacts/Release"
bundle="$release/VST3/KLV.vst3"
unity="$release/Unity/KLV.so"
host="$build/tools/klvhost_artefacts/Release/klvhost"
demo="$build/demo/KLV-demo.wav"

# The plug-in keeps its defaults (input "Mono", output "Binaural(QSB)"); a mono input
# bus and a stereo output bus make the result a headphone file.
mkdir -p "$build/demo"
"$host" "$bundle" --layout 1 2 --render "$demo" >"$build/demo/KLV-demo.json"

echo "VST3 bundle:    $bundle"
echo "Unity library:  $unity"
echo "Rendered demo:  $demo"
