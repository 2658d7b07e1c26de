#pragma once

#include <QMargins>
#include <QString>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace oravela {

// The rows of the prescription dialogs: an icon at the top left and a column of texts beside it.
struct PrescriptionIconRow
{
    QHBoxLayout* line;
    QVBoxLayout* texts;
};
PrescriptionIconRow makePrescriptionIconRow(QWidget* row, const QString& icon, int iconSize, const QMargins& margins);

} // namespace oravela
