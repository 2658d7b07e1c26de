#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QJsonValue>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;

namespace oravela {

class AppDateField;
class SaveAction;

// The note and return date of a funnel card. "Salvar" sends the change from inside the dialog, which
// closes only once the service stored it. A stored return it cannot read is shown as written and sent back
// as stored unless the user picks a date.
class CrmFunnelCardEditDialog : public AppFormDialog
{
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<>(QJsonObject body)>;

    CrmFunnelCardEditDialog(QWidget* context, const QJsonObject& card, Save save);

    QPlainTextEdit* noteField() const { return m_note; }
    AppDateField* dueField() const { return m_due; }
    std::shared_ptr<const bool> answerLost() const;

private:
    QPlainTextEdit* m_note;
    AppDateField* m_due;
    // The stored return the field could not read; dropped once the user picks or clears a date.
    std::optional<QJsonValue> m_unreadDue;
    SaveAction* m_save;
};

// True once the edit was stored, or may be (left after its answer was lost).
QCoro::Task<bool> showCrmFunnelCardEditDialog(QWidget* context, QJsonObject card, CrmFunnelCardEditDialog::Save save);

} // namespace oravela
