#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace oravela::gallery {

class GalleryWindow;

// Writes the gallery in the light and dark themes and each floating part of the kit (dialogs, menus) as
// PNG files into `folder`; answers how many could not be written.
QCoro::Task<int> writeScreenshots(GalleryWindow* window, QString folder);

} // namespace oravela::gallery
