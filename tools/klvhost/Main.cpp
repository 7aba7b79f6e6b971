/*
 * Runs klvhost: loads one plug-in bundle with the initial settings, arms heap-call counting on the
 * bundle's library, then carries out the command line's actions in order against that single host.
 * Each action kind maps to one helper (identity, layout, parameter, render, state or editor), and
 * each returns a value for the tool runner to report. Actions share the host, so a layout or
 * parameter set in one step holds for later renders.
 */
#include "heap-calls/ModuleHeapCalls.h"
#include "klvhost/CommandLine.h"
#include "klvhost/EditorWindow.h"
#include "klvhost/ParameterControl.h"
#include "klvhost/PluginHost.h"
#include "klvhost/PluginIdentity.h"
#include "klvhost/Renderer.h"
#include "klvhost/StateFile.h"
#include "klvhost/ToolMain.h"

using namespace tessaline::host;

namespace
{
    // Refuses a render when the last layout negotiation left a layout that the framework's host
    // cannot carry.
    juce::var render (PluginHost& host, const RenderSettings& settings, const juce::File& file)
    {
        if (! host.canRender())
            throw HostError ("the plug-in accepted the layout, but this host cannot render with it");

        return Renderer (host.getInstance(), settings).render (file);
    }

    juce::var run (const Action& action, PluginHost& host)
    {
        auto& instance = host.getInstance();
        // Relative paths resolve against the working directory; a file is built for every action,
        // though only render, state and editor actions use it.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (action.argument);

        switch (action.kind)
        {
            case Action::Kind::info:            return PluginIdentity::describe (host);
            case Action::Kind::layout:          return host.negotiateLayout (action.inputs, action.outputs);
            case Action::Kind::set:             return ParameterControl (instance).setFromText (action.argument);
            case Action::Kind::setNormalised:   return ParameterControl (instance).setNormalised (action.argument);
            case Action::Kind::render:          return render (host, action.settings, file);
            case Action::Kind::saveState:       return StateFile (instance).save (file);
            case Action::Kind::loadState:       return StateFile (instance).load (file);
            case Action::Kind::showEditor:      return EditorWindow::showUntil (instance, file);
        }

        // Reached only for a kind value outside the listed ones, and yields a void result.
        return {};
    }

    juce::var runSession (const CommandLine& commandLine)
    {
        const auto initial = commandLine.initialSettings();
        // The host is built once with the initial sample rate and block size; each render's own
        // settings arrive with its action.
        PluginHost host (commandLine.bundle, initial.sampleRate, initial.blockSize);

        // Renders count the heap calls of the plug-in's own library.
        if (! ModuleHeapCalls::watchModuleIn (host.getBundle().getFullPathName().toStdString()))
            throw HostError ("cannot find the plug-in's library among the loaded ones: " + host.getBundle().getFullPathName());

        // The lambda holds the host by reference, which stays valid because runSteps returns
        // before host leaves scope.
        return runSteps (commandLine.actions, [&] (const Action& action) { return run (action, host); });
    }
}

// The framework initialiser lives until runTool returns, so it outlasts the host and the plug-in.
int main (int argc, char* argv[])
{
    // This thread is the host's message thread; on Linux the plug-in runs its own.
    const juce::ScopedJuceInitialiser_GUI framework;

    return runTool<CommandLine> ("klvhost", argc, argv, runSession);
}
