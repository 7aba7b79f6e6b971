#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaline::gui
{

/** Real input and screenshots through the desktop's own tools, as a user's actions
    and eyes would reach the window: xdotool sends input through the X server's test
    extension, ImageMagick's import reads the screen (OpenGL content included). Both
    work in screen coordinates. */
namespace DesktopTools
{
    void movePointer (juce::Point<int> screenPosition);
    void pressButton (int button);
    void releaseButton (int button);
    void clickButton (int button, int times);

    /** Positive steps turn the wheel up, away from the user. */
    void turnWheel (int steps);

    void pressKeys (const juce::String& keys);
    void holdKey (const juce::String& key);
    void releaseKey (const juce::String& key);
    void typeText (const juce::String& text);

    /** Writes the screen's area to a PNG file. */
    void captureScreen (juce::Rectangle<int> area, const juce::File& file);
}

} // namespace tessaline::gui
