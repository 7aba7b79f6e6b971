#include "editor/values/RadiusLabelView.h"

namespace tessaline
{

namespace
{
    const SphericalLabelViewBase::Coordinate radius {
        &ISphericalPositionProvider::getRadius, &ISphericalPositionProvider::getRadiusText,
        &ISphericalPositionController::beginRadiusGesture, &ISphericalPositionController::setRadius,
        &ISphericalPositionController::endRadiusGesture, false
    };
}

RadiusLabelView::RadiusLabelView (ApvtsManager& manager) : SphericalLabelViewBase (manager, radius) {}

} // namespace tessaline
