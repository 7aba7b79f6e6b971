/*
 * Binds the spherical label base to the azimuth: its getter and text getter, its setter, and the
 * flag set true.
 */
#include "editor/values/AzimuthLabelView.h"

namespace tessaline
{

namespace
{
    const SphericalLabelViewBase::Coordinate azimuth {
        &ISphericalPositionProvider::getAzimuth, &ISphericalPositionProvider::getAzimuthText,
        &ISphericalPositionController::setAzimuth, true
    };
}

AzimuthLabelView::AzimuthLabelView (ApvtsManager& manager) : SphericalLabelViewBase (manager, azimuth) {}

} // namespace tessaline
