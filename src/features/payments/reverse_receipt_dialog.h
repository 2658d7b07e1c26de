#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QLabel;
class QPlainTextEdit;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// Puts a received entry back to open with a reason the service keeps in its history; no money goes back.
// Cannot be left while the change is sent; a refusal stays in the dialog with the reason kept.
class ReverseReceiptDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("reverse_receipt");

    ReverseReceiptDialog(QWidget* context, QJsonObject entry);
    ~ReverseReceiptDialog() override;

    QString errorText() const;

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

// True once the receipt was undone.
QCoro::Task<bool> showReverseReceiptDialog(QWidget* context, QJsonObject entry);

} // namespace oravela
