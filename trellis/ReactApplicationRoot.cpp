/*
 * Sets up the root of the view tree and runs the script against it. The constructor builds a view
 * registry holding the default view types. evaluate installs the bridge, runs the bundle between
 * the two optional hooks and drains the script's timers; dispatchEvent and view events also drain
 * afterwards. Errors from evaluate are rethrown by handleRuntimeError, while errors from view
 * callbacks and timers go to the log and to onScriptError.
 */
#include "trellis/ReactApplicationRoot.h"

#include "trellis/CanvasView.h"
#include "trellis/ComboBoxView.h"
#include "trellis/ImageView.h"
#include "trellis/ScrollView.h"
#include "trellis/TextShadowView.h"
#include "trellis/TextView.h"

namespace trellis
{
namespace
{
// Each factory builds a fresh view and its layout node together, the node holding a raw pointer to
// the view; ShadowType defaults to plain ShadowView.
template <typename ViewType, typename ShadowType = ShadowView>
ViewFactory makeFactory()
{
    return []
    {
        auto view = std::make_unique<ViewType>();
        auto node = std::make_unique<ShadowType> (view.get());
        return std::make_pair<std::unique_ptr<View>, std::unique_ptr<ShadowView>> (std::move (view), std::move (node));
    };
}
} // namespace

ReactApplicationRoot::ReactApplicationRoot()
{
    resetViewRegistry();
}

ReactApplicationRoot::~ReactApplicationRoot() = default;

juce::var ReactApplicationRoot::evaluate (const juce::File& bundle)
{
    juce::var result;

    try
    {
        registerNativeRenderingHooks();

        if (beforeBundleEvaluated)
            beforeBundleEvaluated (bundle);

        // If the bundle throws, the after-hook and the timer checks below are skipped.
        result = engine.evaluate (bundle);

        // A script without the timer shim has nothing to drain.
        hasTimerQueue = (bool) engine.invoke ("eval", { "typeof __TrellisTimers__ === 'object'" });

        // React runs the effects of the first render from a timer: the listeners they
        // register must be in place for the events the hook sends.
        drainTimers();

        if (afterBundleEvaluated)
            afterBundleEvaluated (bundle);
    }
    catch (const EcmascriptEngine::Error& error)
    {
        // handleRuntimeError always throws, so the drain after the catch runs only after a
        // successful evaluation, as a second pass after the one inside the try.
        handleRuntimeError (error);
    }

    drainTimers();
    return result;
}

void ReactApplicationRoot::handleRuntimeError (const EcmascriptEngine::Error& error)
{
    // Rethrows to the caller of evaluate or dispatchEvent, which the [[noreturn]] declaration
    // relies on.
    throw error;
}

void ReactApplicationRoot::resetViewRegistry()
{
    // The new registry replaces the old one along with every view it owned, and the default types
    // are registered again because they belong to the registry.
    viewRegistry = std::make_unique<ViewRegistry> (*this);
    registerDefaultViewTypes();
}

void ReactApplicationRoot::registerDefaultViewTypes()
{
    // The names are the element types the script passes to createViewInstance;
    // "ScrollViewContentView" pairs a plain View with ScrollViewContentShadowView so the viewport
    // keeps its scroll position.
    viewRegistry->registerViewType ("Text", makeFactory<TextView, TextShadowView>());
    viewRegistry->registerViewType ("View", makeFactory<View>());
    viewRegistry->registerViewType ("CanvasView", makeFactory<CanvasView>());
    viewRegistry->registerViewType ("ComboBoxView", makeFactory<ComboBoxView>());
    viewRegistry->registerViewType ("Image", makeFactory<ImageView>());
    viewRegistry->registerViewType ("ScrollView", makeFactory<ScrollView>());
    viewRegistry->registerViewType ("ScrollViewContentView", makeFactory<View, ScrollViewContentShadowView>());
}

void ReactApplicationRoot::resized()
{
    // Each size change lays out the whole tree again from the root.
    if (viewRegistry != nullptr)
        viewRegistry->performRootLayout();
}

void ReactApplicationRoot::paint (juce::Graphics& g)
{
    View::paint (g);
}

bool ReactApplicationRoot::keyPressed (const juce::KeyPress&)
{
    // Returning false leaves every key to the parent components and the host.
    return false;
}

void ReactApplicationRoot::reportScriptError (const juce::String& eventName, const juce::String& message)
{
    // The console log is written before onScriptError runs, so the message is logged even if the
    // callback throws.
    juce::Logger::writeToLog ("Script error in " + eventName + ": " + message);

    if (onScriptError)
        onScriptError (message);
}

void ReactApplicationRoot::viewEventDelivered()
{
    // Inside a bridge call the script is still running; its timers wait for the next drain.
    if (bridgeCallDepth == 0)
        drainTimers();
}

// Before a bundle with the timer shim has been evaluated, hasTimerQueue is false and draining does
// nothing.
void ReactApplicationRoot::drainTimers()
{
    if (hasTimerQueue)
        timerPump.drain();
}

} // namespace trellis
