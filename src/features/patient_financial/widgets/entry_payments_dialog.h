#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

// What was paid for one entry: each payment with its method, card, fees and receipt files, and the receipts
// joined to the entry alone; as a receipt, a summary line and the receipt PDF.
class EntryPaymentsDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("entry_payments");

    struct Inputs
    {
        QJsonObject entry;
        QString reference;
        JsonList payments;
        JsonList receipts;
        bool receiptView = false;
        bool pricesHidden = false;
    };

    EntryPaymentsDialog(QWidget* context, Inputs inputs);
    ~EntryPaymentsDialog() override;

private:
    void addItem(QVBoxLayout* list, const QString& title, const QString& details, const QString& notes,
        const QString& receiptUrl, const JsonList& files);

    Inputs m_inputs;
};

// Loads the entry's payments and shows them; a failed load is told and opens nothing.
QCoro::Task<> showEntryPayments(
    QWidget* context, QJsonObject entry, QString reference, bool receiptView, bool pricesHidden);

} // namespace oravela
