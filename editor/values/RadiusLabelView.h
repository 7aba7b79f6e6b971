#pragma once

#include "editor/values/SphericalLabelViewBase.h"

namespace tessaline
{

/** The group's distance from the centre, in scene units. */
class RadiusLabelView : public SphericalLabelViewBase
{
public:
    explicit RadiusLabelView (ApvtsManager& manager);
};

} // namespace tessaline
