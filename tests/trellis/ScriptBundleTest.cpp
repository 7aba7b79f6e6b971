/*
 * Runs the script bundle inside an EcmascriptEngine against a recording bridge that stands in for
 * the native view calls, then checks the view tree the script builds and the calls it makes. The
 * fixture constructs the engine, then the bridge, which registers its functions under
 * __TrellisNative__; only after that does SetUp evaluate the bundle, so the bundle finds the
 * bridge on load. Tests drive the script by invoking dispatchEvent, by calling handler functions
 * the bridge stored as properties, or by draining __TrellisTimers__. The Renderer fixture renders
 * elements written as script source, and the last tests exercise the timer queue's drain answers
 * and the ScriptTimerPump that drains again from the message loop.
 */
#include "trellis/EcmascriptEngine.h"
#include "trellis/ScriptTimerPump.h"

#include "support/MessagePump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using trellis::EcmascriptEngine;
using ::testing::ElementsAre;

namespace
{
/** A native bridge that records every call and keeps the tree that the calls
    describe, in place of the view registry. */
class RecordingBridge
{
public:
    // Id returned by getRootInstanceId; the constructor makes it a View node, and created ids
    // count up from 1, so they stay clear of it in these tests.
    static constexpr int rootId = 4242;

    // One view as the bridge calls left it: text is set only for "#text" nodes, props keep the
    // last value each name received, and children hold ids in display order.
    struct Node
    {
        juce::String type;
        juce::String text;
        std::map<juce::String, juce::var> props;
        std::vector<int> children;
    };

    // The empty object is registered first so that each add call can attach a function to it; all
    // of this must run before the bundle is evaluated.
    explicit RecordingBridge (EcmascriptEngine& engine)
    {
        nodes[rootId].type = "View";
        engine.registerNativeProperty ("__TrellisNative__", juce::JSON::parse ("{}"));

        add (engine, "createViewInstance", [this] (const Args& a) { return create (a[0].toString(), {}); });
        // Text leaves get the type "#text", which describe prints as quoted text instead of a type
        // name.
        add (engine, "createTextViewInstance", [this] (const Args& a) { return create ("#text", a[0].toString()); });
        add (engine, "setViewProperty", [this] (const Args& a)
        {
            nodeAt (a[0]).props[a[1].toString()] = a[2];
            return juce::var();
        });
        add (engine, "setRawTextValue", [this] (const Args& a)
        {
            nodeAt (a[0]).text = a[1].toString();
            return juce::var();
        });
        add (engine, "addChild", [this] (const Args& a)
        {
            auto& children = nodeAt (a[0]).children;
            // The index is optional: without a third argument, or with a negative one, the child
            // is appended; "addChild 7 9 2" puts 9 at position 2 and shifts later children right.
            const auto index = a.size() > 2 ? (int) a[2] : -1;
            children.insert (index < 0 ? children.end() : children.begin() + index, (int) a[1]);
            return juce::var();
        });
        add (engine, "removeChild", [this] (const Args& a)
        {
            auto& children = nodeAt (a[0]).children;
            // The child is unlinked from its parent, then its whole subtree is dropped from nodes,
            // so later calls naming those ids throw from nodeAt.
            children.erase (std::find (children.begin(), children.end(), (int) a[1]));
            erase ((int) a[1]);
            return juce::var();
        });
        add (engine, "getRootInstanceId", [] (const Args&) { return juce::var (rootId); });
    }

    /** The tree below the root, as type(refId)[children] and 'text'. */
    juce::String describe (int id = rootId) const
    {
        // Recursive; for a Text with ref "status" holding a text leaf "waiting", the result is
        // Text(status)['waiting'].
        const auto& node = nodes.at (id);

        if (node.type == "#text")
            return "'" + node.text + "'";

        auto description = node.type;
        const auto ref = node.props.find ("refId");

        if (ref != node.props.end())
            description << "(" << ref->second.toString() << ")";

        juce::StringArray children;

        for (auto child : node.children)
            children.add (describe (child));

        // Childless views print without brackets, as in View(footer).
        return children.isEmpty() ? description : description + "[" + children.joinIntoString (", ") + "]";
    }

    // Scans nodes in ascending id order and returns the first match. A miss records a non-fatal
    // failure and returns rootId, which is why tests compare against rootId to check that a view
    // exists.
    int findByRef (const juce::String& ref) const
    {
        for (const auto& [id, node] : nodes)
        {
            const auto found = node.props.find ("refId");

            if (found != node.props.end() && found->second.toString() == ref)
                return id;
        }

        ADD_FAILURE() << "no view " << ref;
        return rootId;
    }

    // An unset property gives a void var rather than throwing; an unknown id still throws from
    // nodes.at.
    juce::var property (int id, const juce::String& name) const
    {
        const auto& props = nodes.at (id).props;
        const auto found = props.find (name);
        return found != props.end() ? found->second : juce::var();
    }

    // Calls a handler the script stored with setViewProperty, passing the event as its only
    // argument and a void this.
    void callProperty (int id, const juce::String& name, const juce::var& event) const
    {
        property (id, name).getNativeFunction() (juce::var::NativeFunctionArgs ({}, &event, 1));
    }

    // A std::map, so iteration in describe's callers and findByRef follows ascending ids.
    std::map<int, Node> nodes;
    // One line per bridge call in call order: the call name followed by its arguments, separated
    // by spaces.
    juce::StringArray calls;

private:
    using Args = std::vector<juce::var>;

    // Wraps fn so every call is logged before it runs, which means even a call that then throws
    // appears in calls.
    void add (EcmascriptEngine& engine, const juce::String& name, std::function<juce::var (const Args&)> fn)
    {
        engine.registerNativeProperty ("__TrellisNative__", name, juce::var::NativeFunction ([this, name, fn] (const auto& args)
        {
            const Args arguments (args.arguments, args.arguments + args.numArguments);
            juce::StringArray parts { name };

            for (const auto& a : arguments)
                parts.add (a.isMethod() ? "function" : a.isDouble() ? juce::String ((double) a, 0) : a.toString());

            calls.add (parts.joinIntoString (" "));
            return fn (arguments);
        }));
    }

    // Children are erased before their parent so the loop never reads a node that is already gone.
    void erase (int id)
    {
        for (auto child : nodeAt (id).children)
            erase (child);

        nodes.erase (id);
    }

    // Ids are never reused, so an id removed with removeChild cannot later name a different view.
    juce::var create (const juce::String& type, const juce::String& text)
    {
        const auto id = nextId++;
        nodes[id].type = type;
        nodes[id].text = text;
        return id;
    }

    // Unknown ids throw std::invalid_argument from inside the native function rather than creating
    // an empty node, as operator[] would.
    Node& nodeAt (const juce::var& id)
    {
        const auto found = nodes.find ((int) id);

        if (found == nodes.end())
            throw std::invalid_argument ("unknown view id");

        return found->second;
    }

    int nextId = 1;
};

// Screen coordinates are offset by 100 and 200 from the local ones, so expected strings show which
// pair the script read.
juce::var mouseEvent (int x, int y)
{
    auto* event = new juce::DynamicObject();
    event->setProperty ("x", x);
    event->setProperty ("y", y);
    event->setProperty ("screenX", x + 100);
    event->setProperty ("screenY", y + 200);
    return event;
}

class TestApplication : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // KLV_TEST_APP_BUNDLE names the bundle file; by this point the bridge member has already
        // registered its functions.
        engine.evaluate (juce::File (KLV_TEST_APP_BUNDLE));
    }

    /** Drains the script's timers until none is due; returns the last answer. */
    int drainTimers()
    {
        // A drain answers 0 while a timer is still due, for example one added during the drain, so
        // this repeats up to ten times and stops at the first other answer; the tests read -1 as
        // nothing left queued.
        auto next = 0;

        for (int i = 0; i < 10 && next == 0; ++i)
            next = (int) engine.invoke ("__TrellisTimers__.drain", {});

        return next;
    }

    juce::String statusText() const
    {
        return bridge.describe (bridge.findByRef ("status"));
    }

    // Declared before bridge on purpose: members are built in order, and the bridge registers into
    // this engine in its constructor.
    EcmascriptEngine engine;
    RecordingBridge bridge { engine };
};

TEST_F (TestApplication, buildsItsTreeThroughTheBridge)
{
    EXPECT_EQ (bridge.describe(),
               "View[View(outer)[Text(status)['waiting'], View(button)[Text['presses 0 at ']], View(footer), Text(version)['version unknown']]]");

    EXPECT_EQ (bridge.calls[0], "getRootInstanceId");
    // indexOf finds the first matching line, so requiring it to be the last call shows the outer
    // view was attached exactly once, and only after everything else.
    EXPECT_EQ (bridge.calls.indexOf ("addChild 4242 " + juce::String (bridge.findByRef ("outer"))), bridge.calls.size() - 1)
        << "the finished tree is attached to the root last";

    for (const auto& [id, node] : bridge.nodes)
    {
        if (id == RecordingBridge::rootId || node.type == "#text")
            continue;

        for (const auto* handler : { "onMouseDown", "onMouseUp", "onMouseDrag" })
            EXPECT_TRUE (bridge.property (id, handler).isMethod()) << node.type << " " << handler;
    }

    for (int i = 0; i < bridge.calls.size(); ++i)
    {
        if (bridge.calls[i] != "createViewInstance View" && bridge.calls[i] != "createViewInstance Text")
            continue;

        // Guarantees the three following calls exist before slicing them below.
        ASSERT_LT (i + 3, bridge.calls.size());
        // Takes the second word of the next call: "setViewProperty 5 onMouseDown function" gives
        // "5", the new view's id.
        const auto id = bridge.calls[i + 1].fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
        EXPECT_THAT (std::vector<juce::String> (bridge.calls.begin() + i + 1, bridge.calls.begin() + i + 4),
                     ElementsAre ("setViewProperty " + id + " onMouseDown function",
                                  "setViewProperty " + id + " onMouseUp function",
                                  "setViewProperty " + id + " onMouseDrag function"))
            << "right after creation";
    }

    const auto outer = bridge.findByRef ("outer");
    EXPECT_EQ (bridge.property (outer, "style")["flexDirection"], juce::var ("column"));
}

TEST_F (TestApplication, eventBridgeTogglesABranch)
{
    bridge.calls.clear();
    engine.invoke ("__TrellisNative__.dispatchEvent", { "CONFIG_STATE_CHANGE", "isAdvanced", true });

    EXPECT_EQ (bridge.describe(),
               "View[View(outer)[Text(status)['waiting'], View(button)[Text['presses 0 at ']], "
               "View(advanced)[Text['advanced']], View(footer), Text(version)['version unknown']]]");
    // Index 2 places the advanced view after status and button, which is the footer's former
    // position.
    EXPECT_TRUE (bridge.calls.contains ("addChild " + juce::String (bridge.findByRef ("outer")) + " "
                                        + juce::String (bridge.findByRef ("advanced")) + " 2"))
        << "inserted before the footer, at its index";

    // Kept now because findByRef would no longer find this view after it is removed.
    const auto advanced = bridge.findByRef ("advanced");
    engine.invoke ("__TrellisNative__.dispatchEvent", { "CONFIG_STATE_CHANGE", "isAdvanced", false });

    EXPECT_EQ (bridge.describe(),
               "View[View(outer)[Text(status)['waiting'], View(button)[Text['presses 0 at ']], View(footer), Text(version)['version unknown']]]");
    EXPECT_TRUE (bridge.calls.contains ("removeChild " + juce::String (bridge.findByRef ("outer")) + " " + juce::String (advanced)));

    // No expectation follows; invoke throws on a script error, which would fail the test.
    engine.invoke ("__TrellisNative__.dispatchEvent", { "SET_VERSION", "1.2.1" });
}

TEST_F (TestApplication, timersRunWhenDrained)
{
    EXPECT_EQ (statusText(), "Text(status)['waiting']");
    EXPECT_EQ (drainTimers(), -1);
    EXPECT_EQ (statusText(), "Text(status)['ready']");
    // The status Text's only child is the text leaf, and its text is updated in place rather than
    // replaced.
    EXPECT_TRUE (bridge.calls.contains ("setRawTextValue " + juce::String (bridge.nodes.at (bridge.findByRef ("status")).children[0]) + " ready"));
}

TEST_F (TestApplication, mouseHandlersBubbleUntilStopped)
{
    const auto button = bridge.findByRef ("button");

    // Both presses hit the same button; only the coordinates differ, and the outcomes differ as
    // the messages note.
    bridge.callProperty (button, "onMouseDown", mouseEvent (60, 5));
    EXPECT_EQ (bridge.describe (button), "View(button)[Text['presses 0 at 60,5 60,205']]") << "stopped at the button";

    bridge.callProperty (button, "onMouseDown", mouseEvent (10, 7));
    EXPECT_EQ (bridge.describe (button), "View(button)[Text['presses 1 at 10,7 10,207']]") << "bubbled to the outer view";

    bridge.callProperty (button, "onMouseUp", mouseEvent (10, 7));
    EXPECT_EQ (bridge.describe (button), "View(button)[Text['presses 1 at 10,7 10,207']]") << "no handler, nothing happens";
}

TEST_F (TestApplication, scriptErrorsInEventsReachTheCaller)
{
    // An error raised while the script handles the event surfaces from invoke as
    // EcmascriptEngine::Error.
    EXPECT_THROW (engine.invoke ("__TrellisNative__.dispatchEvent", { "error", "no listener" }), EcmascriptEngine::Error);

    engine.invoke ("__TrellisNative__.dispatchEvent", { "CONFIG_STATE_CHANGE", "isAdvanced", true });
    EXPECT_NE (bridge.findByRef ("advanced"), RecordingBridge::rootId) << "the bridge still works after the error";
}

//==============================================================================
// The renderer on its own, with elements made by the tests.
class Renderer : public TestApplication
{
protected:
    juce::var render (const juce::String& element)
    {
        // Defines h in the same eval, so element source passed by tests can write h(...) for
        // createElement.
        return engine.invoke ("eval", { "var h = __TestRenderer__.React.createElement;"
                                        "__TestRenderer__.render(" + element + ")" });
    }

    // Returns the message, or "no error", so a failing HasSubstr shows what actually happened.
    juce::String errorOf (const juce::String& element)
    {
        try
        {
            render (element);
        }
        catch (const EcmascriptEngine::Error& e)
        {
            return e.what();
        }

        return "no error";
    }
};

TEST_F (Renderer, refusesTextOutsideTextAndElementsInsideText)
{
    EXPECT_THAT (errorOf ("h('View', null, 'raw')").toStdString(),
                 ::testing::HasSubstr ("Raw text strings must be rendered within a <Text> element."));
    EXPECT_THAT (errorOf ("h('Text', null, h('View'))").toStdString(),
                 ::testing::HasSubstr ("Nesting elements inside of <Text> is currently not supported."));
}

TEST_F (Renderer, sendsOnlyChangedProperties)
{
    render ("h('View', { refId: 'probe', keep: 1, change: 'a', drop: true })");
    const auto probe = bridge.findByRef ("probe");
    bridge.calls.clear();

    render ("h('View', { refId: 'probe', keep: 1, change: 'b' })");

    EXPECT_EQ (bridge.calls, juce::StringArray ("setViewProperty " + juce::String (probe) + " change b"));
    // Removing a prop sends nothing, so the bridge keeps the stale value.
    EXPECT_EQ (bridge.property (probe, "drop"), juce::var (true)) << "a property that disappears keeps its last value";
}

TEST_F (Renderer, eventsBubbleThroughTheCurrentHandlers)
{
    engine.invoke ("eval", { "var pressed = [];"
                             "function tree(outerHandler) {"
                             "  var props = { refId: 'parent' };"
                             "  if (outerHandler) props.onMouseDown = outerHandler;"
                             "  return h('View', props, h('View', { refId: 'child', onMouseDown: function () { pressed.push('child') } }));"
                             "}" });
    render ("tree(function () { pressed.push('first') })");
    const auto child = bridge.findByRef ("child");
    const auto parent = bridge.findByRef ("parent");

    // Re-rendering without the parent's handler must leave the first handler unreachable even
    // though bubbling from the child still walks up through the same parent node.
    render ("tree()");
    bridge.callProperty (child, "onMouseDown", mouseEvent (1, 1));
    EXPECT_EQ (engine.invoke ("eval", { "pressed.join()" }), juce::var ("child"))
        << "a removed handler no longer receives bubbling events";
    // The parent view is updated in place, not recreated.
    EXPECT_EQ (bridge.findByRef ("parent"), parent);
}

TEST_F (Renderer, wrapsKeyHandlersAndPassesOtherEventsThrough)
{
    render ("h('View', { refId: 'keyOuter', onKeyPress: function (e) { keys.push('outer ' + e.key) } },"
            "  h('View', { refId: 'keyInner', onkeypress: function (e) { keys.push(e.keyCode + ' ' + e.key) },"
            "              onMeasure: function (e) { measured = e } }))");
    // Declared after rendering, which works because the handlers look keys and measured up only
    // when they are called.
    engine.invoke ("eval", { "var keys = [], measured = null;" });
    const auto inner = bridge.findByRef ("keyInner");

    const juce::var key (new juce::DynamicObject());
    key.getDynamicObject()->setProperty ("keyCode", 65);
    key.getDynamicObject()->setProperty ("key", "a");
    // The lowercase onkeypress on the inner view does not reach the outer onKeyPress, so this call
    // pushes only "65 a".
    bridge.callProperty (inner, "onkeypress", key);
    bridge.callProperty (bridge.findByRef ("keyOuter"), "onKeyPress", key);
    EXPECT_EQ (engine.invoke ("eval", { "keys.join('|')" }), juce::var ("65 a|outer a"))
        << "a handler bubbles only to ancestors with the same property name";

    const juce::var size (new juce::DynamicObject());
    size.getDynamicObject()->setProperty ("width", 120);
    bridge.callProperty (inner, "onMeasure", size);
    // onMeasure receives the object unwrapped, with no stopPropagation added.
    EXPECT_EQ (engine.invoke ("eval", { "measured.width + ' ' + (typeof measured.stopPropagation)" }), juce::var ("120 undefined"));
}

TEST (TimerShim, runsDueTimersInOrderAndReportsTheNextDelay)
{
    EcmascriptEngine engine;
    RecordingBridge bridge { engine };
    engine.evaluate (juce::File (KLV_TEST_APP_BUNDLE));

    engine.invoke ("eval", { "var order = [];"
                             "setTimeout(function (a, b) { order.push('late' + a + b); }, 60000, 1, 2);"
                             "var cancelled = setTimeout(function () { order.push('cancelled'); }, 0);"
                             "setTimeout(function () { order.push('second'); throw new Error('reported'); }, 0);"
                             "setTimeout(function () { order.push('third'); setTimeout(function () { order.push('next drain'); }, 0); }, 0);"
                             "var ticks = 0, interval = setInterval(function () { if (++ticks === 2) clearInterval(interval); }, 0);"
                             "clearTimeout(cancelled);" });

    ::testing::internal::CaptureStderr();
    // The first drain runs the three due timeouts in the order they were set, skips the cancelled
    // one, and writes the thrown error to stderr instead of stopping; the timer set during the
    // drain waits for the next one, hence the answer 0.
    const auto next = (int) engine.invoke ("__TrellisTimers__.drain", {});
    EXPECT_THAT (::testing::internal::GetCapturedStderr(), ::testing::HasSubstr ("Error: reported"));

    EXPECT_EQ (next, 0) << "the timer added while draining is due";
    EXPECT_EQ (engine.invoke ("eval", { "order.join()" }), juce::var ("second,third"));

    // Only the 60000 ms timeout is left after this drain, so the answer is the remaining delay; by
    // now the interval has ticked twice and cleared itself.
    EXPECT_GT ((int) engine.invoke ("__TrellisTimers__.drain", {}), 50000);
    EXPECT_EQ (engine.invoke ("eval", { "order.join() + ' ' + ticks" }), juce::var ("second,third,next drain 2"));
    // A non-function callback throws at the setTimeout call rather than at drain time.
    EXPECT_THROW (engine.invoke ("eval", { "setTimeout('not a function', 0)" }), EcmascriptEngine::Error);
}

TEST (TimerShim, delaysBeyondTheTimerRangeAreNeverDue)
{
    EcmascriptEngine engine;
    RecordingBridge bridge { engine };
    engine.evaluate (juce::File (KLV_TEST_APP_BUNDLE));
    // Clears whatever the bundle queued on load, so the answers below concern only the timers set
    // here.
    engine.invoke ("__TrellisTimers__.drain", {});

    engine.invoke ("eval", { "var ran = [];"
                             "[Infinity, 1e12, 2147483648].forEach(function (d) { setTimeout(function () { ran.push(d); }, d); });"
                             "setInterval(function () { ran.push('interval'); }, Infinity);" });
    // Delays of 2147483648 ms and above, and Infinity, never fall due, and the drain answers -1 as
    // if the queue were empty.
    EXPECT_EQ ((int) engine.invoke ("__TrellisTimers__.drain", {}), -1) << "nothing falls due";
    EXPECT_EQ (engine.invoke ("eval", { "ran.join()" }), juce::var (""));

    engine.invoke ("eval", { "setTimeout(function () {}, 2147483647)" });
    // 2147483647 is the largest delay in range, so it stays queued and its wait is reported; the
    // answer is read as a double for the comparison.
    EXPECT_GT ((double) engine.invoke ("__TrellisTimers__.drain", {}), 2147000000.0) << "the largest delay in range waits";
}

TEST_F (TestApplication, timerPumpRunsTimersFromTheMessageLoop)
{
    engine.invoke ("eval", { "var fired = [], laterDue = Date.now() + 200;"
                             "setTimeout(function () { fired.push('later'); }, 200);"
                             "setTimeout(function () { fired.push(typeof undefinedFunction()); }, 0);" });
    juce::StringArray errors;
    trellis::ScriptTimerPump pump (engine, [&] (const juce::String& message) { errors.add (message); });

    // Runs the due timers now; the ReferenceError goes to the callback instead of being thrown,
    // and the bundle's own timer also runs, setting the status.
    pump.drain();
    ASSERT_EQ (errors.size(), 1);
    EXPECT_THAT (errors[0].toStdString(), ::testing::HasSubstr ("ReferenceError")) << "with its stack trace";
    EXPECT_THAT (errors[0].toStdString(), ::testing::HasSubstr ("undefinedFunction"));
    EXPECT_EQ (statusText(), "Text(status)['ready']");

    // A timer that was not yet due when the pump drained stays queued (a busy machine may
    // have let it fall due already).
    if ((bool) engine.invoke ("eval", { "Date.now() < laterDue" }))
        EXPECT_EQ (engine.invoke ("eval", { "fired.join()" }), juce::var (""));

    // The 200 ms timer runs only if the pump schedules another drain itself, since the test never
    // drains again.
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return engine.invoke ("eval", { "fired.join()" }) == juce::var ("later"); }))
        << "the pump drains again when the next timer is due";
    // The later timer raises no error, so the count stays at one.
    EXPECT_EQ (errors.size(), 1);
}

TEST (ScriptTimerPump, waitsNeverWhenTheQueueAnswersOutsideTheTimerRange)
{
    for (const auto* answer : { "Infinity", "-Infinity", "NaN", "1e12", "1e300" })
    {
        SCOPED_TRACE (answer);
        EcmascriptEngine engine;
        // Replaces the timer queue with a stub that counts its drains and always gives the same
        // answer.
        engine.invoke ("eval", { "var drains = 0; __TrellisTimers__ = { drain: function () { ++drains; return " + juce::String (answer) + "; } };" });
        trellis::ScriptTimerPump pump (engine, [] (const juce::String& message) { ADD_FAILURE() << message; });

        pump.drain();
        klvtest::pumpMessages (50);
        // After messages are pumped, the count is still one, so no second drain was scheduled for
        // these answers.
        EXPECT_EQ ((int) engine.invoke ("eval", { "drains" }), 1) << "the pump does not poll the queue";
    }
}

TEST (ScriptTimerPump, reportsAMissingQueueInsteadOfThrowing)
{
    // No bundle is evaluated, so __TrellisTimers__ is undefined when the pump drains.
    EcmascriptEngine engine;
    juce::StringArray errors;
    trellis::ScriptTimerPump pump (engine, [&] (const juce::String& message) { errors.add (message); });

    // The ReferenceError from the missing queue goes to the callback instead of leaving drain.
    EXPECT_NO_THROW (pump.drain());
    ASSERT_EQ (errors.size(), 1);
    EXPECT_THAT (errors[0].toStdString(), ::testing::HasSubstr ("ReferenceError"));
}

} // namespace
