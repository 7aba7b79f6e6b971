#include "SkinPicture.h"

namespace artwork
{

juce::Rectangle<int> windowBounds (WindowSize size)
{
    return size == WindowSize::basic ? juce::Rectangle<int> (1030, 658) : juce::Rectangle<int> (1407, 853);
}

juce::Rectangle<int> skinBounds (WindowSize size)
{
    return size == WindowSize::basic ? juce::Rectangle<int> (2944, 1880) : juce::Rectangle<int> (4020, 2438);
}

juce::Image drawSkin (const DrawingKit& kit, Appearance appearance, WindowSize size)
{
    const auto bounds = skinBounds (size);
    Canvas canvas (bounds.getWidth(), bounds.getHeight(), (float) bounds.getWidth() / (float) windowBounds (size).getWidth(), true);
    canvas.g.fillAll (kit.style.colour ("chassis", appearance));
    return canvas.image;
}

} // namespace artwork
