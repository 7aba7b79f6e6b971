/*
 * Binds the spherical label to the radius: the manager's radius getter, text and setter, with
 * typed numbers taken as plain scene units.
 */
#include "editor/values/RadiusLabelView.h"

namespace tessaline
{

namespace
{
    // This is a namespace-scope table, because the base keeps only a reference to it.
    const SphericalLabelViewBase::Coordinate radius {
        &ISphericalPositionProvider::getRadius, &ISphericalPositionProvider::getRadiusText,
        &ISphericalPositionController::setRadius, false
    };
}

RadiusLabelView::RadiusLabelView (ApvtsManager& manager) : SphericalLabelViewBase (manager, radius) {}

} // namespace tessaline
