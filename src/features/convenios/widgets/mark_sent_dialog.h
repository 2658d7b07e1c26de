#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;

namespace oravela {

class AppDateField;
class SaveAction;

// "Marcar como enviado": the insurer's protocol and the day the batch went out. The dialog sends it itself
// and closes only once the service took it.
class MarkSentDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("tiss_batch_sent");

    MarkSentDialog(QWidget* context, QJsonObject batch);
    ~MarkSentDialog() override;

    QLineEdit* protocolField() const { return m_protocol; }
    AppDateField* dateField() const { return m_date; }
    // Set once a send's answer was lost: the batch may be marked sent.
    std::shared_ptr<const bool> answerLost() const;

private:
    void send();

    QJsonObject m_batch;
    QDate m_sentAt;
    QLineEdit* m_protocol = nullptr;
    AppDateField* m_date = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Saved once the batch was marked as sent; unconfirmed when left after a lost answer.
QCoro::Task<FormDialogEnd> showMarkSentDialog(QWidget* context, QJsonObject batch);

} // namespace oravela
