#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// What the patient's "Criar novo Plano" asked for: a plan (blank or from a template, with its seller) or a
// one-off service, which is booked in the agenda instead.
struct PlanCreateChoice
{
    bool singleService = false;
    std::optional<QString> templateId;
    std::optional<qint64> sellerId;
};

struct PlanCreateQuestion
{
    // The tab shows its quotes: "Novo orçamento".
    bool quotes = false;
    JsonList members;
    JsonList templates;
    // Owners and admins may manage the templates from the dialog.
    bool mayManageTemplates = false;
    // Reloads the templates after the manage dialog; a failure keeps the ones shown.
    std::function<QCoro::Task<JsonList>()> reloadTemplates;
};

// ModalAnswers key; the answer is a map of "kind" ("plan" or "single"), "template" and "seller".
inline const QString planCreateDialogKey = QStringLiteral("plan_create");

// None when the user gave up.
QCoro::Task<std::optional<PlanCreateChoice>> askPlanCreateChoice(QWidget* context, PlanCreateQuestion question);

} // namespace oravela
