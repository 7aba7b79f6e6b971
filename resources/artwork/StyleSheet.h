#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace artwork
{

enum class Appearance
{
    light,
    dark
};

/** The style sheet text: colours and lengths by name, shared or per appearance. A name
    the sheet lacks is an error, so a typo fails the build instead of drawing black. */
class StyleSheet
{
public:
    explicit StyleSheet (const juce::String& text);

    juce::Colour colour (const juce::String& name) const;
    juce::Colour colour (const juce::String& name, Appearance appearance) const;
    float length (const juce::String& name) const;
    juce::String text (const juce::String& name) const;

private:
    const juce::String& lookUp (const juce::String& section, const juce::String& name) const;

    std::map<juce::String, std::map<juce::String, juce::String>> sections;
};

} // namespace artwork
