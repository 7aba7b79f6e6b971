#pragma once

#include "editor/values/SphericalLabelViewBase.h"

namespace tessaline
{

/** The group's azimuth, shown and typed in whole degrees. */
class AzimuthLabelView : public SphericalLabelViewBase
{
public:
    explicit AzimuthLabelView (ApvtsManager& manager);
};

} // namespace tessaline
