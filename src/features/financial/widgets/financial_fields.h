#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "core/utils/payment_methods.h"

#include <QDate>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace oravela {

class AppDateField;

// "Não informada" (no value) and then the clinic's bank accounts, by name ("—" without one).
QList<AppSelectOption> bankAccountChoices(const JsonList& accounts);
// "Não informada" (no value) and then the methods of `set`.
QList<AppSelectOption> paymentMethodChoices(PaymentMethodSet set);

// A day field that cannot be emptied: clearing it puts the last day back. `chosen` hears every new day.
void keepDayOnClear(AppDateField* field, std::function<void(QDate)> chosen);

// The page's rows on one card, one under another.
QWidget* financialRowsCard(const QList<QWidget*>& rows);
// A wrapped line in the muted text colour.
QLabel* financialMutedLabel(const QString& text);

} // namespace oravela
