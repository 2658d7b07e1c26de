#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class SaveAction;

// Creates or edits one partnership; closes with true only after the service took it.
class PartnershipFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("partnershipForm");

    PartnershipFormDialog(QWidget* context, const std::optional<QJsonObject>& partnership);

    // What is sent: the five texts trimmed, the phone as its digits.
    QJsonObject body() const;
    std::shared_ptr<const bool> answerLost() const;

private:
    void save();

    QString m_id;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_contact = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Saved, left, or left after a save whose answer was lost (the partnership may be stored).
QCoro::Task<FormDialogEnd> showPartnershipForm(QWidget* context, std::optional<QJsonObject> partnership);

} // namespace oravela
