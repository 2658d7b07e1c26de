#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QString>

class QProgressBar;
class QWidget;

namespace oravela {

// A play circle, a document, a page, or the generic mark for any other kind of lesson.
// The registry icon of a lesson's kind of content.
QString academyLessonIcon(const QString& type);
QProgressBar* makeAcademyProgressBar(int percent, QWidget* parent);

} // namespace oravela
