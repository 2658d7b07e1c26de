#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The CRM's dialogs every CRM screen opens. Each loads and saves through the service itself; a save keeps its
// dialog open, with what was typed, until the service took it.

// Edits one lead (its members, stages and, for a converted lead, the patient's open quotes are loaded
// first); true once the lead was saved, or when it may have been (an answer lost: the caller reads it again).
QCoro::Task<bool> showCrmEditLeadDialog(QWidget* context, QJsonObject lead);

// Registers a call to a lead, or to a patient (`patient`), whose last calls it then lists; true once saved, or
// when it may have been (an answer lost).
QCoro::Task<bool> showCrmCallDialog(QWidget* context, QJsonObject record, bool patient = false);

// Why a lead was lost: none when cancelled (or when the clinic's reasons could not be read, which it says),
// the empty text for "Não informar", else the reason. Callers send it as "lost_reason".
QCoro::Task<std::optional<QString>> showCrmLossReasonDialog(QWidget* context);

// Adds or renames stages of the lead funnel; the caller reloads its stages afterwards.
QCoro::Task<> showCrmStagesQuickDialog(QWidget* context);

// Creates, edits and deletes the clinic's lead tags; the caller reloads its tags afterwards.
QCoro::Task<> showCrmTagsDialog(QWidget* context);

// Asks, then deletes the lead: true once deleted, false when the user did not confirm. A failed deletion is
// thrown to the caller.
QCoro::Task<bool> deleteCrmLeadWithConfirmation(QWidget* context, QJsonObject lead);

// A lead's history of contacts and a new contact; with `suggestReply` the AI suggests a reply once the history
// has loaded.
QCoro::Task<> showCrmLeadInteractionsDialog(QWidget* context, QJsonObject lead, bool suggestReply = false);

// What the new-lead dialog starts from. With a fixed stage the lead goes there (no stage choice, the stage's
// name in the title); otherwise the user picks one of `stages`, the first at first.
struct CrmNewLeadInputs
{
    JsonList stages;
    JsonList members;
    std::optional<QString> fixedStageId = std::nullopt;
    QString fixedStageName = {};
    // Asks "Valor estimado (R$)" too.
    bool askValue = false;
};

// ModalAnswers key of the new-lead dialog; the answer stands for whether a lead was created.
inline const QString crmNewLeadDialogKey = QStringLiteral("crmNewLead");

// Creates a lead; true once the service created it.
QCoro::Task<bool> showCrmNewLeadDialog(QWidget* context, CrmNewLeadInputs inputs);

} // namespace oravela
