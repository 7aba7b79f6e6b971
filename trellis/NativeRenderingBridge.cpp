#include "trellis/ReactApplicationRoot.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace trellis
{
/** Reads a bridge call's arguments by position and refuses missing or wrongly typed ones,
    so a faulty script gets an error it can catch instead of a wrong view. */
class BridgeArguments
{
public:
    BridgeArguments (const juce::String& methodName, const juce::var::NativeFunctionArgs& argsToRead)
        : method (methodName), args (argsToRead)
    {
    }

    bool has (int index) const { return index < args.numArguments; }

    const juce::var& any (int index) const
    {
        if (! has (index))
            fail ("expects at least " + juce::String (index + 1) + " arguments");

        return args.arguments[index];
    }

    int integer (int index) const
    {
        const auto& value = any (index);
        const auto number = (double) value;

        if (! (value.isInt() || value.isInt64() || value.isDouble()) || ! std::isfinite (number)
            || number <= (double) std::numeric_limits<int>::min() - 1.0
            || number >= (double) std::numeric_limits<int>::max() + 1.0)
            fail ("expects a number as argument " + juce::String (index + 1));

        return (int) value;
    }

    juce::String text (int index) const
    {
        const auto& value = any (index);

        if (! value.isString())
            fail ("expects a string as argument " + juce::String (index + 1));

        return value.toString();
    }

    juce::Identifier name (int index) const
    {
        const auto value = text (index);

        if (value.isEmpty())
            fail ("expects a non-empty name as argument " + juce::String (index + 1));

        return value;
    }

private:
    [[noreturn]] void fail (const juce::String& what) const
    {
        throw std::invalid_argument ((method + " " + what + ".").toStdString());
    }

    juce::String method;
    const juce::var::NativeFunctionArgs& args;
};

void ReactApplicationRoot::registerNativeRenderingHooks()
{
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
    engine.registerNativeProperty ("__TrellisNative__", name, juce::var::NativeFunction ([this, name, method] (const juce::var::NativeFunctionArgs& args)
    {
        const BridgeCall call (bridgeCallDepth);
        return method (*viewRegistry, BridgeArguments (name, args));
    }));
}

} // namespace trellis
