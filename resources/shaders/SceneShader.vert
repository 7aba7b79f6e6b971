// The 3-D view's sprites, shadows, speakers and ambisonic marker. Written in the oldest
// dialect so that it compiles as it stands and as the framework rewrites it for newer
// contexts: float literals only, no names containing the words that rewrite replaces.

attribute vec4 position;
attribute vec2 textureCoordIn;

uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
uniform int renderShadow;
uniform int renderSpeakers;
uniform int renderAmbisonic;

varying vec2 spriteCoord;

void main()
{
    vec4 p = vec4 (position.x * 2.0, position.y * 2.0, position.z, 1.0);

    if (renderAmbisonic != 0)
        p = vec4 (position.xyz * 9.0, 1.0);
    else if (renderShadow != 0)
        p = vec4 (position.xyz, 1.0);
    else if (renderSpeakers != 0)
        p = vec4 (position.xyz * 1.3, 1.0);

    spriteCoord = textureCoordIn;
    gl_Position = projectionMatrix * viewMatrix * modelMatrix * p;
}
