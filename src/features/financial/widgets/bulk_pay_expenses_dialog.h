#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <QHash>

#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppDateField;
class AppSelectField;
class BulkPayRow;
class SaveAction;
class WriteAction;

// What one round of a batch payment came to: the rows registered and the reason of each that failed.
struct BulkPayRound
{
    QStringList registered;
    QHash<QString, QString> failures;
    // Some answer was lost: that payment may be registered.
    bool outcomeUnknown = false;
};

// Pays several expenses in one go: one payment day, and per expense its method, account, fine, interest and
// total. Payments go one after another; those that fail stay listed with their reason so they can be sent
// again. It cannot be left while a batch is being sent.
class BulkPayExpensesDialog : public AppFormDialog
{
    Q_OBJECT

public:
    BulkPayExpensesDialog(QWidget* context, JsonList entries);
    ~BulkPayExpensesDialog() override;

    // The rows still to pay, in order.
    QList<BulkPayRow*> rows() const { return m_rows; }
    // Some payment went through, or may have (its answer was lost): leaving tells the page to read again.
    bool hasRegistered() const { return m_registered; }
    qint64 grandTotalCents() const;
    // Left with Esc or the window's close button after some payments went through: the page must still hear
    // of them, or it would go on offering those expenses as open.
    void reject() override;

private:
    void addHeader();
    void addTable(const JsonList& entries);
    void addBatchCommands();
    void addFooterAndButtons();
    void loadAccounts();
    void applyToAll();
    void submit();
    void finishRound(const BulkPayRound& round);
    void refresh();

    QList<BulkPayRow*> m_rows;
    QList<BulkPayRow*> m_paid;
    JsonList m_accounts;
    QDate m_paidAt;
    QString m_batchMethod;
    std::optional<QString> m_batchAccount;
    bool m_registered = false;
    // Each expense's payment keys, kept across the dialog's rounds until the service answers it.
    QHash<QString, std::shared_ptr<WriteAction>> m_paymentKeys;
    bool m_compact = false;

    AppDateField* m_date = nullptr;
    QScrollArea* m_tableArea = nullptr;
    QWidget* m_table = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    AppSelectField* m_batchMethodField = nullptr;
    AppSelectField* m_batchAccountField = nullptr;
    QPushButton* m_apply = nullptr;
    QLabel* m_footerCount = nullptr;
    QLabel* m_footerTotal = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
