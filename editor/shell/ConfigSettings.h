#pragma once

#include "core/ConfigStateIds.h"

#include <juce_data_structures/juce_data_structures.h>

namespace tessaline::ConfigSettings
{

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
