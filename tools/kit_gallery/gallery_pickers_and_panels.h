#pragma once

class QWidget;

namespace oravela::gallery {

// The patient picker field in its faces, the split row, collapsible banners, embedded settings sections,
// the image upload box and the storage banner.
QWidget* pickersAndPanelsSection();

} // namespace oravela::gallery
