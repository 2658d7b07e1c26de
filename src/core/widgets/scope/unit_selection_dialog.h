#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QList>

class QPushButton;

namespace oravela {

// Asks which unit a write in the all-units scope goes to; closes with the chosen unit's id.
class UnitSelectionDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the unit's id as text.
    static inline const QString dialogKey = QStringLiteral("unit_selection");

    UnitSelectionDialog(QWidget* context, const JsonList& units, const QString& actionLabel);

    // One button per unit, in the order given.
    const QList<QPushButton*>& unitButtons() const { return m_units; }

private:
    QList<QPushButton*> m_units;
};

} // namespace oravela
