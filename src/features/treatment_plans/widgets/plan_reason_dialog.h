#pragma once

#include "features/treatment_plans/widgets/plan_dialog_send.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// The texts of a question that asks why (a change of an approved plan, a deletion of a plan or template).
struct PlanReasonQuestion
{
    QString title;
    QString label;
    QString note;
    QString confirmLabel;
    // The trimmed reason needs at least this many characters before the confirm button enables.
    int minimumLength = 1;
    // The wide-window width asked for (the dialog never leaves a small window).
    int width = 420;
    // On wide windows the dialog then grows with the window (up to the form dialogs' cap), and keeps the
    // form dialogs' small width on others.
    bool growsWithWindow = false;
    // ModalAnswers key; the answer is the reason text.
    QString dialogKey;
    bool destructive = false;
    // Words a refusal shown in the dialog instead of "<failureContext>: why".
    std::function<QString(std::exception_ptr)> failureWording {};
};

// The trimmed reason, or none when the user gave up.
QCoro::Task<std::optional<QString>> askPlanReason(QWidget* context, PlanReasonQuestion question);

// The question with its write: the dialog sends `send(reason)` itself and closes only once it succeeded; a
// refusal keeps it open with the reason typed, told as "<failureContext>: why". An answer given in advance
// (ModalAnswers) never reaches the button: it is sent once the dialog answered, and its failure is thrown.
QCoro::Task<PlanReasonSent> askPlanReasonAndSend(
    QWidget* context, PlanReasonQuestion question, QString failureContext, std::function<QCoro::Task<>(QString)> send);

inline const QString planJustificationDialogKey = QStringLiteral("plan_justification");
inline const QString planDeletionDialogKey = QStringLiteral("plan_delete");
inline const QString planTemplateDeletionDialogKey = QStringLiteral("plan_template_delete");
// "Justificar alteração", asked before a change of an approved plan.
PlanReasonQuestion planJustificationQuestion();
// "Justificar alteração": the empty text at once when no reason is required (a plan never approved), the
// reason otherwise, none when the user gave up.
QCoro::Task<std::optional<QString>> askPlanJustification(QWidget* context, bool required);

} // namespace oravela
