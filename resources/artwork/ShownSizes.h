#pragma once

namespace artwork::shown
{

// How large each picture appears in the window at its design size (1030 x 658), in
// pixels: a picture drawn larger scales the style sheet's lengths by the ratio.
constexpr float knob = 40.0f;
constexpr float link = 28.0f;
constexpr float sliderHandle = 34.0f;       // height
constexpr float transcodeGauge = 230.0f;    // width
constexpr float attenuationHandle = 12.0f;
constexpr float groupHandle = 32.0f;
constexpr float source = 32.0f;
constexpr float speaker = 34.0f;
constexpr float headphone = 45.0f;
constexpr float ambisonic = 224.0f;
constexpr float panArea = 344.0f;
constexpr float window = 1030.0f;
constexpr float sprite = 30.0f;             // a 64-texel atlas cell in the 3-D view

} // namespace artwork::shown
