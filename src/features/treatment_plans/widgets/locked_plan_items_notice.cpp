/*
 * Tells the user that an update kept some sessions in the plan, and waits until the dialog is
 * closed. The count picks singular or plural in both the title and the text, so the two tests must
 * agree.
 */
#include "features/treatment_plans/widgets/locked_plan_items_notice.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

QString lockedPlanItemsText(int count)
{
    // With 3 the text reads "3 sessões continuaram" and "foram usadas ou têm"; with 1, "1 sessão
    // continuou" and "foi usada ou tem".
    const bool many = count > 1;
    // The first arg() fills %1, which leaves %2 and %3 for the two texts of the second.
    return QStringLiteral(
        "Plano atualizado, mas %1 %2 no plano porque já %3 agendamento ativo. Para tirar do plano uma "
        "sessão ainda não realizada, cancele o agendamento dela e edite de novo.")
        .arg(count)
        .arg(many ? QStringLiteral("sessões continuaram") : QStringLiteral("sessão continuou"),
            many ? QStringLiteral("foram usadas ou têm") : QStringLiteral("foi usada ou tem"));
}

QCoro::Task<> showLockedPlanItemsNotice(QWidget* context, int count)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("lockedPlanItemsDialog"));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(
        count > 1 ? QStringLiteral("Sessões mantidas no plano") : QStringLiteral("Sessão mantida no plano")));
    column->addWidget(makeWrappedLabel(lockedPlanItemsText(count), dialog));
    QPushButton* ok = makeFilledButton(QStringLiteral("Entendi"));
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    column->addWidget(new DialogActions({ ok }));
    auto running = runAppDialog(dialog, lockedPlanItemsDialogKey);
    // How the dialog was closed makes no difference, so the answer is dropped.
    co_await std::move(running);
}

} // namespace oravela
