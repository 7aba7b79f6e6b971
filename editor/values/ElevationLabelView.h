#pragma once

#include "editor/values/SphericalLabelViewBase.h"

namespace tessaline
{

/** The group's elevation, shown and typed in whole degrees. */
class ElevationLabelView : public SphericalLabelViewBase
{
public:
    explicit ElevationLabelView (ApvtsManager& manager);
};

} // namespace tessaline
