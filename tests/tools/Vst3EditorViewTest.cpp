// The editor's size through the bare VST3 view interfaces, as a host not built on the
// framework sizes its plug-in window: from what getSize reports and what checkSizeConstraint
// allows. Such a host asks as soon as the view is attached, and again after a restore.

#include "support/host/BareVst3View.h"
#include "support/host/HostedState.h"
#include "support/host/SharedPrivateDisplay.h"

#include <gtest/gtest.h>

using namespace klvtest;

namespace juce
{
    // Sizes in the failures as "1407, 853".
    static void PrintTo (const Point<int>& size, std::ostream* os)   { *os << size.toString(); }
}

namespace
{
    constexpr int width = 2, blockSize = 512;

    struct Layout
    {
        const char* name;
        bool advanced;
        juce::Point<int> size;
        juce::Point<int> otherProportions;      // its width at the other layout's proportions
    };

    const Layout basic { "basic", false, { 1030, 658 }, { 1030, 624 } };
    const Layout advanced { "advanced", true, { 1407, 853 }, { 1407, 899 } };

    juce::MemoryBlock stateIn (Vst3Instance& instance, const Layout& layout)
    {
        const auto saved = HostedState::ofComponentState (instance.getState());
        return saved.componentStateWith (withSettings (saved.block, layout.advanced, false));
    }

    bool holdsLayout (Vst3Instance& instance, const Layout& layout)
    {
        const auto saved = HostedState::ofComponentState (instance.getState());
        return savedSetting (saved.block, "isAdvanced") == (layout.advanced ? "1" : "0");
    }

    /** What a host that sizes its window from the view sees of a layout. */
    void expectSizedFor (Vst3EditorView& view, const Layout& layout)
    {
        EXPECT_EQ (view.getSize(), layout.size) << layout.name;
        EXPECT_EQ (view.checkSizeConstraint (layout.size), layout.size) << layout.name << ": its own size is allowed";
        EXPECT_EQ (view.checkSizeConstraint (layout.otherProportions), layout.size) << layout.name << ": its proportions";
        EXPECT_EQ (view.checkSizeConstraint (layout.size / 2), layout.size) << layout.name << ": never below its design size";
    }
}

TEST (Vst3EditorView, opensWithTheSizeLimitsAndProportionsOfTheLayoutRestoredBefore)
{
    useThePrivateDisplay();

    for (const auto* layout : { &advanced, &basic })
    {
        Vst3Instance instance (width, width, blockSize);
        Vst3Controller controller (instance);
        ASSERT_TRUE (instance.ready);

        // The restore is posted to the plug-in's message thread, its own until a view is attached.
        ASSERT_TRUE (instance.setState (stateIn (instance, *layout)));
        ASSERT_TRUE (stepUntil ([&] { return holdsLayout (instance, *layout); }, [] { juce::Thread::sleep (5); })) << layout->name;

        Vst3EditorView view (controller);
        ASSERT_TRUE (view.isOpen());
        EXPECT_EQ (view.getOpeningSize(), layout->size) << layout->name;
        expectSizedFor (view, *layout);
    }
}

TEST (Vst3EditorView, aRestoreWhileOpenBringsTheSizeLimitsAndProportionsOfItsLayout)
{
    useThePrivateDisplay();
    Vst3Instance instance (width, width, blockSize);
    Vst3Controller controller (instance);
    ASSERT_TRUE (instance.ready);

    Vst3EditorView view (controller);
    ASSERT_TRUE (view.isOpen());
    expectSizedFor (view, basic);

    for (const auto* layout : { &advanced, &basic, &advanced })
    {
        ASSERT_TRUE (instance.setState (stateIn (instance, *layout)));
        ASSERT_TRUE (view.runUntil ([&] { return view.getSize() == layout->size; })) << layout->name << ", " << view.getSize().toString();
        expectSizedFor (view, *layout);
    }
}

TEST (Vst3EditorView, atEachHostScaleBothLayoutsHaveTheirSizeTimesTheScaleAndKeepIt)
{
    useThePrivateDisplay();

    // On a display of 1920 x 1080: where a layout times the scale does not fit, the largest
    // size of its proportions that fits, at most 15 rows less than the display, times the scale.
    const struct { float scale; juce::Point<int> basic, advanced; } scales[] {
        { 1.0f,  { 1030, 658 },  { 1407, 853 } },
        { 1.25f, { 1288, 823 },  { 1750, 1062 } },      // 1400 x 849 in 1536 x 864
        { 1.5f,  { 1545, 987 },  { 1745, 1058 } },      // 1163 x 705 in 1280 x 720
        { 2.0f,  { 1644, 1050 }, { 1732, 1050 } },      // 822 x 525 and 866 x 525 in 960 x 540
    };

    for (const auto& s : scales)
    {
        Vst3Instance instance (width, width, blockSize);
        Vst3Controller controller (instance);
        ASSERT_TRUE (instance.ready);

        Vst3EditorView view (controller);
        ASSERT_TRUE (view.isOpen());
        ASSERT_TRUE (view.setContentScaleFactor (s.scale));

        for (const auto& [layout, size] : { std::pair (&basic, s.basic), std::pair (&advanced, s.advanced), std::pair (&basic, s.basic) })
        {
            ASSERT_TRUE (instance.setState (stateIn (instance, *layout)));
            EXPECT_TRUE (view.runUntil ([&] { return view.getSize() == size; }))
                << layout->name << " at " << s.scale << ": " << view.getSize().toString();

            // A host that checks the size the view asked for gets it back unchanged.
            EXPECT_EQ (view.checkSizeConstraint (view.getSize()), size) << layout->name << " at " << s.scale;
        }
    }
}
