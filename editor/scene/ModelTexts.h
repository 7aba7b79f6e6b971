#pragma once

#include <juce_core/juce_core.h>

namespace tessaline::ModelTexts
{

/** Models 0 to 7 form the ambisonic orientation marker, model 8 is its wire sphere. */
constexpr int numModels = 9;

/** The OBJ text of a model; empty for an index outside 0 to 8. */
juce::String getModelText (int index);

/** A square from -1 to 1 in x and y at z = 0, texture coordinate (0, 0) at its top left. */
extern const char* const quadText;

juce::String getVertexShader();
juce::String getFragmentShader();

} // namespace tessaline::ModelTexts
