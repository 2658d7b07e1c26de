/*
 * Asks which attendances already done should be absorbed by a plan being approved, and hands the
 * answer back through a coroutine. The rows, the confirm button and the result share one list of
 * ids: a check box edits the list, then relabels the button, whose click returns the list as it
 * stands. The answer has three forms that the caller must tell apart: no value when the dialog is
 * dismissed, an empty list to approve without linking, and a list of ids to link.
 */
#include "features/treatment_plans/widgets/plan_link_attendance_dialog.h"

#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "domain/financial/financial_entry.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

// The date is tried as an instant first and as a plain day second, and a part that is missing adds
// nothing. The separator therefore appears only when both day and amount are there.
QString planLinkAttendanceSubtitle(const QJsonObject& row)
{
    QStringList parts;
    if (const std::optional<QDateTime> date = serviceClinicTime(row.value(u"date")))
        parts.append(date->toString(QStringLiteral("dd/MM/yyyy")));
    else if (const std::optional<QDate> day = parseServiceDate(row.value(u"date")))
        parts.append(day->toString(QStringLiteral("dd/MM/yyyy")));
    const QJsonValue amount = row.value(u"amount_cents");
    // Only an absent or null amount is left out; an amount of 0 cents is still shown.
    if (!amount.isUndefined() && !amount.isNull())
        parts.append(formatFinancialCents(jsonWholePart(amount)));
    return parts.join(QStringLiteral(" · "));
}

QString planLinkPaymentStatusLabel(const QJsonObject& row)
{
    const QString status = readText(row, u"payment_status", QStringLiteral("none"));
    if (status == u"paid")
        return QStringLiteral("Pago");
    if (status == u"partial")
        return QStringLiteral("Pago em parte");
    if (status == u"overdue")
        return QStringLiteral("Vencido");
    if (status == u"open")
        return QStringLiteral("Em aberto");
    if (status == u"none")
        return QStringLiteral("Sem cobrança");
    // A status with no label here is shown as it came instead of being passed off as one of the
    // known ones.
    return status;
}

namespace {

QWidget* planLinkRow(const QJsonObject& row, const std::shared_ptr<QStringList>& ticked, QPushButton* confirm,
    const std::function<void()>& relabel)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* box = new QCheckBox;
    box->setObjectName(QStringLiteral("planLinkRow"));
    // The id is read as text first and through jsonIdAsString otherwise, so the list holds strings
    // whichever way it was sent.
    const QString id
        = readText(row, u"appointment_id", jsonIdAsString(row.value(u"appointment_id")).value_or(QString()));
    box->setProperty("appointmentId", id);
    layout->addWidget(box, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeWrappedLabel(readText(row, u"service", QStringLiteral("Atendimento")), line, "subtitle"));
    texts->addWidget(makeWrappedLabel(planLinkAttendanceSubtitle(row), line, "caption"));
    layout->addLayout(texts, 1);
    const QString label = planLinkPaymentStatusLabel(row);
    layout->addWidget(new AppBadge(label, statusToneForLabel(label), {}, line), 0, Qt::AlignTop);
    // The confirm button is the connection's context because relabel writes to it: once the button
    // is destroyed the handler no longer runs.
    QObject::connect(box, &QCheckBox::toggled, confirm, [ticked, id, relabel](bool on) {
        // Removing before adding keeps an id in the list at most once. The order is that of
        // ticking: tick A, tick B, untick A and tick it again gives B, A.
        ticked->removeAll(id);
        if (on)
            ticked->append(id);
        relabel();
    });
    return line;
}

} // namespace

QCoro::Task<std::optional<QStringList>> showPlanLinkAttendanceDialog(QWidget* context, JsonList rows)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("planLinkAttendanceDialog"));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 520)));
    const QWidget* window = dialogParentFor(context);
    // Without a parent window the height limit is worked out for a 1366 by 768 one.
    dialog->setMaximumHeight(
        int(DialogMetrics::dialogHeight(window ? window->height() : 768, window ? window->width() : 1366)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Abater do plano o que já foi feito")));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("O paciente já fez estes atendimentos e ainda não pagou, e o plano também cobre. Marque o que "
                       "entra no plano: vira sessão feita na data original e a cobrança avulsa sai, porque quem cobra "
                       "agora é o plano."),
        dialog, "muted"));
    // Shared because the check box handlers and the confirm handler each keep hold of it, and all
    // must see the same ticks.
    const auto ticked = std::make_shared<QStringList>();
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* skip = makeOutlinedButton(QStringLiteral("Aprovar sem abater"));
    // Starts with the wording for no ticks, the same as the skip button; with two ticks relabel
    // turns it into "Aprovar e abater (2)".
    QPushButton* confirm = makeFilledButton(QStringLiteral("Aprovar sem abater"));
    confirm->setObjectName(QStringLiteral("planLinkConfirm"));
    const auto relabel = [confirm, ticked] {
        confirm->setText(ticked->isEmpty() ? QStringLiteral("Aprovar sem abater")
                                           : QStringLiteral("Aprovar e abater (%1)").arg(ticked->size()));
    };
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    for (const QJsonObject& row : rows)
        listLayout->addWidget(planLinkRow(row, ticked, confirm, relabel));
    listLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    // Counts 56 pixels a row and stops at 320: three rows ask for 168, six would ask for 336 and
    // get 320, and the rest is scrolled.
    scroll->setMinimumHeight(std::min<int>(int(rows.size()) * 56, 320));
    column->addWidget(scroll, 1);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Closes with an empty list and not with reject, since approving without linking is an answer
    // while reject is none.
    QObject::connect(skip, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringList()); });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, ticked] { dialog->closeWith(*ticked); });
    column->addWidget(new DialogActions({ cancel, skip, confirm }));
    auto running = runAppDialog(dialog, planLinkAttendanceDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer)
        co_return std::nullopt;
    // An empty list stays a present value here, so it is not mistaken for the cancelled case
    // above.
    co_return answer->toStringList();
}

} // namespace oravela
