#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// After one document changed its history origin: offers to give that origin to every document of the
// same title, of every patient, and tells how many changed. Nothing is asked for an untitled document.
QCoro::Task<> offerSameTitleDocuments(QWidget* context, QString title, QString origin);

} // namespace oravela
