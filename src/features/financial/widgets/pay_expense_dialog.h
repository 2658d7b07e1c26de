#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <QJsonObject>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppDateField;
class AppSelectField;
class ReceiptAttachmentsField;
class SaveAction;

// Pays one expense: the day, what was paid (part, all or more of the open balance), the method, the source
// account, receipts and a note. A paid expense only takes receipts ("Anexar comprovante"). Closes with true
// once the service registered it; it cannot be left while the payment is being saved.
class PayExpenseDialog : public AppFormDialog
{
    Q_OBJECT

public:
    PayExpenseDialog(QWidget* context, QJsonObject entry);
    ~PayExpenseDialog() override;

    bool isAttachOnly() const { return m_attachOnly; }
    qint64 openCents() const { return m_openCents; }
    qint64 paidCents() const;
    // Set once a payment's answer was lost: it may be registered even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }

private:
    void addSummary();
    void addPaymentFields();
    void addNoteAndReceipts();
    void addButtons();
    void loadAccounts();
    void showNote();
    void submit();

    QJsonObject m_entry;
    bool m_attachOnly;
    qint64 m_amountCents;
    qint64 m_openCents;
    QDate m_paidAt;
    QString m_method;
    std::optional<QString> m_accountId;

    AppDateField* m_date = nullptr;
    QLineEdit* m_amount = nullptr;
    AppSelectField* m_methodField = nullptr;
    AppSelectField* m_account = nullptr;
    QLabel* m_note = nullptr;
    ReceiptAttachmentsField* m_receipts = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

// The summary card shared by the payment dialogs: a muted label column and the values beside it.
QWidget* expenseSummaryCard(const QList<std::pair<QString, QString>>& lines, QWidget* parent = nullptr);

} // namespace oravela
