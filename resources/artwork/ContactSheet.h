#pragma once

#include "DrawingKit.h"

#include <vector>

namespace artwork
{

/** One picture to look at, with its name and pixel size under it: transparent
    pictures lie on a checkerboard, so what is clear shows as clear. */
class ContactSheet
{
public:
    ContactSheet (const DrawingKit& kit, int tileSize, int columns);

    void add (const juce::String& name, const juce::Image& picture);
    juce::Image render() const;

private:
    struct Entry
    {
        juce::String name;
        juce::Image picture;
    };

    void drawTile (juce::Graphics& g, const Entry& entry, juce::Rectangle<int> tile) const;

    const DrawingKit& kit;
    const int tileSize, columns;
    std::vector<Entry> entries;
};

} // namespace artwork
