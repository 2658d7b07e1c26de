#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>

class QWidget;

namespace oravela {

struct BudgetRow;

// Rows of a schedule (label, amount in semi-bold in a column `amountWidth` wide, date, badge) or of sessions
// (number, date, badge: `amountWidth` 0).
QWidget* budgetRowsWidget(const QList<BudgetRow>& rows, int labelWidth, int amountWidth);

// Read-only dialogs of a budget; each opens without waiting and closes with "Fechar" or its title's close
// button. `content` is owned by the dialog.
void showBudgetInfoDialog(QWidget* context, const QString& title, QWidget* content, double width);
void showBudgetScheduleDialog(QWidget* context, const QJsonObject& budget, QDate today);
void showItemSessionsDialog(QWidget* context, const QJsonObject& item);
void showBudgetHistoryDialog(QWidget* context, const QJsonObject& budget, const JsonList& history);
// The link the patient accepts the budget through: copied, or sent through WhatsApp with a ready message.
void showAcceptanceLinkDialog(QWidget* context, const QString& budgetName, const QString& url);

// The ready message and WhatsApp's click-to-chat address that carries it.
QString acceptanceMessage(const QString& budgetName, const QString& url);
QString whatsAppShareAddress(const QString& message);

} // namespace oravela
