// Colours of the 3-D view. Off screen every piece is one flat colour that names it: red
// (index + 1) / 24 for source index, full green for the group handle.

uniform sampler2D packedSourcesTexture;
uniform sampler2D packedSpeakersTex;
uniform int index;
uniform int renderToOffScreen;
uniform int renderShadow;
uniform int renderSpeakers;
uniform int renderHandle;
uniform int renderSources;
uniform int renderAmbisonic;
uniform vec2 uvOffset;
uniform float uvScale;
uniform float bloomPower;

varying vec2 spriteCoord;

void main()
{
    if (renderToOffScreen != 0)
    {
        float red = float (index + 1) / 24.0;

        if (renderAmbisonic != 0)
            gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0);
        else if (renderHandle != 0)
            gl_FragColor = vec4 (red, 1.0, 0.0, 1.0);
        else
            gl_FragColor = vec4 (red, 0.0, 0.0, 1.0);

        return;
    }

    if (renderAmbisonic != 0)
    {
        gl_FragColor = vec4 (0.509, 0.759, 0.749, 0.8);
        return;
    }

    vec2 st = vec2 (spriteCoord.x, 1.0 - spriteCoord.y);
    vec2 cell = st * uvScale + uvOffset;
    vec4 colour;

    if (renderShadow != 0 || renderSpeakers != 0)
        colour = texture2D (packedSpeakersTex, cell);
    else if (renderSources != 0)
        colour = texture2D (packedSourcesTexture, cell)
               + texture2D (packedSourcesTexture, st * uvScale + vec2 (0.125, 0.875)) * bloomPower * 2.0;
    else
        colour = texture2D (packedSourcesTexture, cell);

    if (colour.a < 0.2)
        discard;

    gl_FragColor = colour;
}
