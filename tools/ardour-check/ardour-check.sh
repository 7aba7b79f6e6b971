#!/usr/bin/env bash
# Checks the built VST3 bundle in Ardour 7 as a user meets it there: a session with KLV on a
# track (made with ardour7-lua), Ardour's GUI on the dummy audio backend on a private Xvfb
# display with openbox as its window manager, the plug-in window opened by a double-click on
# the plug-in in the mixer strip, and driven with xdotool. It checks
#   1. typing into a value box after the layout switched,
#   2. closing and reopening the plug-in window many times in the advanced layout,
#   3. the size of the plug-in window when Ardour reopens a project saved in that layout,
#   4. Ardour's CPU share with the plug-in window hidden against never opened,
#   5. that Space in the focused plug-in window starts Ardour's transport,
# prints one line per check and keeps its screenshots. A manual check: Ardour is heavy, and the
# click positions are those of Ardour 7's default layout on a 1920 x 1080 screen.
#
#   tools/ardour-check/ardour-check.sh [BUILD_DIR [OUT_DIR]]
#   (Debian packages ardour, openbox, xvfb, xdotool, x11-utils, imagemagick)
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
out="${2:-$build/ardour-check}"
bundle_dir="$build/KLV_artefacts/Release/VST3"
reopen_cycles="${KLV_ARDOUR_REOPEN_CYCLES:-25}"
cpu_seconds="${KLV_ARDOUR_CPU_SECONDS:-10}"
ardour_libs=/usr/lib/ardour7

[ -d "$bundle_dir/KLV.vst3" ] || { echo "ardour-check: no bundle in $bundle_dir (build first)" >&2; exit 1; }
for tool in ardour ardour7-lua openbox Xvfb xdotool xwininfo xprop import convert compare; do
    command -v "$tool" >/dev/null || { echo "ardour-check: $tool is missing (Debian packages ardour, openbox, xvfb, xdotool, x11-utils, imagemagick)" >&2; exit 1; }
done

rm -rf "$out"
mkdir -p "$out/shots" "$out/home/.config/ardour7"
home="$out/home"
session="$out/session"
session_file="$session/klv.ardour"
log="$out/ardour.log"
results="$out/results.txt"
: > "$results"

# A private Ardour: its settings, the dummy backend started without asking, no first-run
# wizard, and the bundle's folder as its only VST3 path.
cat > "$home/.config/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="plugin-path-vst3" value="$bundle_dir"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF
touch "$home/.config/ardour7/.a7"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"

# Neither ardour7-lua nor Ardour's start-up scan plug-ins themselves: they read the cache that
# the scanner writes, as after "Discover New/Updated" in the Plugin Manager.
env -u DISPLAY LD_LIBRARY_PATH="$ardour_libs" "$ardour_libs/ardour-vst3-scanner" -f -q "$bundle_dir/KLV.vst3" >"$out/scan.log" 2>&1 \
    || { echo "ardour-check: Ardour's VST3 scanner failed (see $out/scan.log)" >&2; exit 1; }
env -u DISPLAY ardour7-lua "$here/create-session.lua" "$session" >"$out/create-session.log" 2>&1 \
    || { echo "ardour-check: the session could not be made (see $out/create-session.log)" >&2; exit 1; }

pids=()
ardour_pid=""
cleanup() {
    [ -n "$ardour_pid" ] && kill -9 "$ardour_pid" 2>/dev/null
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
}
trap cleanup EXIT

exec 5< <(exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>"$out/xvfb.log")
xvfb_pid=$!
read -r -t 30 display_number <&5 || { echo "ardour-check: Xvfb did not start" >&2; exit 1; }
pids+=("$xvfb_pid")
export DISPLAY=":$display_number"
openbox >"$out/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 40); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.25
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
    || { echo "ardour-check: openbox did not start (see $out/openbox.log)" >&2; exit 1; }

report() { echo "$*" | tee -a "$results"; }
shot() { import -display "$DISPLAY" -window root "$out/shots/$1.png"; }

# Waits up to $2 seconds for a visible window whose name matches $1 and prints its id.
wait_window() {
    local w
    for _ in $(seq $(( $2 * 4 ))); do
        w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)"
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.25
    done
    return 1
}

# Waits up to $2 seconds until no visible window's name matches $1.
wait_window_gone() {
    for _ in $(seq $(( $2 * 4 ))); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.25
    done
    return 1
}

ardour_alive() { [ -n "$ardour_pid" ] && kill -0 "$ardour_pid" 2>/dev/null; }

start_ardour() {
    ardour -n "$session_file" >>"$log" 2>&1 &
    ardour_pid=$!
    main_window="$(wait_window ' - Ardour$' 90)" || { echo "ardour-check: Ardour's window did not come" >&2; exit 1; }
    sleep 3
    # Fills the screen so that the mixer strip sits where the clicks below expect it.
    xdotool windowsize "$main_window" 1920 1060 windowmove "$main_window" 0 0
    show_mixer
}

# Ardour's "Mix" button has a green frame while the mixer shows.
mixer_shown() {
    local green
    green="$(import -display "$DISPLAY" -window "$main_window" -crop 30x14+1883+65 +repage -format '%[fx:mean.g - mean.r]' info:)"
    awk -v g="$green" 'BEGIN { exit !(g > 0.02) }'
}

# Alt+M toggles between the editor and the mixer, and Ardour restores either at start.
show_mixer() {
    for _ in 1 2 3 4 5; do
        mixer_shown && return 0
        xdotool windowactivate --sync "$main_window" key alt+m
        sleep 2
    done
    echo "ardour-check: Ardour's mixer does not show" >&2
    exit 1
}

stop_ardour() {
    xdotool windowactivate --sync "$main_window" key ctrl+q 2>/dev/null
    for _ in $(seq 60); do ardour_alive || break; sleep 0.5; done
    ardour_alive && kill -9 "$ardour_pid"
    wait "$ardour_pid" 2>/dev/null
    ardour_pid=""
}

save_session() {
    xdotool windowactivate --sync "$main_window" key ctrl+s
    sleep 2
}

plugin_title='^KLV: KLV \(by '

# Double-clicks KLV in the track's mixer strip and waits for the plug-in window. A busy Ardour
# just after its start can miss a double-click, so it tries thrice.
open_plugin_window() {
    plugin_window=""
    for _ in 1 2 3; do
        xdotool mousemove --window "$main_window" 421 215 click --repeat 2 --delay 80 1
        plugin_window="$(wait_window "$plugin_title" 10)" && break
    done
    [ -n "$plugin_window" ] || return 1
    xdotool windowactivate --sync "$plugin_window"
    sleep 1
    plugin_view="$(xwininfo -tree -id "$plugin_window" | awk '/^        0x/ { print $1; exit }')"
    [ -n "$plugin_view" ]
}

# Closes the plug-in window through the window manager, as its close button does: Ardour hides it.
close_plugin_window() {
    xdotool windowactivate --sync "$plugin_window" key alt+F4
    wait_window_gone "$plugin_title" 10
}

click_plugin() { xdotool mousemove --window "$plugin_view" "$1" "$2" click 1; sleep 1; }
x_box_shot() { import -display "$DISPLAY" -window "$plugin_view" -crop 100x40+508+538 +repage "$out/shots/$1.png"; }
view_size() { xwininfo -id "$plugin_view" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# Prints the plug-in state attribute $1 from the saved session (the VST3 chunk holds the
# plug-in's XML with its quotes escaped).
saved_plugin_value() {
    sed -n 's:.*<chunk>\(.*\)</chunk>.*:\1:p' "$session_file" | base64 -d 2>/dev/null \
        | grep -ao "$1=&quot;[^&]*" | head -1 | sed 's/.*&quot;//'
}
saved_parameter() {
    sed -n 's:.*<chunk>\(.*\)</chunk>.*:\1:p' "$session_file" | base64 -d 2>/dev/null \
        | grep -ao "id=&quot;$1&quot; value=&quot;[^&]*" | head -1 | sed 's/.*&quot;//'
}

# The process's CPU time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$ardour_pid/stat"; }

# Ardour's CPU share of one core, in percent, over $cpu_seconds.
cpu_share() {
    local before after
    before="$(cpu_ticks)"
    sleep "$cpu_seconds"
    after="$(cpu_ticks)"
    awk -v a="$after" -v b="$before" -v t="$(getconf CLK_TCK)" -v s="$cpu_seconds" 'BEGIN { printf "%.1f", 100 * (a - b) / t / s }'
}

# Ardour's two primary clocks, cut from the main window.
clocks_shot() {
    import -display "$DISPLAY" -window "$main_window" -crop 320x26+497+32 +repage "$out/shots/$1.png"
}
images_differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != "0" ]; }

x_errors() { grep -c -E 'BadWindow|X Error|BadDrawable|BadMatch' "$log"; }

# --- First run: a fresh plug-in ------------------------------------------------------------------
start_ardour
shot 0-mixer
cpu_never_opened="$(cpu_share)"

open_plugin_window || { shot failed-open; echo "ardour-check: the plug-in window did not open" >&2; exit 1; }
shot 1a-opened-basic
basic_size="$(view_size)"

# 1. Switch to the advanced layout, then type into the X value box.
click_plugin 929 547
shot 1b-advanced
x_box_shot 1b-x-box-idle
clicks=0
while [ "$clicks" -lt 3 ]; do
    clicks=$(( clicks + 1 ))
    click_plugin 558 558
    x_box_shot 1c-x-box-clicked
    images_differ "$out/shots/1b-x-box-idle.png" "$out/shots/1c-x-box-clicked.png" && break
done
xdotool key --delay 100 minus 1 period 5
sleep 0.5
shot 1c-typed
xdotool key Return
sleep 1
shot 1d-after-return
save_session
typed="$(saved_parameter Panner3D_X)"
if [ "$typed" = "-1.5" ]; then
    report "1 typing after a switch: PASS (X saved by Ardour as $typed; the box started editing on click $clicks; shots 1c, 1d)"
else
    report "1 typing after a switch: FAIL (X saved by Ardour as '${typed:-?}', expected -1.5; clicks on the box: $clicks; shots 1c, 1d)"
fi

# 5. Space with the plug-in window focused: keeps the clocks in view and compares them.
xdotool windowmove "$plugin_window" 300 150
xdotool windowactivate --sync "$plugin_window"
click_plugin 460 460
clocks_shot 5a-clocks-before
xdotool key space
sleep 2
clocks_shot 5b-clocks-after-space
shot 5c-after-space
if images_differ "$out/shots/5a-clocks-before.png" "$out/shots/5b-clocks-after-space.png"; then
    report "5 Space in the plug-in window: PASS (Ardour's transport rolls; shots 5a, 5b)"
    xdotool windowactivate --sync "$main_window" key space
    sleep 1
else
    # Space in Ardour's own window, to tell a plug-in that keeps the key from a transport that
    # does not roll.
    xdotool windowactivate --sync "$main_window" key space
    sleep 2
    clocks_shot 5d-clocks-after-space-in-ardour
    if images_differ "$out/shots/5a-clocks-before.png" "$out/shots/5d-clocks-after-space-in-ardour.png"; then
        report "5 Space in the plug-in window: FAIL (Ardour's clocks stand still, and roll after Space in Ardour's window; shots 5a, 5b, 5d)"
        xdotool key space
        sleep 1
    else
        report "5 Space in the plug-in window: not checked (the transport does not roll on Space in Ardour's window either; shots 5a, 5b, 5d)"
    fi
fi

# 4. CPU with the plug-in window hidden.
close_plugin_window || report "4 the plug-in window did not close"
sleep 3
cpu_hidden="$(cpu_share)"
verdict="$(awk -v h="$cpu_hidden" -v n="$cpu_never_opened" 'BEGIN { print (h - n <= 1.0) ? "PASS" : "FAIL" }')"
report "4 CPU of Ardour: $verdict (plug-in window never opened $cpu_never_opened %, hidden $cpu_hidden % of a core, over $cpu_seconds s each)"

# 2. Reopen and close the plug-in window in the advanced layout.
cycles=0
while [ "$cycles" -lt "$reopen_cycles" ] && ardour_alive; do
    open_plugin_window || break
    [ "$cycles" -eq 0 ] && shot 2a-reopened
    close_plugin_window || break
    cycles=$(( cycles + 1 ))
done
errors="$(x_errors)"
if ardour_alive && [ "$cycles" -eq "$reopen_cycles" ] && [ "$errors" -eq 0 ]; then
    report "2 reopening $reopen_cycles times: PASS (Ardour alive, no X error in its output)"
else
    shot 2b-after-reopening
    report "2 reopening: FAIL (after $cycles of $reopen_cycles cycles; Ardour $(ardour_alive && echo alive || echo gone), $errors X error lines in $log)"
fi

# --- Second run: the session saved in the advanced layout ----------------------------------------
if ardour_alive; then
    save_session
    stop_ardour
fi
saved_advanced="$(saved_plugin_value isAdvanced)"
start_ardour
if open_plugin_window; then
    sleep 2
    shot 3a-restored
    restored_size="$(view_size)"
    import -display "$DISPLAY" -window "$plugin_view" "$out/shots/3b-plugin-view.png"
    # A black band is a run of pure black rows along the view's bottom edge.
    band_max="$(convert "$out/shots/3b-plugin-view.png" -gravity south -crop 0x20+0+0 +repage -colorspace gray -format '%[fx:maxima]' info:)"
    band="$(awk -v m="$band_max" 'BEGIN { print (m < 0.05) ? "a black band at the bottom" : "no black band" }')"
    if [ "$restored_size" = "1407x853" ] && [ "$band" = "no black band" ]; then
        report "3 restored advanced layout: PASS (plug-in area $restored_size, $band; saved isAdvanced=$saved_advanced; shots 3a, 3b)"
    else
        report "3 restored advanced layout: FAIL (plug-in area $restored_size, expected 1407x853, $band; saved isAdvanced=$saved_advanced; shots 3a, 3b)"
    fi
else
    shot 3a-not-opened
    report "3 restored advanced layout: FAIL (the plug-in window did not open; shot 3a)"
fi
stop_ardour

echo "basic layout at first opening: $basic_size; screenshots in $out/shots; Ardour's output in $log" | tee -a "$results"
