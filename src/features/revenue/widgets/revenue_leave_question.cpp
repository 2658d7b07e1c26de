/*
 * Asks what to do with a half-filled revenue form and hands the choice back as text.
 * askRevenueLeave() builds the dialog, runs it under its key and suspends until it closes; the
 * string a button passes to closeWith() is the string the caller receives.
 */
#include "features/revenue/widgets/revenue_leave_question.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

AppDialog* revenueLeaveDialog(QWidget* context)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("revenueLeaveQuestion"));
    dialog->setWindowTitle(QStringLiteral("Sair sem salvar?"));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 520)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Sair sem salvar?")));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Você tem dados preenchidos. Deseja sair sem salvar ou salvar como rascunho?"), dialog));
    QPushButton* stay = makeTextButton(QStringLiteral("Continuar editando"));
    QPushButton* discard = makeTextButton(QStringLiteral("Sair sem salvar"));
    QPushButton* draft = makeFilledButton(QStringLiteral("Salvar como rascunho"));
    // These three strings are the contract with the caller; renaming one here means changing the
    // code that compares it.
    QObject::connect(stay, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("stay")); });
    QObject::connect(
        discard, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("discard")); });
    QObject::connect(draft, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("draft")); });
    column->addWidget(new DialogActions({ stay, discard, draft }));
    // Keyboard focus starts on the choice that keeps the typed data.
    draft->setFocus();
    return dialog;
}

} // namespace

QCoro::Task<std::optional<QString>> askRevenueLeave(QWidget* context)
{
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(revenueLeaveDialog(context), revenueLeaveQuestionKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // A dismissal stays distinct from "stay": the caller gets nullopt, not a string, and has to
    // handle both.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela
