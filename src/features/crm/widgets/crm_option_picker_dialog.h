#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QList>
#include <QPair>

namespace oravela {

// A short list to pick one entry from (a stage, a tag); closes with the entry's id.
class CrmOptionPickerDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the picked id.
    static inline const QString dialogKey = QStringLiteral("crmOptionPicker");

    // Options as (id, label).
    CrmOptionPickerDialog(QWidget* context, const QList<QPair<QString, QString>>& options, const QString& title);
};

// The picked id; none when dismissed.
QCoro::Task<std::optional<QString>> pickCrmOption(
    QWidget* context, QList<QPair<QString, QString>> options, QString title);

} // namespace oravela
