#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

namespace klvtest
{

/** Shows a component in a window of its own on the test's X display and delivers mouse
    input through that window, the way the framework delivers a user's: to the component
    under the mouse, its mouse listeners and its parents, with the modifier keys held. */
class DesktopInput
{
public:
    explicit DesktopInput (juce::Component& windowContent) : content (&windowContent)
    {
        requireDisplay();
        windowContent.addToDesktop (0);
        windowContent.setVisible (true);
    }

    ~DesktopInput()
    {
        if (content != nullptr)
            content->removeFromDesktop();
        juce::ModifierKeys::currentModifiers = {};
    }

    void press (juce::Point<int> p, juce::ModifierKeys keys = {})    { send (p, keys, true); }
    void drag (juce::Point<int> p, juce::ModifierKeys keys = {})     { send (p, keys, true); }
    void release (juce::Point<int> p, juce::ModifierKeys keys = {})  { send (p, keys, false); }

    void click (juce::Point<int> p, juce::ModifierKeys keys = {})
    {
        press (p, keys);
        release (p, keys);
    }

    void wheel (juce::Point<int> p, float deltaY, juce::ModifierKeys keys = {})
    {
        juce::ModifierKeys::currentModifiers = keys;
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), nextTime(),
                                 { 0.0f, deltaY, false, false, false });
    }

private:
    static void requireDisplay();

    void send (juce::Point<int> p, juce::ModifierKeys keys, bool buttonDown)
    {
        const auto mods = buttonDown ? keys.withFlags (juce::ModifierKeys::leftButtonModifier) : keys;
        juce::ModifierKeys::currentModifiers = mods;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, nextTime());
    }

    juce::ComponentPeer& peer()
    {
        auto* windowPeer = content != nullptr ? content->getPeer() : nullptr;

        if (windowPeer == nullptr)
            throw std::runtime_error ("the window's component is gone");

        return *windowPeer;
    }

    // A second apart, so that no two presses make a double click.
    juce::int64 nextTime()  { return time += 1000; }

    juce::Component::SafePointer<juce::Component> content;
    juce::int64 time = juce::Time::currentTimeMillis();
};

} // namespace klvtest
