#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessaline::ConfigSettings
{

// The editor's appearance and size settings in the processor's configState tree.
inline const juce::Identifier& isAdvanced()  { static const juce::Identifier id { "isAdvanced" }; return id; }
inline const juce::Identifier& isDark()      { static const juce::Identifier id { "isDark" }; return id; }

/** An absent setting reads as off. */
inline bool isOn (const juce::ValueTree& tree, const juce::Identifier& setting)
{
    return (bool) tree.getProperty (setting, false);
}

/** The tree is taken by value: its listeners may delete whoever asked for the toggle. */
inline void toggle (juce::ValueTree tree, const juce::Identifier& setting)
{
    tree.setProperty (setting, ! isOn (tree, setting), nullptr);
}

} // namespace tessaline::ConfigSettings
