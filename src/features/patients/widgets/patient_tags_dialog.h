#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AppTabChip;

// Picks a patient's tags among the candidates: a chip per tag, chosen ones highlighted, in the order
// they were chosen.
class PatientTagsDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the chosen tags (QStringList).
    static inline const QString dialogKey = QStringLiteral("patientTags");

    PatientTagsDialog(QWidget* context, const QStringList& candidates, const QStringList& selection);

    const QStringList& selection() const { return m_selection; }

private:
    QStringList m_selection;
    QList<AppTabChip*> m_chips;
};

// The chosen tags in their order, or nothing when the user cancelled.
QCoro::Task<std::optional<QStringList>> askPatientTags(QWidget* context, QStringList candidates, QStringList selection);

} // namespace oravela
