#include "editor/shell/EditorSizeManager.h"

#include "core/ConfigStateIds.h"

#include <cmath>

namespace tessaline
{

namespace
{
    constexpr int limitHeightReserve = 15;
    constexpr int fitHeightReserve = 20;

    // Without a display (a headless host, Unity in batch mode), or on one too small to fit
    // anything into, the design sizes hold: the editor never collapses.
    bool isUsable (juce::Rectangle<int> area)
    {
        return area.getWidth() > fitHeightReserve && area.getHeight() > fitHeightReserve;
    }

    // From the mode's design size to the display. Where the display is smaller, the smallest
    // size is the largest of the mode's proportions that it holds: limits that no size of those
    // proportions meets leave the host and the editor each settling on a different one.
    // The smallest width and height, then the largest.
    juce::Rectangle<int> limitsFor (juce::Point<int> mode, float aspectRatio, juce::Rectangle<int> area)
    {
        if (! isUsable (area))
            return { mode.x, mode.y, mode.x, mode.y };

        const auto maxHeight = area.getHeight() - juce::jmin (area.getHeight(), limitHeightReserve);
        auto minimum = mode;

        if (mode.x > area.getWidth() || mode.y > maxHeight)
        {
            const auto width = juce::jmin ((float) area.getWidth(), (float) maxHeight * aspectRatio);
            minimum = { (int) width, juce::roundToInt (width / aspectRatio) };
        }

        return { minimum.x, minimum.y, area.getWidth(), maxHeight };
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

    return {};
}

juce::Rectangle<int> EditorSizeManager::getDisplayArea (juce::Rectangle<int> screenBounds) const
{
    const auto area = findUserArea (screenBounds).toFloat();
    return juce::Rectangle<float> (area.getX() / scale, area.getY() / scale, area.getWidth() / scale, area.getHeight() / scale)
               .getSmallestIntegerContainer();
}

// A host that asks for the size limits and proportions as soon as the editor exists must get
// those of the layout it comes up in.
void EditorSizeManager::sizeForMode()
{
    if (isAdvanced())
        resizeFor (true, advancedSizeFrom (basicSize.x));
    else
        resizeFor (false, basicSize);
}

void EditorSizeManager::updateSize (juce::Rectangle<int> screenBounds)
{
    // The editor's own call as well: it tells the host whether it may resize, and keeps the
    // editor within the limits.
    const auto limits = constrainFor (sizedForAdvanced, getDisplayArea (screenBounds));
    editor->setResizeLimits (limits.getX(), limits.getY(), limits.getWidth(), limits.getHeight());
}

void EditorSizeManager::fitToDisplay()
{
    // The editor's own width: its screen bounds carry the host's scale.
    resizeFor (true, advancedSizeFrom (editor->getWidth()));
}

juce::Point<int> EditorSizeManager::advancedSizeFrom (int basicWidth) const
{
    const auto area = getDisplayArea (editor->getScreenBounds());
    const auto grownWidth = std::ceil ((float) basicWidth * sizeRatio);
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

    return { width, height };
}

void EditorSizeManager::setScale (float newScale)
{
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

    if (advanced)
    {
        fitToDisplay();
    }
    else
    {
        const auto width = (float) editor->getWidth() / sizeRatio;
        resizeFor (false, { (int) width, (int) (width / basicAspectRatio) });
    }
}

void EditorSizeManager::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree == *configState)
        valueTreePropertyChanged (tree, ConfigStateIds::isAdvanced());
}

bool EditorSizeManager::isAdvanced() const
{
    return (bool) configState->getProperty (ConfigStateIds::isAdvanced());
}

// The proportions first: the editor's limits keep it at the proportions in force.
juce::Rectangle<int> EditorSizeManager::constrainFor (bool advanced, juce::Rectangle<int> area)
{
    const auto aspectRatio = advanced ? advancedAspectRatio : basicAspectRatio;
    auto* constrainer = editor->getConstrainer();
    constrainer->setFixedAspectRatio ((double) aspectRatio);

    const auto limits = limitsFor (advanced ? advancedSize : basicSize, aspectRatio, area);
    constrainer->setSizeLimits (limits.getX(), limits.getY(), limits.getWidth(), limits.getHeight());
    return limits;
}

// One step to the new mode's size within its limits: the host sees no size in between.
void EditorSizeManager::resizeFor (bool advanced, juce::Point<int> size)
{
    sizedForAdvanced = advanced;
    constrainFor (advanced, getDisplayArea (editor->getScreenBounds()));
    editor->setBoundsConstrained (editor->getBounds().withSize (size.x, size.y));
    updateSize (editor->getScreenBounds());
}

} // namespace tessaline
