#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// A whole value of the important information, titled with its item, in a scrolling area.
QCoro::Task<> showImportantInfoValue(QWidget* context, QString label, QString value);

} // namespace oravela
