/*
 * Builds the elevation label by handing the shared spherical label base a coordinate made of the
 * elevation's getter, text getter and setter.
 */
#include "editor/values/ElevationLabelView.h"

namespace tessaline
{

namespace
{
    const SphericalLabelViewBase::Coordinate elevation {
        &ISphericalPositionProvider::getElevation, &ISphericalPositionProvider::getElevationText,
        &ISphericalPositionController::setElevation, true
    };
}

ElevationLabelView::ElevationLabelView (ApvtsManager& manager) : SphericalLabelViewBase (manager, elevation) {}

} // namespace tessaline
