#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace oravela {

// A patient's round picture drawn by a list's delegate: the stored photo once the image cache has it
// (asked for here), else the first letter of the name, as PatientAvatar shows it.
void paintPatientAvatar(QPainter& painter, const QRectF& circle, const QString& name, const QString& photoUrl);

} // namespace oravela
