#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QPlainTextEdit;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// Puts a received entry back to open with a reason the service keeps in its history; no money goes back.
// Cannot be left while the change is sent; a refusal stays in the dialog with the reason kept. Says "Recebimento
// desfeito" itself once the change is confirmed.
class ReverseReceiptDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("reverse_receipt");

    ReverseReceiptDialog(QWidget* context, QJsonObject entry);
    ~ReverseReceiptDialog() override;

    QString errorText() const;
    // Set once a save's answer was lost: the change may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void submit();
    void showError(const QString& text);

    QJsonObject m_entry;
    QPlainTextEdit* m_reason;
    AppFieldFrame* m_reasonFrame;
    QLabel* m_error;
    QPushButton* m_cancel;
    QPushButton* m_submit;
    SaveAction* m_saveAction;
};

// True once the receipt was undone, or may have been (its answer was lost).
QCoro::Task<bool> showReverseReceiptDialog(QWidget* context, QJsonObject entry);
// Whether the signed-in user may undo the receipt recorded on `entry`.
bool mayReverseReceipt(const QJsonObject& entry);

} // namespace oravela
