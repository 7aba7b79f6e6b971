#pragma once

#include "DrawingKit.h"

#include <functional>
#include <map>

namespace artwork
{

/** Every picture the editor embeds except the skins, by resource file name. */
class PictureCatalogue
{
public:
    explicit PictureCatalogue (const DrawingKit& kit);

    using Draw = std::function<juce::Image()>;
    const std::map<juce::String, Draw>& pictures() const noexcept { return entries; }

private:
    std::map<juce::String, Draw> entries;
};

} // namespace artwork
