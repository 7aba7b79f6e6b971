#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

struct duk_hthread;

namespace trellis
{

/** Runs the editor's script in one Duktape heap and converts values between
    juce::var and script values in both directions, functions included.

    Message thread only; the engine takes no lock.
*/
class EcmascriptEngine : public juce::Timer
{
public:
    using NativeFunction = std::function<juce::var (const juce::var::NativeFunctionArgs&)>;

    /** A script failure: the message and the stack trace of the thrown value,
        and a dump of the engine's value stack. */
    struct Error : public std::runtime_error
    {
        explicit Error (const juce::String& message);
        Error (const juce::String& message, const juce::String& stack, const juce::String& context);

        juce::String stack;
        juce::String context;
    };

    /** An unrecoverable failure of the heap, with Duktape's message. */
    struct FatalError : public std::runtime_error
    {
        explicit FatalError (const char* message);
    };

    EcmascriptEngine();
    ~EcmascriptEngine() override;

    /** Runs a script file as eval code and returns its completion value. */
    juce::var evaluate (const juce::File& code);

    /** Calls the function that the expression `name` yields, without a `this`. */
    juce::var invoke (const juce::String& name, const std::vector<juce::var>& args);

    void registerNativeMethod (const juce::String& name, NativeFunction fn);
    void registerNativeProperty (const juce::String& name, const juce::var& value);
    void registerNativeProperty (const juce::String& target, const juce::String& name, const juce::var& value);

    /** Empties the value stack; every published native keeps working. */
    void reset();

private:
    struct NativeFunctionHolder
    {
        NativeFunction nativeFunction;
        int id = 0;
    };

    static constexpr int numLightFunctionSlots = 255;

    // The engine never starts its timer.
    void timerCallback() override {}

    void pushVarToDukStack (std::shared_ptr<duk_hthread> context, const juce::var& value, bool persistNativeFunctions, int depth = 0);
    juce::var readVarFromDukStack (std::shared_ptr<duk_hthread> context, int index);
    juce::var readVarFromDukStack (std::shared_ptr<duk_hthread> context, int index, int depth, size_t& valuesLeft);
    void pushNativeFunction (duk_hthread* ctx, const juce::var::NativeFunction& fn, bool persistent);
    juce::var makeNativeFunctionFromScript (duk_hthread* ctx, int index);
    void callStashedFunction (std::shared_ptr<duk_hthread> context, const juce::String& stashKey, const juce::var::NativeFunctionArgs& args);

    template <typename Body>
    void callProtected (int numArgs, Body&& body);
    [[noreturn]] void throwScriptError();

    static int callNativeFunctionObject (duk_hthread* ctx);
    static int callNativeLightFunction (duk_hthread* ctx);
    static int callHolder (duk_hthread* ctx, EcmascriptEngine* engine, NativeFunctionHolder* holder);
    static int finalizeNativeHolder (duk_hthread* ctx);
    static void fatalErrorHandler (void* userData, const char* message);

    int nextHolderId = 0;
    int nextLightFunctionMagic = 0;
    std::unordered_map<int, std::unique_ptr<NativeFunctionHolder>> persistentHolders;
    std::array<std::unique_ptr<NativeFunctionHolder>, numLightFunctionSlots> lightFunctionHolders;
    std::shared_ptr<duk_hthread> dukContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EcmascriptEngine)
};

} // namespace trellis
