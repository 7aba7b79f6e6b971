/*
 * Checks trellis::applyStyleProperty, which maps a CSS-like property name and a juce::var value
 * onto a Yoga node's style. Each table-driven test makes a fresh node with klvtest::makeYogaNode,
 * first puts a known value in place, then applies the case and reads the field back with the
 * matching Yoga getter. A setter that leaves the field alone, or writes the wrong field, therefore
 * shows up. Keyword, length and number-only properties are covered separately, along with edge
 * independence and the false return for names that are not styles.
 */
#include "YogaNode.h"
#include "trellis/StyleProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using trellis::applyStyleProperty;

// Wraps a brace list as a var holding an array, so table rows can pass array values.
juce::var array (std::initializer_list<juce::var> items)
{
    return juce::Array<juce::var> (items);
}

// A var holding a fresh, empty DynamicObject, used as a value that is neither a number, a string
// nor an array.
juce::var object()
{
    return new juce::DynamicObject();
}

struct KeywordCase
{
    const char* property;
    juce::var value;
    // Reads the field back cast to int, so one table can mix different Yoga enum types.
    std::function<int (YGNodeRef)> get;
    int expected;
};

TEST (StyleProperties, KeywordsSetTheYogaEnumerations)
{
    // Rows such as "space-evenly", "middle", "fixed" and the number 1.0 are not accepted values,
    // and each expects a fallback (flex-start, auto, relative, visible). The position and overflow
    // rows start from absolute and hidden, so they show that a bad value resets the field instead
    // of leaving it as it was.
    const KeywordCase cases[] = {
        { "direction", "rtl", [] (YGNodeRef n) { return (int) YGNodeStyleGetDirection (n); }, YGDirectionRTL },
        { "direction", "ltr", [] (YGNodeRef n) { return (int) YGNodeStyleGetDirection (n); }, YGDirectionLTR },
        { "flex-direction", "row-reverse", [] (YGNodeRef n) { return (int) YGNodeStyleGetFlexDirection (n); }, YGFlexDirectionRowReverse },
        { "flex-direction", "column", [] (YGNodeRef n) { return (int) YGNodeStyleGetFlexDirection (n); }, YGFlexDirectionColumn },
        { "justify-content", "space-around", [] (YGNodeRef n) { return (int) YGNodeStyleGetJustifyContent (n); }, YGJustifySpaceAround },
        { "justify-content", "space-evenly", [] (YGNodeRef n) { return (int) YGNodeStyleGetJustifyContent (n); }, YGJustifyFlexStart },
        { "align-items", "baseline", [] (YGNodeRef n) { return (int) YGNodeStyleGetAlignItems (n); }, YGAlignBaseline },
        { "align-items", "middle", [] (YGNodeRef n) { return (int) YGNodeStyleGetAlignItems (n); }, YGAlignAuto },
        { "align-content", "space-between", [] (YGNodeRef n) { return (int) YGNodeStyleGetAlignContent (n); }, YGAlignSpaceBetween },
        { "align-self", "flex-end", [] (YGNodeRef n) { return (int) YGNodeStyleGetAlignSelf (n); }, YGAlignFlexEnd },
        { "position", "absolute", [] (YGNodeRef n) { return (int) YGNodeStyleGetPositionType (n); }, YGPositionTypeAbsolute },
        { "position", "fixed", [] (YGNodeRef n) { return (int) YGNodeStyleGetPositionType (n); }, YGPositionTypeRelative },
        { "flex-wrap", "wrap-reverse", [] (YGNodeRef n) { return (int) YGNodeStyleGetFlexWrap (n); }, YGWrapWrapReverse },
        { "overflow", "scroll", [] (YGNodeRef n) { return (int) YGNodeStyleGetOverflow (n); }, YGOverflowScroll },
        { "overflow", 1.0, [] (YGNodeRef n) { return (int) YGNodeStyleGetOverflow (n); }, YGOverflowVisible },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.property) + " " + c.value.toString());
        const auto node = klvtest::makeYogaNode();
        // Start from a value that no case expects, so a setter that does nothing fails.
        applyStyleProperty (node.get(), c.property, "center");
        // Position, overflow and direction are given starting values directly; the three calls run
        // for every case but only matter for the property under test.
        YGNodeStyleSetPositionType (node.get(), YGPositionTypeAbsolute);
        YGNodeStyleSetOverflow (node.get(), YGOverflowHidden);
        YGNodeStyleSetDirection (node.get(), YGDirectionInherit);

        // The call returns true for any recognised name, even when the value is not an accepted
        // keyword.
        EXPECT_TRUE (applyStyleProperty (node.get(), c.property, c.value));
        EXPECT_EQ (c.get (node.get()), c.expected);
    }
}

struct LengthCase
{
    const char* property;
    juce::var value;
    std::function<YGValue (YGNodeRef)> get;
    YGValue expected;
};

// Shared getters for rows that read the same field more than once.
const auto width = [] (YGNodeRef n) { return YGNodeStyleGetWidth (n); };
const auto minWidth = [] (YGNodeRef n) { return YGNodeStyleGetMinWidth (n); };
const auto maxHeight = [] (YGNodeRef n) { return YGNodeStyleGetMaxHeight (n); };
const auto flexBasis = [] (YGNodeRef n) { return YGNodeStyleGetFlexBasis (n); };

// Margin, padding and position take the edge to read, since Yoga stores these values per edge.
std::function<YGValue (YGNodeRef)> margin (YGEdge edge)   { return [edge] (YGNodeRef n) { return YGNodeStyleGetMargin (n, edge); }; }
std::function<YGValue (YGNodeRef)> padding (YGEdge edge)  { return [edge] (YGNodeRef n) { return YGNodeStyleGetPadding (n, edge); }; }
std::function<YGValue (YGNodeRef)> position (YGEdge edge) { return [edge] (YGNodeRef n) { return YGNodeStyleGetPosition (n, edge); }; }

constexpr YGValue points (float v)  { return { v, YGUnitPoint }; }
constexpr YGValue percent (float v) { return { v, YGUnitPercent }; }
// Auto and undefined carry no number; YGUndefined is NaN, which is why the loop checks these
// values with isnan.
constexpr YGValue automatic { YGUndefined, YGUnitAuto };
constexpr YGValue undefined { YGUndefined, YGUnitUndefined };

TEST (StyleProperties, LengthsTakePointsPercentagesAutoOrBecomeUndefined)
{
    // Numbers become points, and strings ending in % become percentages, with spaces allowed
    // around the number and the sign (" 25 % " gives 25%). A plain numeric string such as "50", an
    // "auto" with extra spaces, a bool or an object all give undefined. "auto" holds where these
    // rows accept it (width, flex-basis, margins); for min-width, padding and the position edges
    // it becomes undefined.
    const LengthCase cases[] = {
        { "width", 50.0, width, points (50.0f) },
        { "width", 50, width, points (50.0f) },
        { "width", "50", width, undefined },
        { "width", " 25 % ", width, percent (25.0f) },
        { "width", "48.6%", width, percent (48.6f) },
        { "width", "auto", width, automatic },
        { "width", " auto", width, undefined },
        { "width", true, width, undefined },
        { "width", object(), width, undefined },
        { "height", "10%", [] (YGNodeRef n) { return YGNodeStyleGetHeight (n); }, percent (10.0f) },
        { "min-width", "auto", minWidth, undefined },
        { "min-width", "30%", minWidth, percent (30.0f) },
        { "min-height", 7.0, [] (YGNodeRef n) { return YGNodeStyleGetMinHeight (n); }, points (7.0f) },
        { "max-width", -3.5, [] (YGNodeRef n) { return YGNodeStyleGetMaxWidth (n); }, points (-3.5f) },
        { "max-height", "12%", maxHeight, percent (12.0f) },
        { "flex-basis", "auto", flexBasis, automatic },
        { "flex-basis", 20.0, flexBasis, points (20.0f) },
        { "flex-basis", "5%", flexBasis, percent (5.0f) },
        { "margin", 10.0, margin (YGEdgeAll), points (10.0f) },
        { "margin", "auto", margin (YGEdgeAll), automatic },
        { "margin-all", 4.0, margin (YGEdgeAll), points (4.0f) },
        { "margin-horizontal", "44%", margin (YGEdgeHorizontal), percent (44.0f) },
        { "margin-top", "auto", margin (YGEdgeTop), automatic },
        { "margin-end", "x", margin (YGEdgeEnd), undefined },
        { "padding", "auto", padding (YGEdgeAll), undefined },
        { "padding", 3.0, padding (YGEdgeAll), points (3.0f) },
        { "padding-vertical", "2%", padding (YGEdgeVertical), percent (2.0f) },
        { "padding-start", 6.0, padding (YGEdgeStart), points (6.0f) },
        { "left", 5.0, position (YGEdgeLeft), points (5.0f) },
        { "bottom", "15%", position (YGEdgeBottom), percent (15.0f) },
        { "all", 0.0, position (YGEdgeAll), points (0.0f) },
        { "right", "auto", position (YGEdgeRight), undefined },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.property) + " \"" + c.value.toString() + "\"");
        const auto node = klvtest::makeYogaNode();
        // Presets 99 points, so a row that expects undefined proves the value was cleared rather
        // than never written.
        applyStyleProperty (node.get(), c.property, 99.0);

        EXPECT_TRUE (applyStyleProperty (node.get(), c.property, c.value));
        const auto actual = c.get (node.get());
        EXPECT_EQ (actual.unit, c.expected.unit);

        // NaN never compares equal, so auto and undefined values are checked with isnan instead of
        // EXPECT_FLOAT_EQ.
        if (std::isnan (c.expected.value))
            EXPECT_TRUE (std::isnan (actual.value));
        else
            EXPECT_FLOAT_EQ (actual.value, c.expected.value);
    }
}

TEST (StyleProperties, EdgesStayIndependent)
{
    const auto node = klvtest::makeYogaNode();
    applyStyleProperty (node.get(), "margin-left", 3.0);
    // The "margin" shorthand fills only the all-edge slot: the left edge keeps its 3, and the top
    // edge stays undefined.
    applyStyleProperty (node.get(), "margin", 10.0);

    EXPECT_FLOAT_EQ (YGNodeStyleGetMargin (node.get(), YGEdgeLeft).value, 3.0f);
    EXPECT_FLOAT_EQ (YGNodeStyleGetMargin (node.get(), YGEdgeAll).value, 10.0f);
    EXPECT_EQ (YGNodeStyleGetMargin (node.get(), YGEdgeTop).unit, YGUnitUndefined);
}

struct NumberCase
{
    const char* property;
    std::function<float (YGNodeRef)> get;
};

TEST (StyleProperties, NumberOnlySettingsIgnoreOtherValues)
{
    // Yoga's float getters are passed directly, since they already match the function signature.
    const NumberCase cases[] = {
        { "flex", YGNodeStyleGetFlex },
        { "flex-grow", YGNodeStyleGetFlexGrow },
        { "flex-shrink", YGNodeStyleGetFlexShrink },
        { "aspect-ratio", YGNodeStyleGetAspectRatio },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.property);
        const auto node = klvtest::makeYogaNode();

        EXPECT_TRUE (applyStyleProperty (node.get(), c.property, 1.5));
        EXPECT_FLOAT_EQ (c.get (node.get()), 1.5f);

        // Unlike lengths, these settings keep their value for non-numbers: a numeric string,
        // "auto", a bool or an array is accepted (the call returns true) but leaves 1.5 in place.
        for (const auto& ignored : { juce::var ("1"), juce::var ("auto"), juce::var (true), array ({ 2.0 }) })
        {
            EXPECT_TRUE (applyStyleProperty (node.get(), c.property, ignored));
            EXPECT_FLOAT_EQ (c.get (node.get()), 1.5f);
        }
    }
}

TEST (StyleProperties, OtherNamesAreNoStyle)
{
    const auto node = klvtest::makeYogaNode();

    // Matching is exact and case-sensitive: an unknown edge suffix, a plural, event names and
    // "Width" all return false.
    for (const auto* name : { "background-color", "margin-middle", "margins", "onMeasure", "layoutAnimated", "Width" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (applyStyleProperty (node.get(), name, 12.0));
    }

    // The node still holds Yoga's defaults, which shows none of the rejected names wrote anything.
    EXPECT_EQ (YGNodeStyleGetWidth (node.get()).unit, YGUnitAuto);
    EXPECT_EQ (YGNodeStyleGetMargin (node.get(), YGEdgeAll).unit, YGUnitUndefined);
}

} // namespace
