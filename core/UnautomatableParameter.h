#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace tessaline
{

/** A framework parameter that the host is told it cannot automate. */
template <typename Parameter>
class UnautomatableParameter : public Parameter
{
public:
    template <typename... Args>
    explicit UnautomatableParameter (Args&&... args) : Parameter (std::forward<Args> (args)...) {}

    bool isAutomatable() const override { return false; }
};

} // namespace tessaline
