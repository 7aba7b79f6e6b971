#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace klvtest
{

/** Whether a private display runs a window manager. Without one windows sit where they are
    put and keep the input focus they are given; with one the focus moves as on a desktop. */
enum class WindowManager { none, openbox };

/** A private X server for the life of the object: Xvfb with one screen of 1920 x 1080 (or
    the size given) at 24 bits, by default without a window manager. The server picks a free
    display number itself, so tests and other users of the machine never clash. */
class PrivateDisplay
{
public:
    explicit PrivateDisplay (int screenWidth = 1920, int screenHeight = 1080,
                             WindowManager windowManager = WindowManager::none);
    ~PrivateDisplay();

    /** ":N", or empty when the server did not start. */
    const juce::String& getName() const noexcept   { return name; }

    /** Makes it the display of this process and of the programs it starts, and lets the
        process live through the errors a display without a window manager gives. Must come
        before the framework first connects to a display. */
    void makeCurrent() const;

private:
    void startWindowManager();

    pid_t server = -1, manager = -1;
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE (PrivateDisplay)
};

} // namespace klvtest
