#pragma once

#include <juce_core/juce_core.h>

namespace tessaline
{

class ApvtsManager;

/** A change gesture open on some parameters: begun when made, and ended exactly once, by
    end() or when it goes. A view that keeps its open gesture in one of these ends it
    whatever destroys the view mid-press (the editor closed, the layout switched under the
    mouse). It holds only the manager, never the view that opened it. */
class ChangeGesture
{
public:
    ChangeGesture() = default;
    /** A gesture for a scope: begun now, ended when it goes. */
    ChangeGesture (ApvtsManager& manager, juce::StringArray parameterIds);
    ~ChangeGesture();

    /** Ends the open gesture, if any, before the new one begins: a host sees no parameter
        in two gestures at once. */
    void begin (ApvtsManager& manager, juce::StringArray parameterIds);
    void end();
    /** Brings parameters into the open gesture, if one is open, where it does not hold them
        yet: an edit under way that comes to write more (a link switched on meanwhile). */
    void include (const juce::StringArray& parameterIds);
    bool isOpen() const noexcept  { return manager != nullptr; }

private:
    ApvtsManager* manager = nullptr;
    juce::StringArray ids;

    JUCE_DECLARE_NON_COPYABLE (ChangeGesture)
};

} // namespace tessaline
