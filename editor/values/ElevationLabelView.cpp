#include "editor/values/ElevationLabelView.h"

namespace tessaline
{

namespace
{
    const SphericalLabelViewBase::Coordinate elevation {
        &ISphericalPositionProvider::getElevation, &ISphericalPositionProvider::getElevationText,
        &ISphericalPositionController::beginElevationGesture, &ISphericalPositionController::setElevation,
        &ISphericalPositionController::endElevationGesture, true
    };
}

ElevationLabelView::ElevationLabelView (ApvtsManager& manager) : SphericalLabelViewBase (manager, elevation) {}

} // namespace tessaline
