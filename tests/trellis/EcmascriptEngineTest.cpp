/*
 * Tests for EcmascriptEngine: how juce::var values cross into script and back, how native and
 * script functions are kept alive or released across garbage collection, how script and native
 * failures are reported, and what the console writes. Each fixture test gets a fresh engine plus a
 * ScriptFile helper, through which code runs under a file name. Two parameterised suites run one
 * table of native values through two conversion paths, and one table of script expressions back to
 * native. Several tests call Duktape.gc from script and watch finalizers or weak pointers to see
 * when the engine drops its hold on a value.
 */
#include "trellis/EcmascriptEngine.h"

#include "ScriptFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using trellis::EcmascriptEngine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{
const juce::String utf8Text = juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93");

// Builds a DynamicObject-backed var with the properties set in the order listed, which the nested
// cases rely on. The returned var holds the reference to the new object.
juce::var makeObject (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* object = new juce::DynamicObject();

    for (const auto& [name, value] : properties)
        object->setProperty (name, value);

    return object;
}

// Wraps any callable as a juce NativeFunction var, so tests can hand native functions to the
// engine as plain values.
juce::var nativeFunction (std::function<juce::var (const juce::var::NativeFunctionArgs&)> fn)
{
    return juce::var::NativeFunction (std::move (fn));
}

// Returns its first argument times two as a double. Scripts call it to show that a converted
// function still reaches native code, for example value(3) === 6.
juce::var doubler()
{
    return nativeFunction ([] (const auto& args) { return (double) args.arguments[0] * 2; });
}

// Fixture that gives each test its own engine. run evaluates code through the ScriptFile helper
// under a file name, and the error tests later look for that name in stack traces.
class Engine : public ::testing::Test
{
protected:
    juce::var run (const juce::String& code, const juce::String& fileName = "test.js")
    {
        return files.run (engine, code, fileName);
    }

    EcmascriptEngine engine;
    klvtest::ScriptFile files;
};

//==============================================================================
// Native values as the script sees them, once published as a global (full
// native functions) and once as an argument of invoke (light functions).
struct ToScriptCase
{
    const char* name;
    std::function<juce::var()> makeValue;
    // A script expression over a variable named value. It must evaluate to true once the native
    // value has arrived.
    const char* check;
};

// One case per juce::var kind. The int64 case shows that only the low 32 bits survive (0x100000005
// arrives as 5), and a MemoryBlock arrives as undefined.
const ToScriptCase toScriptCases[] = {
    { "void", [] { return juce::var(); }, "value === undefined" },
    { "undefined", [] { return juce::var::undefined(); }, "value === undefined" },
    { "bool", [] { return juce::var (true); }, "value === true" },
    { "int", [] { return juce::var (-42); }, "value === -42" },
    { "int64Truncated", [] { return juce::var ((juce::int64) 0x100000005LL); }, "value === 5" },
    { "double", [] { return juce::var (0.25); }, "value === 0.25" },
    { "utf8Text", [] { return juce::var (utf8Text); }, "value === 'Gr\\u00fc\\u00dfe \\u2713'" },
    { "nested",
      [] { return juce::var (juce::Array<juce::var> { 1, makeObject ({ { "a", juce::Array<juce::var> { true, "x" } } }) }); },
      "value.length === 2 && value[0] === 1 && value[1].a.length === 2 && value[1].a[0] === true && value[1].a[1] === 'x'" },
    { "objectWithMethod",
      [] { return makeObject ({ { "k", "v" }, { "twice", doubler() } }); },
      "value.k === 'v' && typeof value.twice === 'function' && value.twice(4) === 8" },
    { "function", [] { return doubler(); }, "typeof value === 'function' && value(3) === 6" },
    { "binaryData", [] { return juce::var (juce::MemoryBlock (4, true)); }, "value === undefined" },
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
void PrintTo (const ToScriptCase& c, std::ostream* os) { *os << c.name; }

class ToScript : public Engine, public ::testing::WithParamInterface<ToScriptCase> {};

TEST_P (ToScript, arrivesAsPublishedGlobal)
{
    // Publishes the value as a global named value. The check is then evaluated inside parentheses
    // so it is read as one expression.
    engine.registerNativeProperty ("value", GetParam().makeValue());
    EXPECT_EQ (run (juce::String ("(") + GetParam().check + ")"), juce::var (true));
}

TEST_P (ToScript, arrivesAsInvokeArgument)
{
    // Defines the check as a function with a parameter named value, so the native value reaches it
    // through invoke rather than as a global.
    run (juce::String ("function check(value) { return ") + GetParam().check + "; }");
    EXPECT_EQ (engine.invoke ("check", { GetParam().makeValue() }), juce::var (true));
}

// Names each generated test after its case, for example
// Values/ToScript.arrivesAsPublishedGlobal/int64Truncated.
INSTANTIATE_TEST_SUITE_P (Values, ToScript, ::testing::ValuesIn (toScriptCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
struct FromScriptCase
{
    const char* name;
    const char* expression;
    // Runs gtest expectations on the var the script produced.
    std::function<void (const juce::var&)> check;
};

// Integers come back as doubles (7 becomes 7.0). null becomes a void var while undefined stays
// undefined. Object keys keep script order (b before a), and numeric keys become text property
// names such as "2".
const FromScriptCase fromScriptCases[] = {
    { "undefined", "undefined", [] (const juce::var& v) { EXPECT_TRUE (v.isUndefined()); } },
    { "null", "null", [] (const juce::var& v) { EXPECT_TRUE (v.isVoid()); } },
    { "bool", "false", [] (const juce::var& v) { EXPECT_TRUE (v.isBool()); EXPECT_FALSE ((bool) v); } },
    { "integerIsDouble", "7", [] (const juce::var& v) { EXPECT_TRUE (v.isDouble()); EXPECT_EQ ((double) v, 7.0); } },
    { "fraction", "-1.5", [] (const juce::var& v) { EXPECT_EQ ((double) v, -1.5); } },
    { "utf8Text", "'Gr\\u00fc\\u00dfe \\u2713'", [] (const juce::var& v) { EXPECT_EQ (v.toString(), utf8Text); } },
    { "nested", "[1, {b: [2, 'c'], a: {}}, []]",
      [] (const juce::var& v)
      {
          ASSERT_TRUE (v.isArray());
          ASSERT_EQ (v.size(), 3);
          EXPECT_EQ ((double) v[0], 1.0);
          auto* object = v[1].getDynamicObject();
          ASSERT_NE (object, nullptr);
          ASSERT_EQ (object->getProperties().size(), 2);
          EXPECT_EQ (object->getProperties().getName (0).toString(), "b");
          EXPECT_EQ (object->getProperties().getName (1).toString(), "a");
          EXPECT_EQ (v[1]["b"][1].toString(), "c");
          EXPECT_TRUE (v[2].isArray());
          EXPECT_EQ (v[2].size(), 0);
      } },
    { "numericKeysAsText", "({2: 'two', x: 1})",
      [] (const juce::var& v) { EXPECT_EQ (v.getProperty ("2", {}).toString(), "two"); } },
};

void PrintTo (const FromScriptCase& c, std::ostream* os) { *os << c.name; }

class FromScript : public Engine, public ::testing::WithParamInterface<FromScriptCase> {};

TEST_P (FromScript, convertsCompletionValue)
{
    // The parentheses make the expression a value even when it starts with a brace. The completion
    // value of run is what gets checked.
    GetParam().check (run (juce::String ("(") + GetParam().expression + ")"));
}

INSTANTIATE_TEST_SUITE_P (Values, FromScript, ::testing::ValuesIn (fromScriptCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (Engine, scriptFunctionBecomesCallableNativeFunction)
{
    // The completion value is the function itself. It records its arguments and calls b when b is
    // a function, so passing doubler records 5 * 2 = 10.
    const auto fn = run ("var received = [];"
                         "(function (a, b) { received.push(a, typeof b === 'function' ? b(5) : b); return 'ignored'; })");
    ASSERT_TRUE (fn.isMethod());

    // Calls the converted function from native code with "x" and doubler. Its script return value
    // 'ignored' is dropped, so native code gets a void var.
    const auto result = fn.getNativeFunction() (juce::var::NativeFunctionArgs ({}, std::vector<juce::var> { "x", doubler() }.data(), 2));

    EXPECT_TRUE (result.isVoid());
    EXPECT_EQ (run ("received.join(',')"), juce::var ("x,10"));

    run ("function callWith(g) { return g('back', 'again'); }");
    // callWith returns whatever g returns. An undefined result shows that 'ignored' does not come
    // back when script calls the converted function either.
    EXPECT_TRUE (engine.invoke ("callWith", { fn }).isUndefined()) << "the script function's result stays in the script";
    EXPECT_EQ (run ("received.join(',')"), juce::var ("x,10,back,again")) << "round trip reaches the original function";
}

TEST_F (Engine, nativeResultsAndArguments)
{
    std::vector<juce::var> received;
    // Records every argument and picks the result by argument count: none gives a void var, one
    // gives undefined, and two or more give an object with a native method.
    engine.registerNativeMethod ("native", [&] (const auto& args)
    {
        received.assign (args.arguments, args.arguments + args.numArguments);
        if (received.size() < 2)
            return received.empty() ? juce::var() : juce::var::undefined();

        return makeObject ({ { "twice", doubler() } });
    });

    // Void and undefined native results both appear as undefined in script.
    EXPECT_EQ (run ("native(1) === undefined && native() === undefined"), juce::var (true));
    // The returned object's twice method is itself a converted native function: 21 * 2 = 42.
    EXPECT_EQ (run ("var r = native(1, 2); typeof r.twice === 'function' && r.twice(21)"), juce::var (42.0));
    EXPECT_EQ (received.size(), 2u);
    // Ends with 0 so that run returns 0.0 rather than the undefined value of a var statement.
    EXPECT_EQ (run ("var o = { f: function () { 'use strict'; return this === undefined; } }; 0"), juce::var (0.0));
    // invoke resolves the dotted path o.f but calls f with no this. Strict mode shows that as
    // undefined.
    EXPECT_EQ (engine.invoke ("o.f", {}), juce::var (true)) << "invoke passes no this";
}

TEST_F (Engine, publishesPropertiesOfScriptObjects)
{
    run ("var target = {};");
    // Adds twice as a property of the existing script object target, not as a global.
    engine.registerNativeProperty ("target", "twice", doubler());
    EXPECT_EQ (run ("target.twice(2)"), juce::var (4.0));

    // A missing target and a target named undefined both throw. The property set earlier still
    // works after these failed attempts.
    EXPECT_THROW (engine.registerNativeProperty ("missing", "twice", doubler()), EcmascriptEngine::Error);
    EXPECT_THROW (engine.registerNativeProperty ("undefined", "twice", doubler()), EcmascriptEngine::Error);
    EXPECT_EQ (run ("target.twice(3)"), juce::var (6.0));
}

//==============================================================================
TEST_F (Engine, keepsScriptCallbacksInTheStashUntilReleased)
{
    std::vector<juce::var> kept;
    // Stores each callback var, so the test decides how long the native copies live.
    engine.registerNativeMethod ("keep", [&] (const auto& args) { kept.push_back (args.arguments[0]); return juce::var(); });

    // Once the outer function returns, f is reachable only through the two vars passed to keep.
    // Duktape.fin counts its collection.
    run ("var collected = 0, calls = 0;"
         "(function () {"
         "  var f = function () { ++calls; };"
         "  Duktape.fin(f, function () { ++collected; });"
         "  keep(f); keep(f);"
         "})();");

    // While kept holds the vars, a collection does not finalize f.
    EXPECT_EQ (run ("Duktape.gc(); collected"), juce::var (0.0));
    // Calling a stored callback runs the script function, which shows the var stays bound to f.
    kept.front().getNativeFunction() (juce::var::NativeFunctionArgs ({}, nullptr, 0));
    EXPECT_EQ (run ("calls"), juce::var (1.0));

    auto copy = kept.front();
    kept.clear();
    EXPECT_EQ (run ("Duktape.gc(); collected"), juce::var (0.0)) << "a copy still holds the callback";

    copy = juce::var();
    // Dropping the last native var releases every remaining native reference to f, so its
    // finalizer runs exactly once.
    EXPECT_EQ (run ("Duktape.gc(); Duktape.gc(); collected"), juce::var (1.0)) << "both stash entries released";
}

TEST (EngineLifetime, callbacksOutlivingTheEngineDoNothing)
{
    juce::var callback;
    {
        EcmascriptEngine engine;
        klvtest::ScriptFile files;
        // The callback var is kept past the end of the block that owns the engine and the
        // ScriptFile.
        callback = files.run (engine, "(function () { throw new Error('must not run'); })");
    }

    ASSERT_TRUE (callback.isMethod());
    // After the engine is gone, the call returns a void var without running the script body, which
    // would throw.
    EXPECT_TRUE (callback.getNativeFunction() (juce::var::NativeFunctionArgs ({}, nullptr, 0)).isVoid());
}

TEST_F (Engine, releasesHolderOfCollectedNativeFunction)
{
    auto sentinel = std::make_shared<int> (0);
    std::weak_ptr<int> watched = sentinel;
    // The lambda holds the only remaining shared_ptr to the sentinel. The weak_ptr therefore
    // expires only when the engine destroys the stored native function.
    engine.registerNativeMethod ("temporary", [sentinel] (const auto&) { return juce::var (*sentinel); });
    sentinel.reset();

    EXPECT_EQ (run ("temporary()"), juce::var (0));
    // Deleting the global leaves nothing in script that refers to the function, so collection lets
    // the engine free the lambda it held.
    run ("delete temporary; Duktape.gc(); Duktape.gc();");
    EXPECT_TRUE (watched.expired());
}

//==============================================================================
TEST_F (Engine, syntaxErrorIsReported)
{
    try
    {
        run ("var = ;", "broken.js");
        FAIL() << "no error";
    }
    catch (const EcmascriptEngine::Error& e)
    {
        // A parse failure throws Error. Its message and its stack both start with the error type,
        // and its context is filled.
        EXPECT_THAT (e.what(), StartsWith ("SyntaxError"));
        EXPECT_THAT (e.stack.toStdString(), StartsWith ("SyntaxError"));
        EXPECT_FALSE (e.context.isEmpty());
    }

    // The engine still evaluates code after a failed parse.
    EXPECT_EQ (run ("1 + 1"), juce::var (2.0));
}

TEST_F (Engine, thrownErrorCarriesItsStack)
{
    try
    {
        run ("function inner() {\n  throw new TypeError('bad value');\n}\ninner();\n", "thrower.js");
        FAIL() << "no error";
    }
    catch (const EcmascriptEngine::Error& e)
    {
        EXPECT_THAT (e.what(), StartsWith ("TypeError: bad value"));
        EXPECT_EQ (e.stack.toStdString(), std::string (e.what()));
        EXPECT_THAT (e.stack.toStdString(), HasSubstr ("at inner (thrower.js:2)"));
        EXPECT_FALSE (e.context.isEmpty());
    }
}

TEST_F (Engine, invokeReportsTargetsThatAreNotFunctions)
{
    run ("var notAFunction = 3, holder = {};");

    // The targets are a number, a plain object and a missing property. None is callable, and each
    // gives the same fixed message with no stack and no context.
    for (const auto* target : { "notAFunction", "holder", "holder.missing" })
    {
        try
        {
            engine.invoke (target, {});
            ADD_FAILURE() << target;
        }
        catch (const EcmascriptEngine::Error& e)
        {
            EXPECT_STREQ (e.what(), "Invocation failed, target is not a function.") << target;
            EXPECT_TRUE (e.stack.isEmpty());
            EXPECT_TRUE (e.context.isEmpty());
        }
    }

    // A path whose head is missing, and text that is not a path at all, also throw. The message is
    // not checked here.
    EXPECT_THROW (engine.invoke ("no.such.path", {}), EcmascriptEngine::Error);
    EXPECT_THROW (engine.invoke ("((", {}), EcmascriptEngine::Error);
}

TEST_F (Engine, nativeFailuresBecomeScriptErrors)
{
    // A C++ exception thrown by a native becomes a script error whose message is the exception's
    // what() text.
    engine.registerNativeMethod ("failing", [] (const auto&) -> juce::var { throw std::invalid_argument ("needs a view id"); });
    // An empty std::function registered as a method still raises a script Error when it is called.
    engine.registerNativeMethod ("empty", {});
    engine.registerNativeMethod ("callBack", [] (const auto& args)
    {
        // Calls its script argument from native code. The script's RangeError comes back out as an
        // error whose message starts with 'RangeError: inner'.
        return args.arguments[0].getNativeFunction() (juce::var::NativeFunctionArgs ({}, nullptr, 0));
    });

    EXPECT_EQ (run ("try { failing(); 'none' } catch (e) { e.message }"), juce::var ("needs a view id"));
    EXPECT_EQ (run ("try { empty(); 'none' } catch (e) { e instanceof Error }"), juce::var (true));
    EXPECT_EQ (run ("try { callBack(function () { throw new RangeError('inner'); }); 'none' }"
                    "catch (e) { e.message.indexOf('RangeError: inner') === 0 }"),
               juce::var (true));
    // Left uncaught, the native failure reaches C++ as EcmascriptEngine::Error, and its text
    // includes the native message.
    EXPECT_THAT (([&] { try { run ("failing()"); } catch (const EcmascriptEngine::Error& e) { return std::string (e.what()); } return std::string(); }) (),
                 HasSubstr ("needs a view id"));
}

TEST_F (Engine, nativesKeepWorkingAfterErrors)
{
    engine.registerNativeMethod ("twice", [] (const auto& args) { return (double) args.arguments[0] * 2; });
    engine.registerNativeMethod ("makeTriple", [] (const auto&)
    {
        return nativeFunction ([] (const auto& args) { return (double) args.arguments[0] * 3; });
    });
    // alias and triple are script-held references to native functions, created before any error
    // happens.
    run ("var alias = twice, triple = makeTriple();");

    EXPECT_THROW (run ("throw new Error('first')"), EcmascriptEngine::Error);
    EXPECT_THROW (engine.invoke ("missing", {}), EcmascriptEngine::Error);
    // The third failure is thrown right after a successful native call. A collection then runs
    // before the natives are checked.
    EXPECT_THROW (run ("alias(1); null.x"), EcmascriptEngine::Error);
    run ("Duktape.gc();");

    // 2 * 2 + 3 * 2 + 1 * 3 = 13, so every native function and alias still works after the errors.
    EXPECT_EQ (run ("twice(2) + alias(3) + triple(1)"), juce::var (13.0));
    EXPECT_EQ (engine.invoke ("alias", { 5 }), juce::var (10.0));
}

//==============================================================================
TEST_F (Engine, lightFunctionsStayBoundForTheRingOf255Slots)
{
    // Each call makes a new native function that captures n. Its result therefore shows which
    // function a slot holds.
    engine.registerNativeMethod ("make", [] (const auto& args)
    {
        const auto n = (int) args.arguments[0];
        return nativeFunction ([n] (const auto&) { return juce::var (n); });
    });

    // first takes one slot, and 254 more conversions fit without touching it.
    EXPECT_EQ (run ("var first = make(0); for (var i = 1; i <= 254; ++i) make(i); first()"), juce::var (0))
        << "254 later conversions leave the first slot alone";
    // The 255th later conversion lands in first's slot, so first now returns 255.
    EXPECT_EQ (run ("make(255); first()"), juce::var (255)) << "the 255th reuses the first slot";
    // Of the 300 conversions after f, the 255th one (i = 254) lands in f's slot, and the 45 after
    // it use other slots. f therefore returns 254.
    EXPECT_EQ (run ("var f = make(-1); for (var i = 0; i < 300; ++i) make(i); f()"), juce::var (254))
        << "wraps around again";
}

//==============================================================================
TEST_F (Engine, cyclicScriptValuesFailAsScriptErrors)
{
    std::vector<juce::var> received;
    engine.registerNativeMethod ("take", [&] (const auto& args) { received.push_back (args.arguments[0]); return juce::var(); });

    // A cyclic object as a completion value fails in C++ rather than looping.
    EXPECT_THROW (run ("var o = { name: 'loop' }; o.self = o; o"), EcmascriptEngine::Error);
    // A cyclic array passed to a native raises a RangeError that the script can catch. The native
    // is never called.
    EXPECT_EQ (run ("var a = []; a.push(a); try { take(a); 'none' } catch (e) { e instanceof RangeError }"), juce::var (true));
    EXPECT_TRUE (received.empty());

    // Sixty levels of nesting without a cycle convert fully, and the leaf is reached by indexing 0
    // sixty times.
    EXPECT_EQ (run ("var deep = 'leaf'; for (var i = 0; i < 60; ++i) deep = [deep]; take(deep); 1"), juce::var (1.0));
    ASSERT_EQ (received.size(), 1u);
    auto leaf = received.front();
    for (int i = 0; i < 60; ++i)
        leaf = leaf[0];
    EXPECT_EQ (leaf, juce::var ("leaf"));

    // Two hundred levels of nesting with no cycle are refused, so depth is limited on its own.
    EXPECT_THROW (run ("var deeper = 0; for (var i = 0; i < 200; ++i) deeper = { next: deeper }; deeper"), EcmascriptEngine::Error);
}

TEST_F (Engine, valuesTooLargeToConvertFailAsScriptErrors)
{
    std::vector<juce::var> received;
    engine.registerNativeMethod ("take", [&] (const auto& args) { received.push_back (args.arguments[0]); return juce::var(); });
    // stretched makes an array with a huge length but one element. wide makes size rows that all
    // share one row, so wide(2000) stores only 2000 numbers but converts 2000 * 2000 = 4,000,000
    // elements.
    run ("function stretched(length) { var a = [1]; a.length = length; return a; }"
         "function wide(size) { var row = [], rows = []; for (var i = 0; i < size; ++i) row.push(i);"
         "  for (var j = 0; j < size; ++j) rows.push(row); return rows; }");

    // Each value goes past the conversion limit: by length, by a length nested inside an object,
    // or by the total element count.
    for (const juce::String value : { "stretched(4e9)", "{ inner: [0, stretched(1 << 30)] }", "wide(2000)" })
    {
        SCOPED_TRACE (value);
        EXPECT_EQ (run ("try { take(" + value + "); 'none' } catch (e) { String(e) }"), juce::var ("RangeError: Value is too large to convert."));
        EXPECT_THROW (run ("(" + value + ")"), EcmascriptEngine::Error) << "as a completion value";
    }

    EXPECT_TRUE (received.empty());

    // Below the limit both values arrive: three elements, and 500 * 500 = 250,000 elements whose
    // last row ends with 499.
    run ("take(stretched(3)); take(wide(500))");
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (received[0].size(), 3);
    EXPECT_EQ (received[1].size(), 500);
    EXPECT_EQ (received[1][499][499], juce::var (499.0));
}

TEST_F (Engine, cyclicNativeValuesFailWithoutCorruptingTheEngine)
{
    juce::DynamicObject::Ptr cyclic (new juce::DynamicObject());
    cyclic->setProperty ("self", cyclic.get());
    // The object holds itself through self, and the native returns it on every call.
    engine.registerNativeMethod ("giveCycle", [cyclic] (const auto&) { return juce::var (cyclic.get()); });

    // Publishing the cyclic object, invoking with it, and returning it from a native all fail.
    // Afterwards invoke still works.
    EXPECT_THROW (engine.registerNativeProperty ("cycle", cyclic.get()), EcmascriptEngine::Error);
    run ("function accept(v) { return 'accepted'; }");
    EXPECT_THROW (engine.invoke ("accept", { cyclic.get() }), EcmascriptEngine::Error);
    EXPECT_EQ (run ("try { giveCycle(); 'none' } catch (e) { e instanceof RangeError }"), juce::var (true));

    EXPECT_EQ (engine.invoke ("accept", { 1 }), juce::var ("accepted"));
    // Breaks the self-reference so the reference-counted object can be freed when the test ends.
    cyclic->removeProperty ("self");
}

//==============================================================================
TEST_F (Engine, consoleWritesToTheStandardStreams)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // log and info write to standard output, with objects as JSON. warn and error write to
    // standard error, where a cyclic object falls back to its string form.
    run ("console.log('a', 1, { b: [true, null] });"
         "console.info('info');"
         "var c = {}; c.c = c; console.warn('cyclic', c);"
         "console.error(new TypeError('shown'));");
    const auto out = ::testing::internal::GetCapturedStdout();
    const auto err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ (out, "a 1 {\"b\":[true,null]}\ninfo\n");
    // The error object prints as its type and message.
    EXPECT_THAT (err, StartsWith ("cyclic [object Object]\nTypeError: shown"));
}

} // namespace
