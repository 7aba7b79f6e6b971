#pragma once

#include "trellis/EcmascriptEngine.h"
#include "trellis/ScriptTimerPump.h"
#include "trellis/View.h"
#include "trellis/ViewRegistry.h"
#include "trellis/ViewTreeRoot.h"

#include <functional>
#include <memory>
#include <vector>

namespace trellis
{

class BridgeArguments;

/** The root of the view tree the script builds: owns the script engine and the view
    registry, evaluates the bundle between two hooks, exposes the native rendering bridge
    `__TrellisNative__` and delivers application events to the script. */
class ReactApplicationRoot : public View, public ViewTreeRoot
{
public:
    ReactApplicationRoot();
    ~ReactApplicationRoot() override;

    /** Installs the bridge, runs the hooks around the bundle and returns its completion value. */
    juce::var evaluate (const juce::File& bundle);

    [[noreturn]] void handleRuntimeError (const EcmascriptEngine::Error& error);

    void resetViewRegistry();
    void registerDefaultViewTypes();
    void registerNativeRenderingHooks();

    ViewRegistry& getViewRegistry() noexcept { return *viewRegistry; }

    /** Emits eventType with the arguments on the script's `__TrellisNative__.dispatchEvent`. */
    template <typename... Args>
    void dispatchEvent (const juce::String& eventType, Args&&... args)
    {
        const std::vector<juce::var> arguments { juce::var (eventType), juce::var (std::forward<Args> (args))... };

        try
        {
            engine.invoke ("__TrellisNative__.dispatchEvent", arguments);
        }
        catch (const EcmascriptEngine::Error& error)
        {
            handleRuntimeError (error);
        }

        drainTimers();
    }

    void resized() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void reportScriptError (const juce::String& eventName, const juce::String& message) override;
    void viewEventDelivered() override;

    std::function<void (const juce::File&)> beforeBundleEvaluated;
    std::function<void (const juce::File&)> afterBundleEvaluated;
    std::function<void()> beforeReload;

    /** Called, after the report on the console, with the message of every script error that
        the root reports instead of throwing: those of view callbacks (input, measure, paint)
        and of timers. It may run inside a paint or an input callback, so it must not delete
        the root. Errors of evaluate and dispatchEvent are thrown to their caller instead. */
    std::function<void (const juce::String& message)> onScriptError;

    EcmascriptEngine engine;

private:
    /** Marks the time spent inside a bridge call, where the script is still running. */
    struct BridgeCall
    {
        explicit BridgeCall (int& depthToCount) : depth (++depthToCount) {}
        ~BridgeCall() { --depth; }
        int& depth;
    };

    void paintCallbackStarted() override { viewRegistry->beginDeferredDestruction(); }
    void paintCallbackFinished() override { viewRegistry->endDeferredDestruction(); }

    using BridgeMethod = std::function<juce::var (ViewRegistry&, const BridgeArguments&)>;
    void addBridgeMethod (const juce::String& name, BridgeMethod method);
    void drainTimers();

    ScriptTimerPump timerPump { engine, [this] (const juce::String& message) { reportScriptError ("a timer", message); } };
    int bridgeCallDepth = 0;
    bool hasTimerQueue = false;
    // Last, so it goes first: the script functions its views hold need the engine's heap.
    std::unique_ptr<ViewRegistry> viewRegistry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReactApplicationRoot)
};

} // namespace trellis
