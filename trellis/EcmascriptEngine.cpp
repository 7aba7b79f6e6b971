/*
 * Wraps one Duktape heap: it compiles and runs script files, calls script functions by name, and
 * converts values both ways between juce::var and the Duktape value stack. Native functions given
 * to the script live in holders the engine owns. Full function objects find theirs by id in a map
 * that their finaliser clears, and light functions find theirs in a ring of slots indexed by their
 * magic value. Script functions handed to native code are parked in the global stash under a
 * unique key and called back through the engine pointer, which is also kept in the stash. A
 * failure in compiling, evaluating or a protected call clears the value stack and is thrown as
 * Error, while a fatal heap error is thrown as FatalError.
 */
#include "trellis/EcmascriptEngine.h"

#include "trellis/ScriptConsole.h"

#include <duktape.h>

#include <climits>

namespace trellis
{

namespace
{
// Hidden-symbol keys, which script code cannot see; the engine pointer and each function object's
// holder id are stored under them.
const char* const engineKey = DUK_HIDDEN_SYMBOL ("__EcmascriptEngineInstance__");
const char* const holderIdKey = DUK_HIDDEN_SYMBOL ("HolderId");
// A plain prefix; each stashed script function gets it followed by a fresh UUID, so keys do not
// collide.
const char* const callbackKeyPrefix = "__trellisCallback__";

// Deep enough for any real value; a cyclic value reaches it and fails as a script error.
constexpr int maxConversionDepth = 64;

// Far more than any real value holds. An array's length, or shared values met again and
// again, would otherwise make one conversion run for as long as the script likes.
constexpr size_t maxConvertedValues = 1 << 20;

// Light functions take 8-bit magic values: -128 ... 126 map onto the 255 slots.
constexpr int lightFunctionMagicOffset = 128;
constexpr int lightFunctionLength = 15;

// Reads the engine pointer from the global stash and pops both values again; it yields null once
// the destructor has cleared the entry.
EcmascriptEngine* engineOf (duk_context* ctx)
{
    duk_push_global_stash (ctx);
    duk_get_prop_string (ctx, -1, engineKey);
    auto* engine = static_cast<EcmascriptEngine*> (duk_get_pointer (ctx, -1));
    duk_pop_2 (ctx);
    return engine;
}

// Static callbacks receive only the context, so they find the engine through this stash entry.
void setEngineOf (duk_context* ctx, EcmascriptEngine* engine)
{
    duk_push_global_stash (ctx);
    duk_push_pointer (ctx, engine);
    duk_put_prop_string (ctx, -2, engineKey);
    duk_pop (ctx);
}

// Uses the byte length, so text with embedded NULs is kept whole.
juce::String stringAt (duk_context* ctx, duk_idx_t index)
{
    duk_size_t length = 0;
    const auto* text = duk_get_lstring (ctx, index, &length);
    return juce::String::fromUTF8 (text, (int) length);
}

// Pushes the dump, copies it and pops it, leaving the stack as it was.
juce::String contextDump (duk_context* ctx)
{
    duk_push_context_dump (ctx);
    const auto dump = juce::String::fromUTF8 (duk_to_string (ctx, -1));
    duk_pop (ctx);
    return dump;
}

// Pops the value on top and sets it as the named property of the object just below it.
void putProperty (duk_context* ctx, const juce::String& name)
{
    duk_put_prop_lstring (ctx, -2, name.toRawUTF8(), name.getNumBytesAsUTF8());
}

// Raises a RangeError past 64 levels, then reserves three stack slots for one conversion step;
// both calls return only on success.
void guardDepth (duk_context* ctx, int depth)
{
    if (depth > maxConversionDepth)
        (void) duk_range_error (ctx, "Value is nested too deeply or is cyclic.");

    duk_require_stack (ctx, 3);
}

/** Keeps one script function alive in the global stash while native code holds it. */
struct CallbackHelper
{
    // The helper holds the heap only weakly, so a callback never keeps the heap alive.
    CallbackHelper (std::weak_ptr<duk_hthread> context)
        : weakContext (std::move (context)),
          stashKey (callbackKeyPrefix + juce::Uuid().toString())
    {
    }

    // Drops the stash entry, letting the script function be collected, but only while the heap
    // still exists.
    ~CallbackHelper()
    {
        if (const auto context = weakContext.lock())
        {
            auto* ctx = context.get();
            duk_push_global_stash (ctx);
            duk_del_prop_lstring (ctx, -1, stashKey.toRawUTF8(), stashKey.getNumBytesAsUTF8());
            duk_pop (ctx);
        }
    }

    std::weak_ptr<duk_hthread> weakContext;
    juce::String stashKey;

    JUCE_DECLARE_NON_COPYABLE (CallbackHelper)
};

// Returns the current value and advances it, wrapping INT_MAX to 0: with the counter at INT_MAX
// this returns INT_MAX, and the next call returns 0.
int takeId (int& counter)
{
    const auto id = counter;
    counter = counter == INT_MAX ? 0 : counter + 1;
    return id;
}

} // namespace

//==============================================================================
EcmascriptEngine::Error::Error (const juce::String& message)
    : Error (message, {}, {})
{
}

EcmascriptEngine::Error::Error (const juce::String& message, const juce::String& stackTrace, const juce::String& contextDumpText)
    : std::runtime_error (message.toStdString()),
      stack (stackTrace),
      context (contextDumpText)
{
}

// A null message from the heap is replaced by fixed text.
EcmascriptEngine::FatalError::FatalError (const char* message)
    : std::runtime_error (message != nullptr ? message : "Fatal script engine error.")
{
}

//==============================================================================
EcmascriptEngine::EcmascriptEngine()
{
    // Default allocators; fatal errors go to fatalErrorHandler, which throws FatalError.
    auto* ctx = duk_create_heap (nullptr, nullptr, nullptr, nullptr, fatalErrorHandler);

    if (ctx == nullptr)
        throw FatalError ("The script heap could not be created.");

    // The shared pointer's deleter destroys the heap; callbacks keep only weak references to it.
    dukContext = std::shared_ptr<duk_hthread> (ctx, duk_destroy_heap);
    ScriptConsole::install (ctx);
    setEngineOf (ctx, this);
}

EcmascriptEngine::~EcmascriptEngine()
{
    // Finalisers that run from here on, or later while a caller still holds the
    // heap, must not reach this engine.
    setEngineOf (dukContext.get(), nullptr);
    // The heap is destroyed here only if no caller still holds a shared copy.
    dukContext.reset();
}

//==============================================================================
juce::var EcmascriptEngine::evaluate (const juce::File& code)
{
    auto* ctx = dukContext.get();
    const auto text = code.loadFileAsString();

    // The file name stays on the stack; compiling takes it as the source name and replaces it with
    // the compiled function.
    duk_push_string (ctx, code.getFileName().toRawUTF8());

    if (duk_pcompile_lstring_filename (ctx, DUK_COMPILE_EVAL, text.toRawUTF8(), text.getNumBytesAsUTF8()) != 0)
        throwScriptError();

    // Runs the program; its completion value, or the error, is left on top.
    if (duk_pcall (ctx, 0) != DUK_EXEC_SUCCESS)
        throwScriptError();

    juce::var result;
    // The result is passed into the protected call and converted there, so a conversion error is
    // reported like a script error.
    callProtected (1, [&] { result = readVarFromDukStack (dukContext, -1); });
    return result;
}

juce::var EcmascriptEngine::invoke (const juce::String& name, const std::vector<juce::var>& args)
{
    auto* ctx = dukContext.get();

    // The name is evaluated as an expression, so a dotted path such as a.b reaches a nested
    // function.
    if (duk_peval_string (ctx, name.toRawUTF8()) != 0)
        throwScriptError();

    if (! duk_is_callable (ctx, -1))
    {
        // The evaluated value is still on the stack; reset clears it before the throw.
        reset();
        throw Error ("Invocation failed, target is not a function.");
    }

    juce::var result;
    callProtected (1, [&]
    {
        // The function, moved into the protected call, sits below the arguments; any native
        // function among the arguments becomes a light function.
        duk_require_stack (ctx, (duk_idx_t) args.size());

        for (const auto& arg : args)
            pushVarToDukStack (dukContext, arg, false);

        // duk_call replaces the function and its arguments with the return value, read at -1.
        duk_call (ctx, (duk_idx_t) args.size());
        result = readVarFromDukStack (dukContext, -1);
    });
    return result;
}

void EcmascriptEngine::registerNativeMethod (const juce::String& name, NativeFunction fn)
{
    registerNativeProperty (name, juce::var (juce::var::NativeFunction (std::move (fn))));
}

void EcmascriptEngine::registerNativeProperty (const juce::String& name, const juce::var& value)
{
    auto* ctx = dukContext.get();

    callProtected (0, [&]
    {
        duk_push_global_object (ctx);
        // A native function given here becomes a full function object with a finaliser, so it does
        // not depend on a light function slot.
        pushVarToDukStack (dukContext, value, true);
        putProperty (ctx, name);
        duk_pop (ctx);
    });
}

void EcmascriptEngine::registerNativeProperty (const juce::String& target, const juce::String& name, const juce::var& value)
{
    auto* ctx = dukContext.get();

    // The target expression leaves the object on the stack, and callProtected takes it as its one
    // argument.
    if (duk_peval_string (ctx, target.toRawUTF8()) != 0)
        throwScriptError();

    callProtected (1, [&]
    {
        pushVarToDukStack (dukContext, value, true);
        // The value is set on the target object, which sits just below it.
        putProperty (ctx, name);
    });
}

void EcmascriptEngine::reset()
{
    auto* ctx = dukContext.get();

    // Pops one value at a time until the value stack is empty.
    while (duk_get_top (ctx) > 0)
        duk_pop (ctx);
}

//==============================================================================
template <typename Body>
void EcmascriptEngine::callProtected (int numArgs, Body&& body)
{
    auto* ctx = dukContext.get();
    // The lambda captures nothing, so it converts to the C function pointer that duk_safe_call
    // needs; the body arrives through userData.
    const auto trampoline = [] (duk_context*, void* userData) -> duk_ret_t
    {
        (*static_cast<std::remove_reference_t<Body>*> (userData)) ();
        return 0;
    };

    // The top numArgs values become the call's arguments and one result is left on the stack; on
    // failure that result is the error value, which throwScriptError reads.
    if (duk_safe_call (ctx, trampoline, &body, numArgs, 1) != DUK_EXEC_SUCCESS)
        throwScriptError();

    // Drops the single result, which is undefined because the trampoline returns no values.
    duk_pop (ctx);
}

void EcmascriptEngine::throwScriptError()
{
    auto* ctx = dukContext.get();

    // duk_safe_to_stacktrace replaces the thrown value by its text, so message and stack agree.
    const auto stack = juce::String::fromUTF8 (duk_safe_to_stacktrace (ctx, -1));
    duk_size_t length = 0;
    const auto* text = duk_safe_to_lstring (ctx, -1, &length);
    const auto message = juce::String::fromUTF8 (text, (int) length);
    // Built before reset, so the dump describes the stack as it was at the failure.
    const Error error (message, stack, contextDump (ctx));

    reset();
    throw error;
}

//==============================================================================
void EcmascriptEngine::pushVarToDukStack (std::shared_ptr<duk_hthread> context, const juce::var& value, bool persistNativeFunctions, int depth)
{
    auto* ctx = context.get();
    guardDepth (ctx, depth);

    if (value.isVoid() || value.isUndefined())
    {
        duk_push_undefined (ctx);
    }
    else if (value.isBool())
    {
        duk_push_boolean (ctx, (bool) value);
    }
    else if (value.isInt() || value.isInt64())
    {
        // 64-bit values are narrowed to 32 bits before they are pushed.
        duk_push_int (ctx, (duk_int_t) (std::int32_t) (juce::int64) value);
    }
    else if (value.isDouble())
    {
        duk_push_number (ctx, (double) value);
    }
    else if (value.isString())
    {
        const auto text = value.toString();
        duk_push_lstring (ctx, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    else if (const auto* elements = value.getArray())
    {
        // Each element is pushed and then stored by index, which pops it, so the array stays on
        // top.
        duk_push_array (ctx);

        for (int i = 0; i < elements->size(); ++i)
        {
            pushVarToDukStack (context, elements->getReference (i), persistNativeFunctions, depth + 1);
            duk_put_prop_index (ctx, -2, (duk_uarridx_t) i);
        }
    }
    else if (auto* object = value.getDynamicObject())
    {
        // Each property is pushed and then stored under its name, keeping the object on top.
        duk_push_object (ctx);

        for (const auto& property : object->getProperties())
        {
            pushVarToDukStack (context, property.value, persistNativeFunctions, depth + 1);
            putProperty (ctx, property.name.toString());
        }
    }
    else if (value.isMethod())
    {
        pushNativeFunction (ctx, value.getNativeFunction(), persistNativeFunctions);
    }
    else
    {
        // Binary data and objects of other classes have no script form; keep the
        // stack balanced for the caller.
        duk_push_undefined (ctx);
    }
}

void EcmascriptEngine::pushNativeFunction (duk_hthread* ctx, const juce::var::NativeFunction& fn, bool persistent)
{
    auto holder = std::make_unique<NativeFunctionHolder>();
    holder->nativeFunction = fn;
    holder->id = takeId (nextHolderId);

    if (persistent)
    {
        // The function object names its holder by id, so that a call can never
        // reach a holder that has been destroyed.
        duk_push_c_function (ctx, callNativeFunctionObject, DUK_VARARGS);
        duk_push_int (ctx, holder->id);
        duk_put_prop_string (ctx, -2, holderIdKey);

        // The finaliser erases the holder when the script collects the function object.
        duk_push_c_function (ctx, finalizeNativeHolder, 1);
        duk_set_finalizer (ctx, -2);

        const auto id = holder->id;
        // The map owns the holder from here on.
        persistentHolders[id] = std::move (holder);
        return;
    }

    // Light functions carry no properties, so the magic value is their only link to a holder:
    // magic m uses slot m + 128, so -128 uses slot 0 and 126 uses slot 254.
    const auto magic = nextLightFunctionMagic++;
    duk_push_c_lightfunc (ctx, callNativeLightFunction, DUK_VARARGS, lightFunctionLength, magic);
    // Assigning to a filled slot destroys the holder already there; this happens once the magic
    // values wrap around.
    lightFunctionHolders[(size_t) (magic + lightFunctionMagicOffset)] = std::move (holder);

    // After 126 the counter reaches 127 and wraps to -128, so 127 is never handed out.
    if (nextLightFunctionMagic == 127)
        nextLightFunctionMagic = -128;
}

//==============================================================================
juce::var EcmascriptEngine::readVarFromDukStack (std::shared_ptr<duk_hthread> context, int index)
{
    // One budget of 1 << 20 (1,048,576) values is shared by the whole conversion, nested values
    // included.
    auto valuesLeft = maxConvertedValues;
    return readVarFromDukStack (std::move (context), index, 0, valuesLeft);
}

juce::var EcmascriptEngine::readVarFromDukStack (std::shared_ptr<duk_hthread> context, int index, int depth, size_t& valuesLeft)
{
    auto* ctx = context.get();

    // An index outside the stack reads as a void var.
    if (! duk_is_valid_index (ctx, index))
        return {};

    // Made absolute because the conversion pushes values, after which a relative index would point
    // elsewhere.
    index = duk_normalize_index (ctx, index);
    guardDepth (ctx, depth);

    // Each converted value costs one unit of the budget; at zero the conversion stops with a
    // RangeError.
    if (valuesLeft == 0)
        (void) duk_range_error (ctx, "Value is too large to convert.");

    --valuesLeft;

    // Null, buffers and pointers fall to the default case and read as void.
    switch (duk_get_type (ctx, index))
    {
        case DUK_TYPE_UNDEFINED: return juce::var::undefined();
        case DUK_TYPE_BOOLEAN:   return duk_get_boolean (ctx, index) != 0;
        case DUK_TYPE_NUMBER:    return duk_get_number (ctx, index);
        case DUK_TYPE_STRING:    return stringAt (ctx, index);
        case DUK_TYPE_OBJECT:
        case DUK_TYPE_LIGHTFUNC: break;
        default:                 return {};
    }

    if (duk_is_array (ctx, index))
    {
        juce::Array<juce::var> elements;
        const auto length = duk_get_length (ctx, index);

        // The length is checked against the values left before storage is reserved, so a huge
        // length fails at once: with 10 values left, an array of length 11 is refused.
        if (length > valuesLeft)
            (void) duk_range_error (ctx, "Value is too large to convert.");

        elements.ensureStorageAllocated ((int) length);

        for (duk_size_t i = 0; i < length; ++i)
        {
            // Each element is pushed, converted from the top and popped; a hole reads as
            // undefined.
            duk_get_prop_index (ctx, index, (duk_uarridx_t) i);
            elements.add (readVarFromDukStack (context, -1, depth + 1, valuesLeft));
            duk_pop (ctx);
        }

        return elements;
    }

    // Functions become native functions that call back into the script.
    if (duk_is_function (ctx, index) || duk_is_lightfunc (ctx, index))
        return makeNativeFunctionFromScript (ctx, index);

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    // Own enumerable properties only; duk_next pushes each key and value, which are converted and
    // then popped as a pair.
    duk_enum (ctx, index, DUK_ENUM_OWN_PROPERTIES_ONLY);

    while (duk_next (ctx, -1, 1))
    {
        const juce::Identifier key (juce::String::fromUTF8 (duk_to_string (ctx, -2)));
        object->setProperty (key, readVarFromDukStack (context, -1, depth + 1, valuesLeft));
        duk_pop_2 (ctx);
    }

    // Pops the enumerator.
    duk_pop (ctx);
    return object.get();
}

juce::var EcmascriptEngine::makeNativeFunctionFromScript (duk_hthread* ctx, int index)
{
    // Every copy of the returned function shares this helper; when the last copy goes, the stash
    // entry is removed.
    auto helper = std::make_shared<CallbackHelper> (dukContext);

    duk_push_global_stash (ctx);
    // A copy of the function is stored in the stash, which keeps it alive across garbage
    // collections.
    duk_dup (ctx, index);
    putProperty (ctx, helper->stashKey);
    duk_pop (ctx);

    return juce::var::NativeFunction ([helper] (const juce::var::NativeFunctionArgs& args) -> juce::var
    {
        // If the heap is gone, or the engine has detached from it, the call does nothing.
        const auto context = helper->weakContext.lock();

        if (context == nullptr)
            return {};

        if (auto* engine = engineOf (context.get()))
            engine->callStashedFunction (context, helper->stashKey, args);

        // The script function's return value is not passed back; callers always get a void var.
        return {};
    });
}

void EcmascriptEngine::callStashedFunction (std::shared_ptr<duk_hthread> context, const juce::String& stashKey, const juce::var::NativeFunctionArgs& args)
{
    auto* ctx = context.get();

    duk_push_global_stash (ctx);
    duk_get_prop_lstring (ctx, -1, stashKey.toRawUTF8(), stashKey.getNumBytesAsUTF8());
    // Removes the stash from under the value, so only the function remains.
    duk_remove (ctx, -2);

    if (! duk_is_callable (ctx, -1))
    {
        // The dump is taken before the pop, so it shows the value that is not callable.
        const auto dump = contextDump (ctx);
        duk_pop (ctx);
        throw Error ("Global callback not found.", {}, dump);
    }

    callProtected (1, [&]
    {
        // The function sits below the arguments; duk_call replaces both with a result that is
        // discarded when the protected call returns.
        duk_require_stack (ctx, args.numArguments);

        for (int i = 0; i < args.numArguments; ++i)
            pushVarToDukStack (context, args.arguments[i], false);

        duk_call (ctx, args.numArguments);
    });
}

//==============================================================================
int EcmascriptEngine::callNativeFunctionObject (duk_hthread* ctx)
{
    duk_push_current_function (ctx);
    duk_get_prop_string (ctx, -1, holderIdKey);
    // -1 when the property is absent, which matches no holder.
    const auto id = duk_get_int_default (ctx, -1, -1);
    duk_pop_2 (ctx);

    auto* engine = engineOf (ctx);
    NativeFunctionHolder* holder = nullptr;

    if (engine != nullptr)
    {
        const auto found = engine->persistentHolders.find (id);

        // An id that was finalised or never stored leaves holder null.
        if (found != engine->persistentHolders.end())
            holder = found->second.get();
    }

    return callHolder (ctx, engine, holder);
}

int EcmascriptEngine::callNativeLightFunction (duk_hthread* ctx)
{
    auto* engine = engineOf (ctx);
    // Turns the magic value back into a slot: magic -128 gives slot 0.
    const auto slot = duk_get_current_magic (ctx) + lightFunctionMagicOffset;
    auto* holder = engine != nullptr && juce::isPositiveAndBelow (slot, numLightFunctionSlots)
                       ? engine->lightFunctionHolders[(size_t) slot].get()
                       : nullptr;

    return callHolder (ctx, engine, holder);
}

int EcmascriptEngine::callHolder (duk_hthread* ctx, EcmascriptEngine* engine, NativeFunctionHolder* holder)
{
    // duk_reference_error does not return, so holder is non-null below.
    if (engine == nullptr || holder == nullptr)
        (void) duk_reference_error (ctx, "Native function is no longer available.");

    // A copy: the call may convert enough light functions to replace this holder.
    const auto fn = holder->nativeFunction;

    std::vector<juce::var> args;
    // With variable arguments, the stack holds only the call's arguments, starting at index 0.
    const auto numArgs = duk_get_top (ctx);
    args.reserve ((size_t) numArgs);

    for (duk_idx_t i = 0; i < numArgs; ++i)
        args.push_back (engine->readVarFromDukStack (engine->dukContext, i));

    juce::var result;
    std::string failure;

    try
    {
        // The native function receives a void this.
        result = fn (juce::var::NativeFunctionArgs (juce::var(), args.data(), (int) args.size()));
    }
    catch (const std::exception& e)
    {
        // Native failures become script errors that the script can catch.
        failure = e.what();

        if (failure.empty())
            failure = "Native function failed.";
    }

    // The error carrying the exception text is raised only after the catch block has ended.
    if (! failure.empty())
        (void) duk_generic_error (ctx, "%s", failure.c_str());

    // Returning 0 makes the script see undefined.
    if (result.isUndefined())
        return 0;

    // A native function returned here becomes a light function.
    engine->pushVarToDukStack (engine->dukContext, result, false);
    return 1;
}

int EcmascriptEngine::finalizeNativeHolder (duk_hthread* ctx)
{
    // The finaliser receives the object being collected at index 0.
    duk_require_function (ctx, 0);
    duk_get_prop_string (ctx, 0, holderIdKey);
    const auto id = duk_get_int_default (ctx, -1, -1);
    duk_pop (ctx);

    // Erasing destroys the holder; an unknown id or a detached engine leaves nothing to do.
    if (auto* engine = engineOf (ctx))
        engine->persistentHolders.erase (id);

    return 0;
}

void EcmascriptEngine::fatalErrorHandler (void*, const char* message)
{
    // Turns a fatal heap error into a C++ exception that carries the heap's message.
    throw FatalError (message);
}

} // namespace trellis
