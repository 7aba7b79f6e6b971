/*
 * Turns a script style property into Yoga style calls through a table built once at static
 * initialisation and keyed by property name. Each row is a setter closure made by one of three
 * factories: keyword rows look the value up in a KeywordMap, number rows accept only numeric
 * values, and length rows take points, "auto" or percentages. Rows for margin, padding and
 * position are generated once per edge keyword. applyStyleProperty only finds a row and runs it,
 * so the style goes straight into the node passed in.
 */
#include "trellis/StyleProperties.h"

#include "trellis/ValueForms.h"

#include <functional>
#include <map>

namespace trellis
{
namespace
{

/** Script keyword to Yoga value; a keyword it does not hold gives the first entry's value. */
template <typename Enum>
class KeywordMap
{
public:
    // The fallback is the first entry as written in the braces, not the map's smallest key:
    // YGAlignAuto for alignKeywords, YGEdgeLeft for edgeKeywords. begin() is dereferenced, so each
    // map needs at least one entry.
    KeywordMap (std::initializer_list<std::pair<const juce::String, Enum>> entries)
        : fallback (entries.begin()->second), values (entries)
    {
    }

    Enum lookup (const juce::var& value) const
    {
        // The value is compared by its text form, so a number or an unknown word such as "middle"
        // yields the fallback.
        return find (value.toString()).value_or (fallback);
    }

    std::optional<Enum> find (const juce::String& keyword) const
    {
        if (const auto it = values.find (keyword); it != values.end())
            return it->second;

        return std::nullopt;
    }

    const std::map<juce::String, Enum>& all() const noexcept { return values; }

private:
    Enum fallback;
    std::map<juce::String, Enum> values;
};

// Built at load time, before the style table below, which reads them.
const KeywordMap<YGAlign> alignKeywords {
    { "auto", YGAlignAuto }, { "flex-start", YGAlignFlexStart }, { "center", YGAlignCenter },
    { "flex-end", YGAlignFlexEnd }, { "stretch", YGAlignStretch }, { "baseline", YGAlignBaseline },
    { "space-between", YGAlignSpaceBetween }, { "space-around", YGAlignSpaceAround }
};

const KeywordMap<YGDirection> directionKeywords {
    { "inherit", YGDirectionInherit }, { "ltr", YGDirectionLTR }, { "rtl", YGDirectionRTL }
};

const KeywordMap<YGEdge> edgeKeywords {
    { "left", YGEdgeLeft }, { "top", YGEdgeTop }, { "right", YGEdgeRight }, { "bottom", YGEdgeBottom },
    { "start", YGEdgeStart }, { "end", YGEdgeEnd }, { "horizontal", YGEdgeHorizontal },
    { "vertical", YGEdgeVertical }, { "all", YGEdgeAll }
};

const KeywordMap<YGFlexDirection> flexDirectionKeywords {
    { "column", YGFlexDirectionColumn }, { "column-reverse", YGFlexDirectionColumnReverse },
    { "row", YGFlexDirectionRow }, { "row-reverse", YGFlexDirectionRowReverse }
};

const KeywordMap<YGWrap> wrapKeywords {
    { "no-wrap", YGWrapNoWrap }, { "wrap", YGWrapWrap }, { "wrap-reverse", YGWrapWrapReverse }
};

const KeywordMap<YGJustify> justifyKeywords {
    { "flex-start", YGJustifyFlexStart }, { "center", YGJustifyCenter }, { "flex-end", YGJustifyFlexEnd },
    { "space-between", YGJustifySpaceBetween }, { "space-around", YGJustifySpaceAround }
};

const KeywordMap<YGOverflow> overflowKeywords {
    { "visible", YGOverflowVisible }, { "hidden", YGOverflowHidden }, { "scroll", YGOverflowScroll }
};

const KeywordMap<YGPositionType> positionTypeKeywords {
    { "relative", YGPositionTypeRelative }, { "absolute", YGPositionTypeAbsolute }
};

using StyleSetter = std::function<void (YGNodeRef, const juce::var&)>;
using FloatSetter = std::function<void (YGNodeRef, float)>;

bool isAuto (const juce::var& value)
{
    return value.isString() && value.toString() == "auto";
}

bool isPercentage (const juce::var& value)
{
    return value.isString() && value.toString().trim().containsChar ('%');
}

template <typename Enum>
StyleSetter keywordSetter (void (*set) (YGNodeRef, Enum), const KeywordMap<Enum>& keywords)
{
    // The closure keeps a reference to the keyword map; every map passed here is a namespace-scope
    // constant of this file that lives as long as the style table.
    return [set, &keywords] (YGNodeRef node, const juce::var& value) { set (node, keywords.lookup (value)); };
}

StyleSetter numberSetter (void (*set) (YGNodeRef, float))
{
    return [set] (YGNodeRef node, const juce::var& value)
    {
        // A numeric string such as "2" is not a number here, so the row leaves the setting as it
        // was.
        if (isNumber (value))
            set (node, static_cast<float> (value));
    };
}

/** Number in points, "auto" where the setting takes it, percentage, anything else undefined. */
StyleSetter lengthSetter (FloatSetter points, FloatSetter percent, std::function<void (YGNodeRef)> automatic = {})
{
    // Checks run in order: numbers first, then "auto" only for rows given an automatic setter,
    // then any string holding '%'. "50%" calls percent with 50; "auto" on min-width reaches the
    // last branch and makes the setting YGUndefined, as does a bool or an unknown word.
    return [points, percent, automatic] (YGNodeRef node, const juce::var& value)
    {
        if (isNumber (value))
            points (node, static_cast<float> (value));
        else if (automatic && isAuto (value))
            automatic (node);
        else if (isPercentage (value))
            percent (node, numberInText (value.toString()));
        else
            points (node, YGUndefined);
    };
}

FloatSetter atEdge (void (*set) (YGNodeRef, YGEdge, float), YGEdge edge)
{
    return [set, edge] (YGNodeRef node, float v) { set (node, edge, v); };
}

// For each of the nine edge keywords it adds "margin-<edge>", "padding-<edge>" and the bare
// keyword for position, so "left" sets the left position and "margin-top" the top margin. Only
// margins get an "auto" form; padding and position take points or percentages.
void addEdgeRows (std::map<juce::String, StyleSetter>& table)
{
    for (const auto& [keyword, edge] : edgeKeywords.all())
    {
        const auto margin = lengthSetter (atEdge (YGNodeStyleSetMargin, edge),
                                          atEdge (YGNodeStyleSetMarginPercent, edge),
                                          [e = edge] (YGNodeRef node) { YGNodeStyleSetMarginAuto (node, e); });
        const auto padding = lengthSetter (atEdge (YGNodeStyleSetPadding, edge),
                                           atEdge (YGNodeStyleSetPaddingPercent, edge));

        table["margin-" + keyword] = margin;
        table["padding-" + keyword] = padding;
        table[keyword] = lengthSetter (atEdge (YGNodeStyleSetPosition, edge),
                                       atEdge (YGNodeStyleSetPositionPercent, edge));

        // The YGEdgeAll rows are registered again under the shorthand names, so "margin" and
        // "margin-all" share one closure.
        if (edge == YGEdgeAll)
        {
            table["margin"] = margin;
            table["padding"] = padding;
        }
    }
}

std::map<juce::String, StyleSetter> makeStyleTable()
{
    std::map<juce::String, StyleSetter> table {
        { "direction", keywordSetter (YGNodeStyleSetDirection, directionKeywords) },
        { "flex-direction", keywordSetter (YGNodeStyleSetFlexDirection, flexDirectionKeywords) },
        { "justify-content", keywordSetter (YGNodeStyleSetJustifyContent, justifyKeywords) },
        { "align-items", keywordSetter (YGNodeStyleSetAlignItems, alignKeywords) },
        { "align-content", keywordSetter (YGNodeStyleSetAlignContent, alignKeywords) },
        { "align-self", keywordSetter (YGNodeStyleSetAlignSelf, alignKeywords) },
        { "position", keywordSetter (YGNodeStyleSetPositionType, positionTypeKeywords) },
        { "flex-wrap", keywordSetter (YGNodeStyleSetFlexWrap, wrapKeywords) },
        { "overflow", keywordSetter (YGNodeStyleSetOverflow, overflowKeywords) },
        { "flex", numberSetter (YGNodeStyleSetFlex) },
        { "flex-grow", numberSetter (YGNodeStyleSetFlexGrow) },
        { "flex-shrink", numberSetter (YGNodeStyleSetFlexShrink) },
        { "aspect-ratio", numberSetter (YGNodeStyleSetAspectRatio) },
        { "flex-basis", lengthSetter (YGNodeStyleSetFlexBasis, YGNodeStyleSetFlexBasisPercent, YGNodeStyleSetFlexBasisAuto) },
        { "width", lengthSetter (YGNodeStyleSetWidth, YGNodeStyleSetWidthPercent, YGNodeStyleSetWidthAuto) },
        { "height", lengthSetter (YGNodeStyleSetHeight, YGNodeStyleSetHeightPercent, YGNodeStyleSetHeightAuto) },
        { "min-width", lengthSetter (YGNodeStyleSetMinWidth, YGNodeStyleSetMinWidthPercent) },
        { "min-height", lengthSetter (YGNodeStyleSetMinHeight, YGNodeStyleSetMinHeightPercent) },
        { "max-width", lengthSetter (YGNodeStyleSetMaxWidth, YGNodeStyleSetMaxWidthPercent) },
        { "max-height", lengthSetter (YGNodeStyleSetMaxHeight, YGNodeStyleSetMaxHeightPercent) },
    };

    addEdgeRows (table);
    return table;
}

// Built after the keyword maps, which are defined earlier in this file, and only read afterwards.
const std::map<juce::String, StyleSetter> styleTable = makeStyleTable();

} // namespace

bool applyStyleProperty (YGNodeRef node, const juce::Identifier& name, const juce::var& value)
{
    // Names must match a row exactly, case included.
    const auto row = styleTable.find (name.toString());

    if (row == styleTable.end())
        return false;

    // Returns true once a row exists, even when the value was ignored: "flex-grow" set to "abc"
    // leaves the node alone but counts as handled.
    row->second (node, value);
    return true;
}

} // namespace trellis
