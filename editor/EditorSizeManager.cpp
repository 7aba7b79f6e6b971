/*
 * Sets the editor's resize limits, aspect ratio and size from the display it sits on and the
 * isAdvanced setting. Display areas are divided by the current scale into editor units before any
 * comparison. Switching to advanced grows the editor by sizeRatio and fits it to the display,
 * while switching back shrinks it by the same ratio. sizedForAdvanced keeps a repeated
 * notification from resizing the editor twice.
 */
#include "editor/EditorSizeManager.h"

#include "core/ConfigStateIds.h"

#include <cmath>

namespace tessaline
{

namespace
{
    constexpr int limitHeightReserve = 15;
    // This value is both the smallest display side counted as usable and the gap fitToDisplay
    // leaves when it shrinks to the display's height.
    constexpr int fitHeightReserve = 20;

    // Without a display (a headless host, Unity in batch mode), or on one too small to fit
    // anything into, the design sizes hold: the editor never collapses.
    bool isUsable (juce::Rectangle<int> area)
    {
        return area.getWidth() > fitHeightReserve && area.getHeight() > fitHeightReserve;
    }
}

EditorSizeManager::EditorSizeManager (juce::AudioProcessorEditor* editorToSize, juce::ValueTree* settings,
                                      float initialScale, float ratio, DisplayLookup lookup)
    : editor (editorToSize),
      configState (settings),
      scale (1.0f),
      sizeRatio (ratio),
      findUserArea (std::move (lookup)),
      sizedForAdvanced (isAdvanced())
{
    setScale (initialScale);
}

EditorSizeManager::~EditorSizeManager()
{
    configState->removeListener (this);
}

juce::Rectangle<int> EditorSizeManager::userAreaOfDisplay (juce::Rectangle<int> screenBounds)
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds))
        return display->userArea;

    // When no display is found the area is empty, which isUsable rejects, so the design sizes
    // apply.
    return {};
}

juce::Rectangle<int> EditorSizeManager::getDisplayArea (juce::Rectangle<int> screenBounds) const
{
    const auto area = findUserArea (screenBounds).toFloat();
    // For example, a 1920 x 1080 user area at scale 1.5 becomes 1280 x 720 in editor units.
    return juce::Rectangle<float> (area.getX() / scale, area.getY() / scale, area.getWidth() / scale, area.getHeight() / scale)
               .getSmallestIntegerContainer();
}

void EditorSizeManager::updateSize (juce::Rectangle<int> screenBounds)
{
    const auto area = getDisplayArea (screenBounds);
    const auto advanced = isAdvanced();
    const auto mode = advanced ? advancedSize : basicSize;

    if (isUsable (area))
    {
        // With a 720-high area the maximum height is 705; jmin keeps the reserve from pushing it
        // below zero.
        const auto maxHeight = area.getHeight() - juce::jmin (area.getHeight(), limitHeightReserve);
        editor->setResizeLimits (juce::jmin (area.getWidth(), mode.x), juce::jmin (maxHeight, mode.y), area.getWidth(), maxHeight);
    }
    else
    {
        editor->setResizeLimits (mode.x, mode.y, mode.x, mode.y);
    }

    applyAspectRatio (advanced);
}

void EditorSizeManager::fitToDisplay()
{
    const auto bounds = editor->getScreenBounds();
    const auto area = getDisplayArea (bounds);
    // With a sizeRatio of 1.5 and an advanced aspect of 2, an 800-wide editor grows to 1200 x 600.
    // On a 1000 x 720 area it then narrows to 1000 x 500, and the height is checked only after the
    // width.
    const auto grownWidth = std::ceil ((float) bounds.getWidth() * sizeRatio);
    auto width = (int) grownWidth;
    auto height = (int) std::ceil (grownWidth / advancedAspectRatio);

    if (isUsable (area))
    {
        if (width > area.getWidth())
        {
            width = area.getWidth();
            height = (int) std::floor ((float) area.getWidth() / advancedAspectRatio);
        }

        if (height > area.getHeight())
        {
            height = area.getHeight() - fitHeightReserve;
            width = (int) std::floor ((float) height * advancedAspectRatio);
        }
    }

    editor->setSize (width, height);
}

void EditorSizeManager::setScale (float newScale)
{
    // A rejected scale keeps the previous one, which starts at 1.
    if (isUsableScale (newScale))
        scale = newScale;
}

void EditorSizeManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != *configState || property != ConfigStateIds::isAdvanced())
        return;

    const auto advanced = isAdvanced();

    if (advanced == sizedForAdvanced)
        return;

    sizedForAdvanced = advanced;
    applyAspectRatio (advanced);

    if (advanced)
    {
        fitToDisplay();
    }
    else
    {
        // Reverses the growth from fitToDisplay by width: 1200 wide at a ratio of 1.5 goes back to
        // 800, and the height follows the basic aspect.
        const auto width = (float) editor->getWidth() / sizeRatio;
        editor->setSize ((int) width, (int) (width / basicAspectRatio));
    }
}

void EditorSizeManager::valueTreeRedirected (juce::ValueTree& tree)
{
    // A new tree is handled as a change of isAdvanced, which resizes the editor only if the
    // setting differs from sizedForAdvanced.
    if (tree == *configState)
        valueTreePropertyChanged (tree, ConfigStateIds::isAdvanced());
}

bool EditorSizeManager::isAdvanced() const
{
    return (bool) configState->getProperty (ConfigStateIds::isAdvanced());
}

void EditorSizeManager::applyAspectRatio (bool advanced)
{
    editor->getConstrainer()->setFixedAspectRatio ((double) (advanced ? advancedAspectRatio : basicAspectRatio));
}

} // namespace tessaline
