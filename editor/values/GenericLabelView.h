#pragma once

#include "editor/values/ParameterLabelView.h"

namespace tessaline
{

/** A parameter's value in its own unit. */
class GenericLabelView : public ParameterLabelView
{
public:
    explicit GenericLabelView (ApvtsManager& manager);

private:
    void commitTypedNumber (float number) override;
};

} // namespace tessaline
