#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace oravela::gallery {

class AgendaGalleryWindow;

// Writes every agenda view in light and dark as PNG files; answers the number of failures.
QCoro::Task<int> writeAgendaScreenshots(AgendaGalleryWindow* window, QString folder);

} // namespace oravela::gallery
