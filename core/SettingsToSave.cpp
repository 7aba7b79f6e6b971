/*
 * Guards a private copy of the settings tree that any thread may replace or copy under a lock.
 */
#include "core/SettingsToSave.h"

namespace tessaline
{

SettingsToSave::SettingsToSave (juce::ValueTree& settingsTree)
    : tree (settingsTree), copy (settingsTree.createCopy())
{
    tree.addListener (this);
}

SettingsToSave::~SettingsToSave()
{
    tree.removeListener (this);
}

void SettingsToSave::expect (const juce::ValueTree& settings)
{
    // Copied outside the lock, which then covers only the swap.
    auto next = settings.createCopy();
    const juce::ScopedLock sl (lock);
    std::swap (copy, next);
}

juce::ValueTree SettingsToSave::get() const
{
    const juce::ScopedLock sl (lock);
    return copy.createCopy();
}

} // namespace tessaline
