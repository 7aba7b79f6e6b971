#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace tessaline::gui
{

/** Reads what the X server shows and where it sends the keys: the tool's own connection to
    the display, apart from the framework's and the plug-in's, so it sees what a user sees. */
class ScreenPixels
{
public:
    /** Where the X input focus is, seen from a window that embeds others in a container. */
    enum class Focus { embedded, window, elsewhere };

    /** Throws when there is no display to connect to. */
    ScreenPixels();
    ~ScreenPixels();

    /** Whether any point of a grid over the area shows something other than black, the
        colour under a window that nothing has drawn into yet. */
    bool anyDrawnIn (int x, int y, int width, int height) const;

    /** Returns once the X server has handled this connection's requests so far: input that a
        finished program faked before has been made into events by then. */
    void sync() const;

    /** What the screen shows in an area; black outside the screen. */
    juce::Image capture (juce::Rectangle<int> screenArea) const;

    /** Whether the X input focus is in a window embedded in the container, elsewhere in the
        window that holds the container, or outside it. */
    Focus findFocus (unsigned long window, unsigned long container) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};

/** What an area should show: "RRGGBB", some pixel of this colour, each channel within a
    tolerance of it (screens and renderers round), or "!RRGGBB", no such pixel. */
class ColourCondition
{
public:
    static constexpr int tolerance = 16;

    static bool isValid (const juce::String& text);

    /** The text must be valid. */
    explicit ColourCondition (const juce::String& text);

    bool isMetBy (const juce::Image& seen) const;

    /** How many pixels show the colour. */
    int countShowing (const juce::Image& seen) const;

    /** Whether two colours are the same within the tolerance. */
    static bool isNear (juce::Colour a, juce::Colour b);

private:
    bool negated;
    juce::Colour colour;
};

/** How many pixels differ between two pictures of the same area, beyond the tolerance. */
int countDiffering (const juce::Image& before, const juce::Image& after);

} // namespace tessaline::gui
