#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace tessaline::gui
{

/** What the X server saw drawn into a window and the windows inside it, on a connection of
    its own: tells when, after the window took a new size, all of it has been drawn at that
    size, however many programs and repaints it took. */
class DrawnFrames
{
public:
    /** Watches the window; throws when the server tells nothing of what is drawn. */
    explicit DrawnFrames (unsigned long window);
    ~DrawnFrames();

    /** Forgets what was drawn: from now on, a new size is awaited. */
    void startAwaitingNewSize();

    /** Whether the window has taken a size other than the one it had when awaiting began and
        has since been drawn whole at it. */
    bool hasDrawnNewSize();

private:
    struct Watch;
    std::unique_ptr<Watch> watch;
    juce::Point<int> size, sizeAwaitedFrom;
    juce::RectangleList<int> drawn;

    void readWhatWasDrawn();
};

} // namespace tessaline::gui
