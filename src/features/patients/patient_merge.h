#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Lets the user pick a duplicate registration and move its history into `patient`. True after a merge;
// false when the dialog closed otherwise.
QCoro::Task<bool> showPatientMergeDialog(QWidget* context, QJsonObject patient, std::optional<QJsonObject> source = {});

} // namespace oravela
