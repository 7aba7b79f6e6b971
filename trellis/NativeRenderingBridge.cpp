/*
 * Publishes the native rendering bridge to the script. It creates an empty `__TrellisNative__`
 * object, then adds one method per view-tree operation. Each method is a lambda that takes the
 * view registry and the call's arguments. addBridgeMethod wraps each lambda the same way: it
 * counts the call in bridgeCallDepth while it runs and reads the arguments through a
 * BridgeArguments that carries the method's name.
 */
#include "trellis/ReactApplicationRoot.h"

#include "trellis/BridgeArguments.h"

namespace trellis
{
void ReactApplicationRoot::registerNativeRenderingHooks()
{
    // The empty object is registered first, so the methods added below have a target to attach to.
    engine.registerNativeProperty ("__TrellisNative__", juce::JSON::parse ("{}"));

    addBridgeMethod ("createViewInstance", [] (ViewRegistry& registry, const BridgeArguments& a)
    {
        return juce::var (registry.createViewInstance (a.text (0)));
    });

    addBridgeMethod ("createTextViewInstance", [] (ViewRegistry& registry, const BridgeArguments& a)
    {
        return juce::var (registry.createTextViewInstance (a.text (0)));
    });

    addBridgeMethod ("setViewProperty", [] (ViewRegistry& registry, const BridgeArguments& a)
    {
        const auto id = a.integer (0);
        const auto name = a.name (1);
        registry.setViewProperty (id, name, a.any (2));
        return juce::var();
    });

    addBridgeMethod ("setRawTextValue", [] (ViewRegistry& registry, const BridgeArguments& a)
    {
        const auto id = a.integer (0);
        registry.setRawTextValue (id, a.text (1));
        return juce::var();
    });

    addBridgeMethod ("addChild", [] (ViewRegistry& registry, const BridgeArguments& a)
    {
        const auto parentId = a.integer (0);
        const auto childId = a.integer (1);
        // When the script passes no third argument, the registry gets -1 as the index.
        registry.addChild (parentId, childId, a.has (2) ? a.integer (2) : -1);
        return juce::var();
    });

    addBridgeMethod ("removeChild", [] (ViewRegistry& registry, const BridgeArguments& a)
    {
        const auto parentId = a.integer (0);
        registry.removeChild (parentId, a.integer (1));
        return juce::var();
    });

    addBridgeMethod ("getRootInstanceId", [this] (ViewRegistry&, const BridgeArguments&)
    {
        return juce::var (ViewRegistry::viewIdOf (*this));
    });
}

void ReactApplicationRoot::addBridgeMethod (const juce::String& name, BridgeMethod method)
{
    // The lambda captures this and dereferences viewRegistry at call time, so every method uses
    // the registry that resetViewRegistry installed last, not the one present at registration.
    engine.registerNativeProperty ("__TrellisNative__", name, juce::var::NativeFunction ([this, name, method] (const juce::var::NativeFunctionArgs& args)
    {
        // BridgeCall raises bridgeCallDepth for the call and lowers it when the scope ends, even
        // when the method throws; viewEventDelivered reads the depth to hold back timer drains
        // while the script is still on the stack.
        const BridgeCall call (bridgeCallDepth);
        return method (*viewRegistry, BridgeArguments (name, args));
    }));
}

} // namespace trellis
