#pragma once

#include "core/json/json_read.h"
#include "features/financial/financial_category_manage.h"

#include <QDate>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// A saved entry as the service answered it (empty when the answer held none) and whether the user asked
// to take its payment at once ("Salvar e pagar"), with the type it was saved as.
struct FinancialEntryOutcome
{
    QJsonObject entry;
    QString type;
    bool payNow = false;
};

// What the entry dialog opens with. `entry` edits one; without it `type` and the initial values start a
// new one (a scanned document gives them).
struct FinancialEntryInputs
{
    // The page's categories of both types.
    JsonList categories;
    JsonList members;
    std::optional<FinancialCategoryManage> manage = std::nullopt;
    std::optional<QJsonObject> entry = std::nullopt;
    QString type = QStringLiteral("income");
    std::optional<qint64> initialAmountCents = std::nullopt;
    QString initialDescription = {};
    std::optional<QDate> initialDueDate = std::nullopt;
    QString initialSupplier = {};
    // Whether a new receivable can have its payment taken right after saving.
    bool canReceiveNow = false;
};

// ModalAnswers key; the answer is a FinancialEntryOutcome.
inline const QString financialEntryDialogKey = QStringLiteral("financial_entry");

// Opens the entry dialog; the outcome once the service saved the entry, none when closed without saving. Left
// after a save whose answer was lost, an outcome without an entry: it may be stored, so the page reads itself
// again (and takes no payment).
QCoro::Task<std::optional<FinancialEntryOutcome>> showFinancialEntryDialog(
    QWidget* context, FinancialEntryInputs inputs);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::FinancialEntryOutcome)
