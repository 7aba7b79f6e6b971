/*
 * Parses the style sheet text into sections of name and value pairs and answers lookups by section
 * and name, throwing std::runtime_error when either is absent. Lines before any header go to the
 * shared section. colour without an appearance, length and text read that section, while colour
 * with an appearance reads the section named light or dark.
 */
#include "StyleSheet.h"

#include <stdexcept>

namespace artwork
{

namespace
{
const juce::String shared = "";

juce::String sectionOf (Appearance appearance)
{
    return appearance == Appearance::light ? "light" : "dark";
}
} // namespace

StyleSheet::StyleSheet (const juce::String& text)
{
    auto section = shared;

    for (auto line : juce::StringArray::fromLines (text))
    {
        // A # starts a comment that runs to the end of the line.
        line = line.upToFirstOccurrenceOf ("#", false, false).trim();

        if (line.isEmpty())
            continue;

        if (line.startsWithChar ('[') && line.endsWithChar (']'))
        {
            section = line.substring (1, line.length() - 1);
            continue;
        }

        // The name runs up to the first space and the value is the trimmed rest: "gap 6" gives the
        // name gap and the value 6, while a line with no space has no value and throws.
        const auto name = line.upToFirstOccurrenceOf (" ", false, false);
        const auto value = line.fromFirstOccurrenceOf (" ", false, false).trim();

        if (value.isEmpty())
            throw std::runtime_error ("style sheet: no value for " + name.toStdString());

        // A repeated name overwrites the earlier value, and a repeated header adds to the same
        // section.
        sections[section][name] = value;
    }
}

const juce::String& StyleSheet::lookUp (const juce::String& section, const juce::String& name) const
{
    const auto found = sections.find (section);

    if (found != sections.end())
    {
        const auto value = found->second.find (name);

        if (value != found->second.end())
            return value->second;
    }

    throw std::runtime_error ("style sheet: no " + name.toStdString()
                              + (section.isEmpty() ? std::string() : " in [" + section.toStdString() + "]"));
}

juce::Colour StyleSheet::colour (const juce::String& name) const
{
    return juce::Colour::fromString (lookUp (shared, name));
}

juce::Colour StyleSheet::colour (const juce::String& name, Appearance appearance) const
{
    return juce::Colour::fromString (lookUp (sectionOf (appearance), name));
}

float StyleSheet::length (const juce::String& name) const
{
    return lookUp (shared, name).getFloatValue();
}

juce::String StyleSheet::text (const juce::String& name) const
{
    return lookUp (shared, name);
}

} // namespace artwork
