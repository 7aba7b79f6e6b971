#pragma once

#include "trellis/View.h"

namespace tessaline
{

/** The ground of the about page, stretched over the view. */
class AboutBGView : public trellis::View
{
public:
    AboutBGView();

    void paint (juce::Graphics& g) override;

private:
    juce::Image image;
};

} // namespace tessaline
