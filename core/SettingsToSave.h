#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessaline
{

/** The editor settings that the next save writes, on any thread. The settings tree changes
    on the message thread only (the editor's switches, a restore's settings), while hosts save
    and restore on threads of their own: a restore's settings are written from the moment it
    is asked for, although the tree takes them later. */
class SettingsToSave : private juce::ValueTree::Listener
{
public:
    explicit SettingsToSave (juce::ValueTree& settingsTree);
    ~SettingsToSave() override;

    /** Any thread: settings that the tree is about to take. */
    void expect (const juce::ValueTree& settings);

    /** Any thread: a copy of its own. */
    juce::ValueTree get() const;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { expect (tree); }
    void valueTreeRedirected (juce::ValueTree&) override                                { expect (tree); }

    juce::ValueTree& tree;
    juce::CriticalSection lock;
    juce::ValueTree copy;

    JUCE_DECLARE_NON_COPYABLE (SettingsToSave)
};

} // namespace tessaline
