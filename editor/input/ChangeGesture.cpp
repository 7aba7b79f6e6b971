/*
 * Opens and ends host change gestures on a list of parameters through the manager, keeping track
 * of which ones are open.
 */
#include "editor/input/ChangeGesture.h"

#include "core/ApvtsManager.h"

#include <utility>

namespace tessaline
{

ChangeGesture::ChangeGesture (ApvtsManager& managerToUse, juce::StringArray parameterIds)
{
    begin (managerToUse, std::move (parameterIds));
}

ChangeGesture::~ChangeGesture()
{
    end();
}

void ChangeGesture::begin (ApvtsManager& managerToUse, juce::StringArray parameterIds)
{
    end();
    manager = &managerToUse;
    ids = std::move (parameterIds);

    for (const auto& id : ids)
        manager->beginChangeGesture (id);
}

void ChangeGesture::include (const juce::StringArray& parameterIds)
{
    if (manager == nullptr)
        return;

    // Parameters already held are skipped, so none of them gets a second begin.
    for (const auto& id : parameterIds)
        if (! ids.contains (id))
        {
            ids.add (id);
            manager->beginChangeGesture (id);
        }
}

void ChangeGesture::end()
{
    // Clearing manager before the loop makes a second end, and any include after it, do nothing.
    if (auto* open = std::exchange (manager, nullptr))
        for (const auto& id : ids)
            open->endChangeGesture (id);
}

} // namespace tessaline
