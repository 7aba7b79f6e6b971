#pragma once

#include "trellis/ViewRegistry.h"

#include <functional>

namespace artwork
{

/** A native view type of the editor stood in by a plain view that knows its type name:
    the editor's script application can then be laid out without the editor. */
class StandInView : public trellis::View
{
public:
    explicit StandInView (const juce::String& typeNameToUse) : typeName (typeNameToUse) {}

    const juce::String typeName;
};

/** The 29 type names the editor registers for its native views. */
const juce::StringArray& nativeViewTypes();

/** The four global natives the application requires, in the order it checks them. */
const juce::StringArray& parameterNatives();

/** Registers a stand-in for every native view type; `viewMade` hears of each one made. */
void registerStandInViews (trellis::ViewRegistry& registry, std::function<void()> viewMade = {});

} // namespace artwork
