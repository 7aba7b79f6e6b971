/*
 * Gives the scene's model and shader texts from data embedded in the binary, each decoded as UTF-8
 * with its stored size, plus a small OBJ square written inline.
 */
#include "editor/scene/ModelTexts.h"

#include "EditorData.h"

#include <array>

namespace tessaline::ModelTexts
{

namespace
{
    struct EmbeddedText
    {
        // A reference to the embedded pointer, not a copy of it, so the pointer is read only when
        // toString runs.
        const char* const& data;
        int size;

        // The size is passed, so the text ends at the stored length rather than at a terminating
        // zero.
        juce::String toString() const  { return juce::String::fromUTF8 (data, size); }
    };

    const std::array<EmbeddedText, numModels> models {{
        { EditorData::Model0_obj, EditorData::Model0_objSize },
        { EditorData::Model1_obj, EditorData::Model1_objSize },
        { EditorData::Model2_obj, EditorData::Model2_objSize },
        { EditorData::Model3_obj, EditorData::Model3_objSize },
        { EditorData::Model4_obj, EditorData::Model4_objSize },
        { EditorData::Model5_obj, EditorData::Model5_objSize },
        { EditorData::Model6_obj, EditorData::Model6_objSize },
        { EditorData::Model7_obj, EditorData::Model7_objSize },
        { EditorData::Model8_obj, EditorData::Model8_objSize },
    }};
}

// Four corners, four texture coordinates and one four-corner face whose corners each use the
// texture coordinate of the same number; the parser splits it into two triangles.
const char* const quadText = "g\nv -1 1 0\nv 1 1 0\nv -1 -1 0\nv 1 -1 0\nvt 0 0 0\nvt 1 0 0\nvt 0 1 0\nvt 1 1 0\ng\nf 1/1 3/3 4/4 2/2\n";

juce::String getModelText (int index)
{
    // An index outside 0 to numModels - 1 gives an empty string rather than reading past the
    // array.
    return juce::isPositiveAndBelow (index, numModels) ? models[(size_t) index].toString() : juce::String();
}

juce::String getVertexShader()    { return EmbeddedText { EditorData::SceneShader_vert, EditorData::SceneShader_vertSize }.toString(); }
juce::String getFragmentShader()  { return EmbeddedText { EditorData::SceneShader_frag, EditorData::SceneShader_fragSize }.toString(); }

} // namespace tessaline::ModelTexts
