/*
 * Builds two dialogs about a plan: one for its activities, one for its instalments. The activities
 * dialog opens on a spinner, and its owner calls showDashboard() again with the outcome; each call
 * replaces the whole column. Its payment and record buttons only emit signals and leave the dialog
 * open. The instalments dialog is awaited instead and comes back as a yes or no.
 */
#include "features/revenue/widgets/plan_overview_detail_dialog.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/revenue/models/treatment_plans_overview_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString planDetailTitle(const QJsonObject& plan)
{
    return readText(plan, u"patient_name", QStringLiteral("Paciente")) + QStringLiteral(" · ")
        + readText(plan, u"title", QStringLiteral("Plano"));
}

QWidget* planDetailActivity(const QJsonObject& group)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("planActivityLine"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    // A count that is missing or not readable as a whole number is taken as 0, so the row is still
    // drawn.
    const qint64 sold = jsonWholePart(group.value(u"sold")).value_or(0);
    const qint64 executed = jsonWholePart(group.value(u"executed")).value_or(0);
    QLabel* label = makeWrappedLabel(readText(group, u"label", QStringLiteral("Atividade")), row);
    line->addWidget(label, 1);
    auto* bar = new QProgressBar(row);
    bar->setFixedWidth(120);
    bar->setTextVisible(false);
    bar->setRange(0, 1000);
    // The bar works in thousandths: 3 done of 8 sold gives 375. More done than sold, say 5 of 4,
    // would give 1250 and is held at 1000, while the text beside it still reads 5/4. Nothing sold
    // leaves the bar empty and avoids dividing by zero.
    bar->setValue(sold > 0 ? int(std::clamp<qint64>(executed * 1000 / sold, 0, 1000)) : 0);
    line->addWidget(bar);
    auto* count = new QLabel(QString::number(executed) + u'/' + QString::number(sold), row);
    count->setTextFormat(Qt::PlainText);
    // Counts narrower than this take the same room, which keeps the bars of different rows in
    // line.
    count->setMinimumWidth(48);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(count);
    return row;
}

// Only builds the dialog; showPlanInstallmentsDialog() runs it and reads the answer that the two
// buttons leave: true for the schedule, false for closing.
AppFormDialog* planInstallmentsDialog(QWidget* context, const QJsonObject& plan, const JsonList& installments)
{
    auto* dialog = new AppFormDialog(context, planDetailTitle(plan), FormDialogSizing { .requestedWidth = 640 });
    dialog->setObjectName(QStringLiteral("planInstallmentsDialog"));
    // Read once, so that all the badges are judged against the same day even if midnight passes
    // while the rows are built.
    const QDate today = readProvider(clinicClockProvider).today();
    if (installments.isEmpty())
        dialog->fields()->addFullWidthField(
            makeWrappedLabel(QStringLiteral("Nenhuma parcela lançada neste plano."), dialog, "muted"));
    for (int index = 0; index < installments.size(); ++index) {
        const QJsonObject& installment = installments.at(index);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("planInstallmentRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        // Without a number of its own an instalment takes its place in the list: the third one, at
        // index 2, shows 3.
        const qint64 number = jsonWholePart(installment.value(u"installment_number")).value_or(index + 1);
        line->addWidget(makeWrappedLabel(QString::number(number), row, "muted"));
        const std::optional<QDate> due = parseServiceDate(installment.value(u"due_date"));
        line->addWidget(
            makeWrappedLabel(due ? due->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—"), row), 1);
        // Kept optional rather than defaulted to 0, so an unknown amount is not mistaken for a
        // free instalment. Whether prices are hidden is read from the plan and so holds for all
        // its rows.
        const std::optional<qint64> cents = jsonWholePart(installment.value(u"amount_cents"));
        line->addWidget(
            makeWrappedLabel(moneyFromCents(cents, QStringLiteral("—"), readBool(plan, u"prices_hidden")), row));
        const PlanOverviewBadge badge = planInstallmentBadge(installment, today);
        line->addWidget(new AppBadge(badge.label, badge.tone, {}, row));
        dialog->fields()->addFullWidthField(row);
    }
    QPushButton* schedule = makeTextButton(QStringLiteral("Ver no cronograma"));
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"));
    QObject::connect(schedule, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    dialog->setActions({ schedule, close });
    return dialog;
}

} // namespace

// The title is read from `plan` before it is moved into `m_plan`: base classes are initialised
// ahead of members, whatever the order in the list.
PlanOverviewDetailDialog::PlanOverviewDetailDialog(QWidget* context, QJsonObject plan)
    : AppFormDialog(context, planDetailTitle(plan), FormDialogSizing { .requestedWidth = 640, .heightFraction = 0.7 })
    , m_plan(std::move(plan))
{
    setObjectName(QStringLiteral("planOverviewDetail"));
    auto* activities = new QWidget;
    m_activities = new QVBoxLayout(activities);
    m_activities->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(activities);
    QPushButton* payments = makeOutlinedButton(QStringLiteral("Pagamentos"));
    payments->setIcon(appIcon(AppIconKind::receipt, currentAccent().primary, 18));
    connect(payments, &QPushButton::clicked, this, &PlanOverviewDetailDialog::paymentsRequested);
    QList<QPushButton*> actions { payments };
    // Without a patient id there is no record to open, so the button is not made.
    if (jsonIdAsString(m_plan.value(u"patient_id"))) {
        QPushButton* record = makeOutlinedButton(QStringLiteral("Abrir o plano na ficha"));
        connect(record, &QPushButton::clicked, this, &PlanOverviewDetailDialog::recordRequested);
        actions.append(record);
    }
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, [this] { closeWith(true); });
    actions.append(close);
    setActions(actions);
    // Needs `m_activities`, so it follows the layout's creation. The spinner stays until the owner
    // reports a result.
    showDashboard(std::nullopt, true);
}

// The states are tested in order: loading wins even if a dashboard is passed along, then a missing
// dashboard reads as a failed load, and a dashboard without groups as a plan without activities.
void PlanOverviewDetailDialog::showDashboard(const std::optional<QJsonObject>& dashboard, bool loading)
{
    // The old content goes first in every case, so repeated calls never pile up rows or leave a
    // spinner behind.
    deleteLayoutItems(m_activities);
    if (loading) {
        auto* spinner = new BusySpinner(28, currentAccent().primary);
        m_activities->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    if (!dashboard) {
        m_activities->addWidget(
            makeWrappedLabel(QStringLiteral("Não foi possível carregar o resumo deste plano."), nullptr, "muted"));
        return;
    }
    const JsonList groups = readList(*dashboard, u"groups");
    if (groups.isEmpty()) {
        m_activities->addWidget(
            makeWrappedLabel(QStringLiteral("Este plano não tem atividades cadastradas."), nullptr, "muted"));
        return;
    }
    for (const QJsonObject& group : groups)
        m_activities->addWidget(planDetailActivity(group));
}

// The plan and the list are taken by value so that the coroutine holds its own copies, whatever
// the caller does with theirs while the dialog is open.
QCoro::Task<bool> showPlanInstallmentsDialog(QWidget* context, QJsonObject plan, JsonList installments)
{
    QCoro::Task<std::optional<QVariant>> showing
        = runAppDialog(planInstallmentsDialog(context, plan, installments), QStringLiteral("plan_installments"));
    const std::optional<QVariant> answer = co_await std::move(showing);
    // A dialog that ends without an answer counts as false, the same as its close button.
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_plan_overview_detail_dialog.cpp"
