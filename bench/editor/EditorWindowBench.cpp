// The editor in a window, as a DAW shows it: the built VST3 bundle hosted by klvgui on a
// private X server. Prints how long the editor takes from being asked for to its first frame
// on screen in its basic and its advanced size (each in a host of its own), the resident memory
// an open editor adds in each of its four appearances (each in a host of its own, so that one
// appearance's leftovers weigh on no other) with the anonymous part of it, the process's own
// beside the code of the libraries it loaded, and its idle cost: the process's CPU share with
// the editor open minus with it closed, measured in turns in the one run (the median of the
// differences), so that the machine's own load, which wanders, weighs on both alike. Then the
// steps of live resizing from the editor's corner in each layout: the time the host's message
// loop, which is also the plug-in's, spends on each step of real drags that grow the window and
// shrink it back, from the pointer's move until the X server has seen the editor drawn whole at
// its new size (the median and the worst of all steps). The work an open editor does anyway,
// its meters and read-outs, counts only as far as it falls within a step.

#include "support/host/GuiProcess.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
    constexpr int idleRounds = 3;
    constexpr int openings = 7;
    const juce::String settleMs { "2000" }, idleMs { "5000" };

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    juce::String row (const juce::String& name, const juce::String& value)
    {
        return name.paddedRight (' ', 40) + value + "\n";
    }

    struct Appearance { const char* name; const char* isAdvanced; const char* isDark; };

    const Appearance appearances[] {
        { "basic, light", "0", "0" },
        { "basic, dark", "0", "1" },
        { "advanced, light", "1", "0" },
        { "advanced, dark", "1", "1" },
    };

    juce::String milliseconds (double ms)  { return juce::String (juce::roundToInt (ms)) + " ms"; }
    juce::String tenthsOfMs (double ms)    { return juce::String (ms, 1) + " ms"; }
    juce::String megabytes (double bytes)   { return juce::String (bytes / (1024.0 * 1024.0), 1) + " M"; }
    juce::String percent (double share)     { return juce::String (share * 100.0, 1) + " % of a core"; }

    bool succeeded (const klvtest::HostRun& run)
    {
        if (run.exitCode == 0 && run.results.isArray())
            return true;

        std::cerr << "klv_editor_bench: klvgui failed: " << run.err << std::endl;
        return false;
    }

    /** The growth of a fresh host's resident memory, and of its anonymous part, from the
        plug-in loaded in this appearance to its editor open and at rest; none when klvgui failed. */
    std::optional<std::pair<double, double>> residentMemoryAdded (const Appearance& appearance)
    {
        const auto run = klvtest::runGui ({ "--config", juce::String ("isAdvanced=") + appearance.isAdvanced,
                                            "--config", juce::String ("isDark=") + appearance.isDark,
                                            "--wait", settleMs, "--open", "--wait", settleMs, "--close" });

        if (! succeeded (run))
            return {};

        const auto waits = run.steps ("wait");
        const auto added = [&] (const char* key) { return (double) ((juce::int64) waits[1][key] - (juce::int64) waits[0][key]); };
        return std::make_pair (added ("residentBytes"), added ("anonymousBytes"));
    }

    /** The time of each step of corner drags in one layout in a fresh host: drags that grow the
        window down and right by a sixth of the display's height, the height leading and the width
        keeping the layout's proportions, and shrink it back, ten steps each. */
    std::vector<double> resizeStepsInLayout (const char* isAdvanced, juce::Point<int> designSize)
    {
        constexpr int drags = 10, growth = 180;
        const juce::Point<int> fromCorner { 6, 6 };
        const auto grownHeight = designSize.y + growth;
        const auto small = designSize - fromCorner;
        const auto large = juce::Point<int> (juce::roundToInt (grownHeight * (double) designSize.x / designSize.y), grownHeight) - fromCorner;

        juce::StringArray steps { "--config", juce::String ("isAdvanced=") + isAdvanced, "--open", "--wait", settleMs };

        for (int i = 0; i < drags; ++i)
            steps.addArray ({ "--drag", klvtest::at (i % 2 == 0 ? small : large),
                              klvtest::at (i % 2 == 0 ? small + juce::Point<int> (growth, growth) : small) });

        steps.add ("--close");
        const auto run = klvtest::runGui (steps);
        std::vector<double> stepMs;

        if (succeeded (run))
            for (const auto& drag : run.steps ("drag"))
                if (const auto* times = drag["resizeStepMs"].getArray())
                    for (const auto& ms : *times)
                        stepMs.push_back ((double) ms);

        return stepMs;
    }

    /** The openings of the editor in one appearance in a fresh host, from the first on. */
    std::vector<double> openingsInAppearance (const char* isAdvanced)
    {
        juce::StringArray steps { "--config", juce::String ("isAdvanced=") + isAdvanced, "--wait", settleMs };

        for (int i = 0; i < openings; ++i)
            steps.addArray ({ "--open", "--close" });

        const auto run = klvtest::runGui (steps);
        std::vector<double> openMs;

        if (succeeded (run))
            for (const auto& open : run.steps ("open"))
                openMs.push_back ((double) open["openMs"]);

        return openMs;
    }
}

int main()
{
    // Idle with the plug-in loaded, then idle open and idle closed in turn.
    juce::StringArray steps { "--wait", settleMs };

    for (int round = 0; round < idleRounds; ++round)
        steps.addArray ({ "--open", "--wait", settleMs, "--wait", idleMs, "--close", "--wait", settleMs, "--wait", idleMs });

    const auto run = klvtest::runGui (steps);

    if (! succeeded (run))
        return 1;

    // The waits come as: before opening, then per round open (settle, idle) and closed (settle, idle).
    const auto waits = run.steps ("wait");
    std::vector<double> cpuOpen, cpuClosed, cpuCost;

    for (int round = 0; round < idleRounds; ++round)
    {
        cpuOpen.push_back ((double) waits[2 + round * 4]["cpuShare"]);
        cpuClosed.push_back ((double) waits[4 + round * 4]["cpuShare"]);
        cpuCost.push_back (cpuOpen.back() - cpuClosed.back());
    }

    std::cout << "the editor in a window (VST3 through klvgui, private Xvfb, software rendering)\n";

    for (const auto& size : { std::make_pair ("basic", "0"), std::make_pair ("advanced", "1") })
    {
        const auto openMs = openingsInAppearance (size.second);

        if (openMs.size() != (size_t) openings)
            return 1;

        std::cout << row ("opening " + juce::String (size.first) + ", the first", milliseconds (openMs.front()))
                  << row ("opening " + juce::String (size.first) + ", median of " + juce::String (openings), milliseconds (median (openMs)))
                  << std::flush;
    }

    for (const auto& layout : { std::make_tuple ("basic", "0", klvtest::basicSize), std::make_tuple ("advanced", "1", klvtest::advancedSize) })
    {
        const auto stepMs = resizeStepsInLayout (std::get<1> (layout), std::get<2> (layout));

        if (stepMs.empty())
            return 1;

        std::cout << row ("resize step " + juce::String (std::get<0> (layout)) + ", median of " + juce::String ((int) stepMs.size()),
                          tenthsOfMs (median (stepMs)))
                  << row ("resize step " + juce::String (std::get<0> (layout)) + ", the worst",
                          tenthsOfMs (*std::max_element (stepMs.begin(), stepMs.end())))
                  << std::flush;
    }

    std::cout << row ("idle CPU, editor open", percent (median (cpuOpen)))
              << row ("idle CPU, editor closed", percent (median (cpuClosed)))
              << row ("idle cost of the open editor", percent (median (cpuCost)));

    for (const auto& appearance : appearances)
    {
        const auto added = residentMemoryAdded (appearance);

        if (! added.has_value())
            return 1;

        std::cout << row ("resident memory added, " + juce::String (appearance.name),
                          megabytes (added->first) + ", " + megabytes (added->second) + " of it anonymous") << std::flush;
    }

    return 0;
}
