/*
 * Tests for ReactApplicationRoot and its native bridge. They are driven either by small scripts
 * through the ScriptedRoot fixture or by a bundled test application through BundledRoot. describe
 * turns the component tree into text, and views are also looked up by script handle or ref id. The
 * tests cover building, changing and removing views, layout passes, view and application events,
 * and how script errors reach the console, the owner or the caller. They also cover removing views
 * during handlers and painting, the tree depth cap, and the refusal of invalid bridge calls with
 * the tree left unchanged.
 */
#include "BundledRoot.h"
#include "MouseEvents.h"
#include "RecordingLogger.h"
#include "Rendering.h"
#include "ScriptedRoot.h"
#include "support/MessagePump.h"
#include "trellis/ReactApplicationRoot.h"
#include "trellis/TextShadowView.h"
#include "trellis/TextView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

using trellis::EcmascriptEngine;
using trellis::ReactApplicationRoot;
using trellis::ShadowView;
using trellis::View;
using ::testing::HasSubstr;

namespace
{
/** The tree below a view as type-ish(refId)[children] and 'raw text'. */
juce::String describe (const juce::Component& component)
{
    // Raw text prints as its quoted text, and nothing below it is described.
    if (auto* raw = dynamic_cast<const trellis::RawTextView*> (&component))
        return "'" + raw->getText() + "'";

    auto* view = dynamic_cast<const View*> (&component);
    // Only TextView is singled out. Every other component, including ones that are not Views,
    // prints as View.
    juce::String description = dynamic_cast<const trellis::TextView*> (&component) != nullptr ? "Text" : "View";

    // A ref id is added only when the view has one, for example View(box).
    if (view != nullptr && view->getRefId().isNotEmpty())
        description << "(" << view->getRefId() << ")";

    juce::StringArray children;

    for (auto* child : component.getChildren())
        children.add (describe (*child));

    // A component without children prints bare, so an empty root is just View.
    return children.isEmpty() ? description : description + "[" + children.joinIntoString (", ") + "]";
}

using klvtest::findByRef;
using Root = klvtest::ScriptedRoot;

//==============================================================================
TEST_F (Root, bridgeBuildsChangesAndRemovesATree)
{
    evaluate ("var raw = N.createTextViewInstance('hi');"
              "var label = make('Text', { refId: 'label' }, [raw]);"
              "var box = make('View', { refId: 'box', width: 50, height: 20 }, [label]);"
              "N.addChild(root, box);");

    // The outer View is the root itself, with the attached tree below it.
    EXPECT_EQ (describe (*root), "View[View(box)[Text(label)['hi']]]");
    auto* box = viewOf ("box");
    auto* label = viewOf ("label");
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (0, 0, 50, 20));
    EXPECT_GT (label->getWidth(), 0) << "the text was measured";

    const auto shortWidth = label->getWidth();
    // Both changes happen in one eval, and the label is remeasured within that same call.
    eval ("N.setViewProperty(box, 'width', 180); N.setRawTextValue(raw, 'a much longer text')");
    EXPECT_EQ (box->getWidth(), 180);
    EXPECT_GT (label->getWidth(), shortWidth) << "new text is measured again at once";
    EXPECT_EQ (describe (*root), "View[View(box)[Text(label)['a much longer text']]]");

    eval ("N.removeChild(root, box)");
    EXPECT_EQ (describe (*root), "View");

    // After removal, none of the three script handles finds a view, including the raw text leaf.
    for (const auto* id : { "box", "label", "raw" })
        EXPECT_EQ (viewOf (id), nullptr) << id << " is destroyed with its subtree";

    // The root's own id is what the fixture's root variable holds.
    EXPECT_EQ (eval ("N.getRootInstanceId() === root"), juce::var (true));
}

TEST_F (Root, rawTextChangesMeasureTheTextAgain)
{
    evaluate ("var first = N.createTextViewInstance('first'), second = N.createTextViewInstance(' and second');"
              "var label = make('Text', {}, [first, second]);"
              "N.addChild(root, label);");
    auto* label = viewOf ("label");
    const auto bothWidth = label->getWidth();

    // Removing one of two raw text children makes the label narrower at once.
    eval ("N.removeChild(label, second)");
    EXPECT_LT (label->getWidth(), bothWidth);

    // Lengthening the remaining raw text makes the label wider than both texts together were.
    eval ("N.setRawTextValue(first, 'first and a longer second')");
    EXPECT_GT (label->getWidth(), bothWidth);
}

TEST (ViewIds, comeFromTheUuidBytes)
{
    const struct { std::array<juce::uint8, 16> bytes; int id; } cases[] = {
        { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, 592311030 },
        { { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, 1 },
        { { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 }, 678767677 },
    };

    // The expected ids pin the mapping from UUID bytes to view ids, so the same bytes always give
    // the same id.
    for (const auto& c : cases)
        EXPECT_EQ (trellis::ViewRegistry::viewIdOf (juce::Uuid (c.bytes.data())), c.id);
}

//==============================================================================
/** A view type that records when its views die and how often its nodes are laid out. */
class RecordingTypes : public Root
{
protected:
    // Adds its ref id to the shared log from its destructor, so the log records the order in which
    // views die.
    struct RecordedView : View
    {
        explicit RecordedView (juce::StringArray& log) : destroyed (log) {}
        ~RecordedView() override { destroyed.add (getRefId()); }
        juce::StringArray& destroyed;
    };

    struct CountedNode : ShadowView
    {
        CountedNode (View* v, std::map<juce::String, int>& counts) : ShadowView (v), passes (counts) {}

        // Counts one layout pass per ref id, then does the normal flush.
        void flushViewLayout() override
        {
            ++passes[getView()->getRefId()];
            ShadowView::flushViewLayout();
        }

        std::map<juce::String, int>& passes;
    };

    /** Views whose children live inside an inner component, as in a scroll view. */
    struct HolderView : View
    {
        // addChild puts children into inner, so the holder's only direct child component is inner.
        HolderView() { addAndMakeVisible (inner); }
        void addChild (View* child, int index) override { inner.addAndMakeVisible (child, index); }
        juce::Component inner;
    };

    RecordingTypes()
    {
        // The before hook records whether the native addChild already exists. It then registers
        // both test view types so the bundle can create them.
        root->beforeBundleEvaluated = [this] (const juce::File& bundle)
        {
            hooks.add ("before " + bundle.getFileName() + " " + eval ("typeof __TrellisNative__.addChild").toString());

            root->getViewRegistry().registerViewType ("Recorded", [this]
            {
                auto view = std::make_unique<RecordedView> (destroyed);
                auto node = std::make_unique<CountedNode> (view.get(), passes);
                return std::make_pair<std::unique_ptr<View>, std::unique_ptr<ShadowView>> (std::move (view), std::move (node));
            });

            root->getViewRegistry().registerViewType ("Holder", []
            {
                auto view = std::make_unique<HolderView>();
                auto node = std::make_unique<ShadowView> (view.get());
                return std::make_pair<std::unique_ptr<View>, std::unique_ptr<ShadowView>> (std::move (view), std::move (node));
            });
        };

        // The after hook records typeof A, which shows that the bundle's globals exist by then.
        root->afterBundleEvaluated = [this] (const juce::File&) { hooks.add ("after " + eval ("typeof A").toString()); };
    }

    // The views write to these logs as they die: the root goes first.
    ~RecordingTypes() override { root.reset(); }

    // destroyed is written by RecordedView destructors, and passes by CountedNode layouts.
    juce::StringArray hooks, destroyed;
    std::map<juce::String, int> passes;
};

TEST_F (RecordingTypes, hooksRunAroundTheBundleAndSubtreesDieBottomUp)
{
    evaluate ("function rec(ref, children) { return make('Recorded', { refId: ref }, children); }"
              "var A = rec('A', [rec('A1', [rec('B1')]), rec('A2', [rec('B2')])]);"
              "N.addChild(root, A);");

    // Before the bundle, addChild was already a function. After it, A held a number, the bundle's
    // handle to its top view.
    EXPECT_EQ (hooks, juce::StringArray ("before test.js function", "after number"));

    eval ("N.removeChild(root, A)");
    // Children die before their parent, sibling subtrees in order: B1, A1, then B2, A2, and A
    // last.
    EXPECT_EQ (destroyed, juce::StringArray ("B1", "A1", "B2", "A2", "A"));
}

TEST_F (RecordingTypes, everyChangeLaysTheTreeOutOnce)
{
    evaluate ("var probe = make('Recorded', { refId: 'probe' }), loose = make('View'), raw = N.createTextViewInstance('x');"
              "var label = make('Text', {}, [raw]);"
              "N.addChild(root, probe); N.addChild(root, label);");

    // Each change, including moving loose to index 0, removing it and changing raw text, lays the
    // tree out exactly once.
    for (const auto* change : { "N.setViewProperty(probe, 'height', 10)",
                                "N.addChild(root, loose)",
                                "N.addChild(root, loose, 0)",
                                "N.removeChild(root, loose)",
                                "N.setRawTextValue(raw, 'longer')" })
    {
        const auto before = passes["probe"];
        eval (change);
        EXPECT_EQ (passes["probe"], before + 1) << change;
    }

    const auto before = passes["probe"];
    // Resizing the root also counts as exactly one pass, and the probe keeps the height it was
    // given earlier.
    root->setSize (120, 60);
    EXPECT_EQ (passes["probe"], before + 1) << "resizing the root lays the tree out";
    EXPECT_EQ (viewOf ("probe")->getHeight(), 10);
}

TEST_F (RecordingTypes, removingAViewRemovesTheViewsHeldInItsInnerComponents)
{
    evaluate ("var content = make('Recorded', { refId: 'content' });"
              "var holder = make('Holder', {}, [content]);"
              "N.addChild(root, holder);");
    ASSERT_NE (viewOf ("content"), nullptr);

    // other is added at index 1 and then moved to index 0.
    eval ("var other = make('Recorded', { refId: 'other' }); N.addChild(holder, other, 1); N.addChild(holder, other, 0)");
    auto* inner = viewOf ("content")->getParentComponent();
    EXPECT_EQ (inner->getIndexOfChildComponent (viewOf ("other")), 0)
        << "indexes count the holder's children, wherever it keeps them";
    EXPECT_EQ (inner->getIndexOfChildComponent (viewOf ("content")), 1);

    eval ("N.removeChild(root, holder)");
    // Both children die with the holder even though they live in inner rather than in the holder
    // itself.
    EXPECT_EQ (destroyed, juce::StringArray ("other", "content"));
    EXPECT_EQ (viewOf ("content"), nullptr);
}

//==============================================================================
TEST_F (Root, viewEventsReachTheScriptWithTheirFields)
{
    // The margins put the box at 10, 5, so measuring reports 50x20 at 10,5. A press at local 3, 4
    // then reports screen 13, 9, that is 3 + 10 and 4 + 5.
    evaluate ("var got = {};"
              "var box = make('View', { width: 50, height: 20, 'margin-left': 10, 'margin-top': 5,"
              "  onMouseDown: function (e) { got.down = [e.x, e.y, e.screenX, e.screenY].join(); },"
              "  onMouseUp: function () { throw new Error('handler failed'); },"
              "  onKeyPress: function (e) { got.key = typeof e.key + ' ' + e.key + ' ' + e.keyCode; },"
              "  onMeasure: function (e) { got.measure = e.width + 'x' + e.height + ' at ' + e.x + ',' + e.y; } });"
              "N.addChild(root, box);");
    auto* box = viewOf ("box");

    EXPECT_EQ (eval ("got.measure"), juce::var ("50x20 at 10,5"));
    eval ("N.setViewProperty(box, 'width', 70)");
    EXPECT_EQ (eval ("got.measure"), juce::var ("70x20 at 10,5"));

    box->mouseDown (klvtest::mouseEventAt (*box, { 3.0f, 4.0f }));
    EXPECT_EQ (eval ("got.down"), juce::var ("3,4,13,9"));

    // The 'a' key arrives as a string holding its code 97, with keyCode 97 as well.
    box->keyPressed (juce::KeyPress ('a', {}, 'a'));
    EXPECT_EQ (eval ("got.key"), juce::var ("string 97 97"));

    ::testing::internal::CaptureStderr();
    // The throwing handler is caught. mouseUp returns normally, and standard error names the
    // handler and its message.
    EXPECT_NO_THROW (box->mouseUp (klvtest::mouseEventAt (*box, {})));
    EXPECT_THAT (::testing::internal::GetCapturedStderr(), HasSubstr ("Script error in onMouseUp: Error: handler failed"));
}

TEST_F (Root, scriptErrorsOfViewCallbacksReachTheOwnerAfterTheConsole)
{
    klvtest::RecordingLogger log;
    juce::StringArray reported;
    // Each report must already be in the log, so the console is written before onScriptError runs.
    root->onScriptError = [&] (const juce::String& message)
    {
        reported.add (message);
        EXPECT_THAT (log.lines.joinIntoString ("\n").toStdString(), HasSubstr (message.toStdString())) << "the console has it first";
    };

    // Four throwing handlers: press, key and draw are set at creation, and measure is set after
    // both views are attached.
    evaluate ("function failing(what) { return function () { throw new Error(what + ' failed'); }; }"
              "var box = make('View', { width: 50, height: 20, onMouseDown: failing('press'), onKeyPress: failing('key') });"
              "var canvas = make('CanvasView', { width: 20, height: 20, onDraw: failing('draw') });"
              "N.addChild(root, box); N.addChild(root, canvas); N.setViewProperty(box, 'onMeasure', failing('measure'));");
    auto* box = viewOf ("box");

    const struct { const char* what; std::function<void()> raise; } cases[] = {
        { "press", [&] { box->mouseDown (klvtest::mouseEventAt (*box, {})); } },
        { "key", [&] { box->keyPressed (juce::KeyPress ('a', {}, 'a')); } },
        { "measure", [&] { eval ("N.setViewProperty(box, 'width', 60)"); } },
        { "draw", [&] { klvtest::render (*root); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reported.clear();
        // Each trigger reports exactly once to the owner and throws nothing to the C++ caller.
        EXPECT_NO_THROW (c.raise());
        ASSERT_EQ (reported.size(), 1);
        EXPECT_THAT (reported[0].toStdString(), HasSubstr ("Error: " + std::string (c.what) + " failed"));
    }
}

TEST_F (Root, applicationEventsCarryTheirArgumentTypes)
{
    evaluate ("var received = [];");
    // Until the script defines dispatchEvent, dispatching throws to the caller.
    EXPECT_THROW (root->dispatchEvent ("SET_VERSION", "1.2.1"), EcmascriptEngine::Error) << "no dispatchEvent yet";

    eval ("__TrellisNative__.dispatchEvent = function () {"
          "  var args = Array.prototype.slice.call(arguments);"
          "  if (args[0] === 'fail') throw new Error('listener failed');"
          "  received.push(args.map(function (a) { return typeof a + ':' + a; }).join());"
          "}");
    // Arguments keep their types: the bool arrives as boolean true, and the strings arrive as
    // strings.
    root->dispatchEvent ("CONFIG_STATE_CHANGE", "isDark", true);
    root->dispatchEvent ("SET_VERSION", "1.2.1");
    EXPECT_EQ (eval ("received.join('|')"),
               juce::var ("string:CONFIG_STATE_CHANGE,string:isDark,boolean:true|string:SET_VERSION,string:1.2.1"));

    // A listener that throws makes dispatchEvent throw to the caller.
    EXPECT_THROW (root->dispatchEvent ("fail"), EcmascriptEngine::Error);
}

TEST_F (Root, scriptErrorsOfTheBundleReachTheCaller)
{
    auto afterRan = false;
    root->afterBundleEvaluated = [&] (const juce::File&) { afterRan = true; };

    // A failing bundle throws to the caller and skips afterBundleEvaluated.
    EXPECT_THROW (evaluate ("throw new Error('bundle failed');"), EcmascriptEngine::Error);
    EXPECT_FALSE (afterRan);

    // A second evaluation on the same root succeeds, returns its completion value and runs the
    // hook.
    EXPECT_EQ (evaluate ("N.addChild(root, make('View')); 42"), juce::var (42)) << "a second evaluation works";
    EXPECT_TRUE (afterRan);
}

//==============================================================================
TEST_F (Root, movingAnAttachedChildDetachesItFirst)
{
    evaluate ("function box(ref, w) { return make('View', { refId: ref, width: w, height: 10 }); }"
              "var a = box('a', 10), b = box('b', 20), c = box('c', 30), inner = box('inner', 40);"
              "N.addChild(root, a); N.addChild(root, b); N.addChild(root, c); N.addChild(root, inner);");

    // Moving c to index 0 and a into inner detaches each view from its old parent first.
    eval ("N.addChild(root, c, 0); N.addChild(inner, a)");
    EXPECT_EQ (describe (*root), "View[View(c), View(b), View(inner)[View(a)]]");

    // With widths 30, 20 and 40 in a row, c starts at 0, b at 30 and inner at 50, while a starts
    // at 0 inside inner.
    const auto x = [this] (const char* ref) { return findByRef (*root, ref)->getBoundsInParent().getX(); };
    EXPECT_EQ (x ("c"), 0);
    EXPECT_EQ (x ("b"), 30);
    EXPECT_EQ (x ("inner"), 50) << "the layout children moved with the components";
    EXPECT_EQ (x ("a"), 0);
}

TEST_F (Root, handlersMayChangeTheTreeUnderneathThemselves)
{
    // self removes itself from its own press handler. grower adds a view during its first measure
    // only. victim removes itself when measured. restless widens itself on every measure and so
    // never settles.
    evaluate ("var self = make('View', { width: 10, height: 10, onMouseDown: function () { N.removeChild(root, self); } });"
              "var grown = false, grower = make('View', { height: 10, onMeasure: function () {"
              "  if (!grown) { grown = true; N.addChild(root, make('View', { refId: 'grown', width: 5, height: 5 })); } } });"
              "var victim = make('View', { height: 10, onMeasure: function () { N.removeChild(root, victim); } });"
              "var restless = make('View', { height: 10, onMeasure: function (e) { N.setViewProperty(restless, 'width', e.width + 1); } });"
              "N.addChild(root, self); N.addChild(root, grower);");

    auto* self = viewOf ("self");
    self->mouseDown (klvtest::mouseEventAt (*self, {}));
    EXPECT_EQ (viewOf ("self"), nullptr);

    eval ("N.setViewProperty(grower, 'width', 20)");
    ASSERT_NE (findByRef (*root, "grown"), nullptr);
    // grown is placed right after grower's 20 pixels.
    EXPECT_EQ (findByRef (*root, "grown")->getX(), 20) << "the view added during layout was laid out too";

    eval ("N.addChild(root, victim)");
    // victim is already gone once the addChild call that measured it returns.
    EXPECT_EQ (viewOf ("victim"), nullptr);

    eval ("N.addChild(root, restless)");
    EXPECT_GT (viewOf ("restless")->getWidth(), 0) << "a handler that never settles does not hang the layout";
}

TEST_F (Root, onDrawMayRemoveAnyViewThatThePaintWalks)
{
    // On its first call, onDraw performs the removal. removed lists every view that leaves, in the
    // order the checks use.
    const struct { const char* name; const char* removal; std::vector<const char*> removed; } cases[] = {
        { "its own view", "N.removeChild(parent, canvas)", { "canvas" } },
        { "its parent", "N.removeChild(top, parent)", { "canvas", "sibling", "parent" } },
        { "the whole tree", "N.removeChild(root, top)", { "canvas", "sibling", "parent", "top" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from a fresh registry, so the script handles are new each time.
        root->resetViewRegistry();
        evaluate ("var draws = 0, drawnAfter = false;"
                  "var canvas = make('CanvasView', { width: 20, height: 20, onDraw: function (ctx) {"
                  "  if (draws++ === 0) { " + juce::String (c.removal) + "; }"
                  "  ctx.__setFillStyle('ffff0000'); ctx.fillRect(0, 0, 20, 20); drawnAfter = true; } });"
                  "var sibling = make('View', { width: 10, height: 10 });"
                  "var parent = make('View', { width: 40, height: 40 }, [canvas, sibling]);"
                  "var top = make('View', { width: 60, height: 60 }, [parent]);"
                  "var kept = make('View', { width: 10, height: 10, 'background-color': 'ff0000ff' });"
                  "N.addChild(root, top); N.addChild(root, kept);");

        // SafePointers become null when their component is deleted, which shows when the removed
        // views are destroyed.
        std::vector<juce::Component::SafePointer<View>> removed;

        for (const auto* name : c.removed)
            removed.emplace_back (viewOf (name));

        klvtest::render (*root);
        EXPECT_EQ (eval ("drawnAfter"), juce::var (true)) << "the callback went on drawing";

        for (size_t i = 0; i < removed.size(); ++i)
        {
            EXPECT_EQ (viewOf (c.removed[i]), nullptr) << c.removed[i] << " left the registry at once";
            EXPECT_NE (removed[i].getComponent(), nullptr) << c.removed[i] << " outlived the paint";
        }

        // Pumps messages until every removed view has been deleted, which only happens after the
        // paint has returned.
        EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return std::all_of (removed.begin(), removed.end(), [] (auto& v) { return v == nullptr; }); }))
            << "destroyed once the paint's message is done";

        const auto image = klvtest::render (*root);
        const auto keptCentre = viewOf ("kept")->getBounds().getCentre();
        // The pixel at kept's centre has kept's background colour.
        EXPECT_EQ (image.getPixelAt (keptCentre.x, keptCentre.y), juce::Colour (0xff0000ff)) << "the rest of the tree paints on";
    }
}

//==============================================================================
const auto depthCap = juce::String (trellis::ViewRegistry::maxTreeDepth);
// The exact text the bridge gives when an addition would make a tree deeper than the cap.
const auto depthRefusal = "A view tree can't be more than " + depthCap + " levels deep.";

TEST_F (Root, treesGrowToTheDepthCapAndNoFurther)
{
    evaluate ("var full = chain(" + depthCap + ");");

    // A chain exactly as deep as the cap can be attached in one step.
    EXPECT_EQ (errorOf ("N.addChild(root, full.top)"), "no error") << "a chain as deep as the cap, attached whole";
    EXPECT_EQ (errorOf ("N.addChild(full.bottom, make('View'))"), depthRefusal) << "one level more below it";
    EXPECT_EQ (errorOf ("detached = chain(" + depthCap + " + 1)"), "no error") << "a detached top takes the root's place";
    // Attaching the deeper detached chain, or growing it further, is refused.
    EXPECT_EQ (errorOf ("N.addChild(root, detached.top)"), depthRefusal);
    EXPECT_EQ (errorOf ("N.addChild(detached.bottom, make('View'))"), depthRefusal);

    EXPECT_GT (viewOf ("full.bottom")->getWidth(), 0) << "laid out to the bottom";
    // The full-depth chain can still be removed without error.
    EXPECT_EQ (errorOf ("N.removeChild(root, full.top)"), "no error");
}

TEST_F (Root, aTreeAtTheDepthCapLaysOutAndPaintsOnAOneMegabyteStack)
{
    evaluate ("var full = chain(" + depthCap + "); N.addChild(root, full.top);");

    struct Worker : juce::Thread
    {
        // Runs one job on a thread whose stack size the test chooses.
        Worker (size_t stackSize, std::function<void()> work) : juce::Thread ("deep tree", stackSize), job (std::move (work)) {}
        void run() override { job(); }
        std::function<void()> job;
    };

   #if defined (__SANITIZE_ADDRESS__)
    constexpr size_t stackSize = 4 << 20; // the sanitizer's frames are several times larger
   #else
    constexpr size_t stackSize = 1 << 20;
   #endif

    // The message thread only waits meanwhile: one thread at a time touches the tree.
    Worker worker (stackSize, [this] { root->setSize (200, 120); klvtest::render (*root); });
    // Waits up to 60 seconds for layout and paint to finish on the worker's small stack.
    worker.startThread();
    ASSERT_TRUE (worker.waitForThreadToExit (60000));
    // The bottom view fills the new height of 120.
    EXPECT_EQ (viewOf ("full.bottom")->getHeight(), 120) << "laid out anew, to the bottom, at the new size";
}

//==============================================================================
TEST_F (Root, hostileCallsAreScriptErrorsAndLeaveTheRootUsable)
{
    // deep sits two levels short of the cap below child, so adding one more view below its bottom
    // is refused. removed was attached and then removed, so its id no longer resolves.
    evaluate ("var box = make('View'), child = make('View'), loose = make('View'), removed = make('View');"
              "var raw = N.createTextViewInstance('raw'), label = make('Text'), deep = chain(" + depthCap + " - 2);"
              "N.addChild(box, child); N.addChild(child, deep.top); N.addChild(root, box);"
              "N.addChild(root, removed); N.removeChild(root, removed);");
    // A snapshot compared after each refused call, showing that nothing in the tree changed.
    const auto tree = describe (*root);

    // Each call must fail with a message containing the given text. The cases cover argument
    // counts and types, ids that are not numbers or are out of range (String(box), 1e12, NaN),
    // unknown types and ids, invalid parent and child pairs, out-of-range indexes, cycles and the
    // depth cap.
    const struct { const char* call; const char* error; } cases[] = {
        { "N.createViewInstance()", "expects at least 1 arguments" },
        { "N.createViewInstance(7)", "expects a string as argument 1" },
        { "N.createViewInstance('Nope')", "No view type named \"Nope\"" },
        { "N.createTextViewInstance({})", "expects a string as argument 1" },
        { "N.setViewProperty(box)", "expects at least 2 arguments" },
        { "N.setViewProperty(box, 'width')", "expects at least 3 arguments" },
        { "N.setViewProperty(String(box), 'width', 1)", "expects a number as argument 1" },
        { "N.setViewProperty(1e12, 'width', 1)", "expects a number as argument 1" },
        { "N.setViewProperty(NaN, 'width', 1)", "expects a number as argument 1" },
        { "N.setViewProperty(box, '', 1)", "expects a non-empty name as argument 2" },
        { "N.setViewProperty(removed, 'width', 1)", "No view with id" },
        { "N.setViewProperty(12345, 'width', 1)", "No view with id" },
        { "N.setViewProperty(raw, 'color', 'ff000000')", "raw text view takes no properties" },
        { "N.setRawTextValue(removed, 'x')", "No view with id" },
        { "N.setRawTextValue(raw)", "expects at least 2 arguments" },
        { "N.addChild(root, raw)", "Raw text can only be added to a text view." },
        { "N.addChild(label, loose)", "A text view takes only raw text children." },
        { "N.addChild(raw, loose)", "A raw text view takes no children." },
        { "N.addChild(root, loose, 3)", "Child index 3 is out of range." },
        { "N.addChild(root, loose, -2)", "Child index -2 is out of range." },
        { "N.addChild(root, box, 1)", "Child index 1 is out of range." },
        { "N.addChild(root, loose, 'first')", "expects a number as argument 3" },
        { "N.addChild(root, removed)", "No view with id" },
        { "N.addChild(box, root)", "The root view can't be added as a child." },
        { "N.addChild(child, box)", "A view can't be added below itself." },
        { "N.addChild(deep.bottom, loose)", depthRefusal.toRawUTF8() },
        { "N.addChild(box, box)", "A view can't be added below itself." },
        { "N.removeChild(root, loose)", "is not a child of view" },
        { "N.removeChild(root, child)", "is not a child of view" },
        { "N.removeChild(box, root)", "is not a child of view" },
        { "N.removeChild(root, removed)", "No view with id" },
        { "N.removeChild(root)", "expects at least 2 arguments" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.call);
        EXPECT_THAT (errorOf (c.call).toStdString(), HasSubstr (c.error));
        EXPECT_EQ (describe (*root), tree);
    }

    // After the engine is reset, the same script handles still drive the bridge: loose, raw and
    // label are attached and box is removed.
    root->engine.reset();
    eval ("N.addChild(root, loose); N.addChild(label, raw); N.addChild(root, label); N.removeChild(root, box)");
    EXPECT_EQ (describe (*root), "View[View, Text['raw']]") << "the bridge works after the errors and a reset";
}

//==============================================================================
using BundledApplication = klvtest::BundledRoot;

TEST_F (BundledApplication, runsInTheRealEngineWithTheRealBridge)
{
    EXPECT_EQ (describe (*root), "View[View(outer)[Text(status)['ready'], View(button)[Text['presses 0 at ']], View(footer), Text(version)['version unknown']]]")
        << "its timer ran in the drain after evaluation";

    // Dispatching the event inserts the advanced view before footer.
    root->dispatchEvent ("CONFIG_STATE_CHANGE", "isAdvanced", true);
    EXPECT_EQ (describe (*root), "View[View(outer)[Text(status)['ready'], View(button)[Text['presses 0 at ']], "
                                 "View(advanced)[Text['advanced']], View(footer), Text(version)['version unknown']]]");

    // Flexbox with web defaults: rows that stretch their children to the full height.
    auto& outer = viewByRef ("outer");
    EXPECT_EQ (outer.getBounds().withWidth (0), juce::Rectangle<int> (0, 0, 0, 200));
    auto right = 0.0f;

    for (auto* child : outer.getChildren())
    {
        const auto box = dynamic_cast<View&> (*child).getCachedFloatBounds();
        // Yoga rounds measured text up to whole pixels, so a sibling may start one pixel early.
        EXPECT_NEAR (box.getX(), right, 1.0f) << "in child order";
        EXPECT_EQ (box.getY(), 0.0f);
        EXPECT_EQ (box.getHeight(), 200.0f);
        right = box.getRight();
    }

    EXPECT_NEAR (outer.getCachedFloatBounds().getWidth(), right, 1.0f);

    EXPECT_GT (viewByRef ("status").getWidth(), 0) << "the text was measured";

    auto& button = viewByRef ("button");
    // Only the second press changes the label, which records local 10,7 and its screen position.
    button.mouseDown (klvtest::mouseEventAt (button, { 60.0f, 5.0f }));
    button.mouseDown (klvtest::mouseEventAt (button, { 10.0f, 7.0f }));
    const auto screenY = button.getScreenY() + 7;
    EXPECT_EQ (describe (button), "View(button)[Text['presses 1 at 10,7 10," + juce::String (screenY) + "']]")
        << "the first press stopped at the button, the second reached the outer view";

    // Turning the flag off removes the advanced view again.
    root->dispatchEvent ("CONFIG_STATE_CHANGE", "isAdvanced", false);
    EXPECT_EQ (findByRef (*root, "advanced"), nullptr);

    // Destroys the root inside the test body, before the test ends.
    root.reset();
}

TEST (BundledApplicationStart, listenersThatEffectsRegisterHearTheFirstEvents)
{
    ReactApplicationRoot root;
    root.setSize (300, 200);
    // Dispatches the version right after the bundle runs, with no fixture involved. The version
    // text shows that the listener registered by the effect already heard it.
    root.afterBundleEvaluated = [&root] (const juce::File&) { root.dispatchEvent ("SET_VERSION", "1.2.1"); };
    root.evaluate (juce::File (KLV_TEST_APP_BUNDLE));

    auto* version = findByRef (root, "version");
    ASSERT_NE (version, nullptr);
    EXPECT_EQ (describe (*version), "Text(version)['version 1.2.1']");
}

TEST_F (BundledApplication, timerErrorsReachTheOwnerAndEventErrorsTheCaller)
{
    juce::StringArray reported;
    root->onScriptError = [&] (const juce::String& message) { reported.add (message); };

    // Schedules a throwing timer from script through eval.
    root->engine.invoke ("eval", { "setTimeout(function () { throw new Error('timer failed'); }, 0)" });
    // Dispatching drains pending timers, so the timer's error goes to onScriptError while the
    // dispatch itself succeeds.
    root->dispatchEvent ("SET_VERSION", "1.2.1");
    ASSERT_EQ (reported.size(), 1) << "the event's drain ran the timer";
    EXPECT_THAT (reported[0].toStdString(), HasSubstr ("Error: timer failed"));

    // A failing dispatch throws to the caller and adds no report to the owner.
    EXPECT_THROW (root->dispatchEvent ("error", "no listener"), EcmascriptEngine::Error);
    EXPECT_EQ (reported.size(), 1);
}

} // namespace
