#pragma once

#include "core/api/retried_write.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace oravela {

class AppDialog;

// A wrapped plain-text label with an optional text role ("caption", "muted").
QLabel* stockViewText(const QString& text, const QString& role = {});
// A caption over its value, as the item and kit windows show their facts.
QWidget* stockViewFact(const QString& label, const QString& value);

// Approves or denies the pending deletion of the record `dialog` shows: the notice, then the dialog
// closes after the whole record was deleted, else `reload` runs; a failure is said, then `failed` runs.
// `writes` (the dialog's) keeps a decision's key for its retry after a lost answer.
void decideStockPendingDeletion(AppDialog* dialog, RetriedWrite<QString>& writes, const QJsonObject& record,
    bool approve, std::function<void()> reload, std::function<void()> failed);

} // namespace oravela
