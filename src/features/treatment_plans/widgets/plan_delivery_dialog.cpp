/*
 * Lets the user choose which products of a plan are handed over now, how many and from which lot,
 * and sends that as one delivery. Each product has a shared DeliveryLine that ties its data to its
 * controls; the row builder, the lot loader and the submission all work on the same lines. The
 * dialog opens at once and the lots arrive while it is shown. The result of sending is kept in a
 * shared DeliveryOutcome, which tells a refusal from a lost answer and decides what the caller
 * gets when the dialog ends.
 */
#include "features/treatment_plans/widgets/plan_delivery_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/treatment_plans/models/plan_dashboard_rules.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>
#include <variant>

namespace oravela {

namespace {

// One product of the delivery with its controls.
struct DeliveryLine
{
    QJsonObject item;
    QString stockItemId;
    // The most that may leave now: it fills the quantity field at first and is the upper limit
    // when the delivery is checked.
    qint64 deliverable = 0;
    // The row owns the controls. The lines are also held by the loading coroutine, which can
    // outlast the dialog, so these pointers turn null instead of dangling.
    QPointer<QCheckBox> selected;
    QPointer<QLineEdit> quantity;
    QPointer<AppSelectField> lot;
    QPointer<QLabel> lotNote;
    QString unit() const { return readText(item, u"unit", QStringLiteral("un")); }
    QString label() const { return readText(item, u"label", QStringLiteral("Produto")); }
};

using DeliveryLines = std::vector<std::shared_ptr<DeliveryLine>>;

// Each row starts ticked with the full amount still to deliver, so confirming without changes
// delivers everything. The lot field stays disabled until loadDeliveryLots has filled it.
QWidget* deliveryRow(const std::shared_ptr<DeliveryLine>& line)
{
    QWidget* row = makePlanCard(QStringLiteral("planDeliveryLine"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    line->selected = new QCheckBox(row);
    line->selected->setChecked(true);
    layout->addWidget(line->selected);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(line->label(), row));
    texts->addWidget(
        makeWrappedLabel(QStringLiteral("Faltam %1 %2").arg(line->deliverable).arg(line->unit()), row, "caption"));
    layout->addLayout(texts, 3);
    line->quantity = makePlanDigitsEdit(QStringLiteral("planDeliveryQuantity"), row);
    line->quantity->setText(QString::number(line->deliverable));
    auto* unit = new FieldAffix(line->quantity, line->unit(), FieldAffix::Side::end);
    unit->setObjectName(QStringLiteral("planDeliveryUnit"));
    auto* quantityFrame = new AppFieldFrame(QStringLiteral("Qtd"), line->quantity, row);
    quantityFrame->setFixedWidth(132);
    layout->addWidget(quantityFrame, 0, Qt::AlignTop);
    auto* lotColumn = new QVBoxLayout;
    line->lot = new AppSelectField(QStringLiteral("Lote"), row);
    line->lot->setObjectName(QStringLiteral("planDeliveryLot"));
    // The null value stands for the default lot and ends up as a delivery without "lot_id".
    line->lot->setOptions({ { QVariant(), QStringLiteral("Lote padrão") } });
    line->lot->setEnabled(false);
    lotColumn->addWidget(line->lot);
    line->lotNote = makeWrappedLabel(QStringLiteral("Carregando lotes…"), row, "caption");
    lotColumn->addWidget(line->lotNote);
    layout->addLayout(lotColumn, 3);
    // Ticking a row again must not enable a lot field that has nothing to choose: one option is
    // just the default lot, so at least two are needed.
    QObject::connect(line->selected, &QCheckBox::toggled, row, [line](bool on) {
        line->quantity->setEnabled(on);
        line->lot->setEnabled(on && line->lot->options().size() > 1);
    });
    return row;
}

// Asks for the lots one product after another and fills each row as its answer comes. The
// parameters are taken by value because the coroutine goes on after its caller has moved past the
// call.
QCoro::Task<> loadDeliveryLots(QPointer<QWidget> dialog, DeliveryLines lines)
{
    for (const std::shared_ptr<DeliveryLine>& line : lines) {
        JsonList lots;
        // The try is inside the loop, so one failed request does not keep the remaining products
        // from getting their lots.
        try {
            auto asking = readProvider(stockApiProvider).getStockLots(line->stockItemId, false, true);
            auto awaitedLots = co_await std::move(asking);
            lots = std::move(awaitedLots);
        } catch (...) {
            // Without its lots the line goes out of the balance, as an item without lots.
        }
        // The dialog may have been closed during the wait; then there is nothing left to fill and
        // the remaining requests are not made.
        if (!dialog)
            co_return;
        QList<AppSelectOption> options { { QVariant(), QStringLiteral("Lote padrão") } };
        for (const QJsonObject& lot : lots)
            options.append({ jsonIdAsString(lot.value(u"id")).value_or(QString()), planLotLabel(lot) });
        if (line->lot) {
            line->lot->setOptions(options);
            // Follows the tick as it is now: a row unticked while its lots were loading stays
            // disabled, and the toggled handler enables it later.
            line->lot->setEnabled(line->selected && line->selected->isChecked() && !lots.isEmpty());
        }
        if (line->lotNote) {
            // The loading note becomes the no-lot text, or is emptied and hidden when there are
            // lots to choose from.
            line->lotNote->setText(lots.isEmpty() ? QStringLiteral("Item sem lote: sai do saldo") : QString());
            line->lotNote->setVisible(lots.isEmpty());
        }
    }
}

// The deliveries to send, or the notice that stops the submission.
std::variant<JsonList, QString> deliveriesOf(const DeliveryLines& lines)
{
    // Stops at the first problem, so either every ticked line is valid and goes out, or nothing
    // does and the user gets one notice.
    JsonList deliveries;
    for (const std::shared_ptr<DeliveryLine>& line : lines) {
        // Unticked rows are skipped before their quantity is read, so a wrong number left in one
        // does not block the others.
        if (!line->selected || !line->selected->isChecked())
            continue;
        bool ok = false;
        // An empty field fails to convert and "0" is below 1, so both get the first notice. With 3
        // units to deliver, "4" gets the second one and "3" passes.
        const qint64 quantity = line->quantity->text().trimmed().toLongLong(&ok);
        if (!ok || quantity < 1)
            return line->label() + QStringLiteral(": informe quantas unidades saem.");
        if (quantity > line->deliverable)
            return QStringLiteral("%1: o plano tem %2 %3 por entregar.")
                .arg(line->label(), QString::number(line->deliverable), line->unit());
        QJsonObject delivery { { "stock_item_id", line->stockItemId }, { "quantity", quantity } };
        const QVariant lot = line->lot ? line->lot->value() : QVariant();
        if (!lot.isNull())
            delivery.insert(QStringLiteral("lot_id"), lot.toString());
        deliveries.append(delivery);
    }
    // Reached with an empty list when no row is ticked; an empty delivery is not sent.
    if (deliveries.isEmpty())
        return QStringLiteral("Marque pelo menos um produto para entregar.");
    return deliveries;
}

// What the delivery sent came to: the dashboard it answered, or whether its answer was lost.
struct DeliveryOutcome
{
    // Stays empty until a delivery succeeds.
    QJsonObject dashboard;
    bool unconfirmed = false;
    // What the delivery whose answer was lost sent: only the same one again is its retry.
    std::optional<JsonList> lost;
};

// The outcome is shared with the function that opened the dialog, which reads it after the dialog
// has ended, whether or not this succeeded.
QCoro::Task<> sendPlanDelivery(
    QPointer<QWidget> context, QString planId, JsonList deliveries, std::shared_ptr<DeliveryOutcome> outcome)
{
    auto sending = readProvider(treatmentPlanApiProvider).deliverTreatmentPlanItems(planId, deliveries);
    QJsonObject answer;
    try {
        auto awaitedAnswer = co_await std::move(sending);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        // Both fields are set together: a failure with a known outcome leaves nothing to compare a
        // retry with, while an unknown one keeps the exact deliveries sent. The error is then
        // thrown on, so that the save action can report it.
        outcome->unconfirmed = isOutcomeUnknown(std::current_exception());
        outcome->lost = outcome->unconfirmed ? std::optional(deliveries) : std::nullopt;
        throw;
    }
    // A confirmed delivery clears what an earlier lost answer left behind; otherwise the same
    // retry would still count as unconfirmed.
    outcome->unconfirmed = false;
    outcome->lost.reset();
    outcome->dashboard = readMap(answer, u"dashboard");
    // The notice is shown on the widget behind the dialog, which may itself have closed while the
    // request was running.
    if (context)
        AppNotice::success(context,
            deliveries.size() == 1
                ? QStringLiteral("Entrega registrada: o estoque já baixou.")
                : QStringLiteral("Entrega registrada: %1 produtos baixaram do estoque.").arg(deliveries.size()));
}

} // namespace

// Ends in one of three ways: nothing when the user left with no delivery in doubt, an empty object
// when a delivery may have gone through, or the dashboard that came with a successful one.
QCoro::Task<std::optional<QJsonObject>> showPlanDeliveryDialog(QWidget* context, JsonList items, QString planId)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Entregar produtos"), { .baseWidth = 720, .cap = 1100 });
    dialog->setObjectName(QStringLiteral("planDeliveryDialog"));
    dialog->fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral(
            "Marque o que o paciente leva agora. O estoque baixa no lote escolhido e a entrega fica registrada "
            "no plano."),
        dialog, "muted"));
    DeliveryLines lines;
    for (const QJsonObject& item : items) {
        auto line = std::make_shared<DeliveryLine>();
        line->item = item;
        // A product without an id is kept in the list with an empty one.
        line->stockItemId = jsonIdAsString(item.value(u"stock_item_id")).value_or(QString());
        line->deliverable = planDeliverableUnits(item);
        lines.push_back(line);
        dialog->fields()->addFullWidthField(deliveryRow(line));
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makePlanIconButton(QStringLiteral("Confirmar entrega"), QStringLiteral("outbox"), true);
    confirm->setObjectName(QStringLiteral("planDeliveryConfirm"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setActions({ cancel, confirm });
    auto* save = new SaveAction(dialog, confirm, QStringLiteral("Entrega"));
    // Cancelling is locked during the request, so that button cannot close the dialog before the
    // outcome is known.
    save->lockWhileSaving({ cancel });
    save->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível registrar a entrega."));
    });
    // Created once per dialog and not per click, so a second attempt can be compared with what the
    // first one sent.
    const auto reply = std::make_shared<DeliveryOutcome>();
    const QPointer<AppFormDialog> guarded(dialog);
    const QPointer<QWidget> owner(context);
    // The handler holds the lines and the outcome by shared pointer, as later clicks need them.
    // The dialog is held through a guarded pointer.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [guarded, owner, save, lines, planId, reply] {
        const std::variant<JsonList, QString> checked = deliveriesOf(lines);
        // A problem is shown over the dialog, which stays open with the fields as the user left
        // them.
        if (const QString* problem = std::get_if<QString>(&checked)) {
            AppNotice::info(guarded, *problem);
            return;
        }
        // Suppose the answer to 2 units was lost. Confirming 2 again runs under the same action as
        // a retry, while changing it to 3 starts a new action first.
        const JsonList deliveries = std::get<JsonList>(checked);
        // Other units or lots after a lost answer are another delivery, which the first answer does not cover.
        if (reply->lost && *reply->lost != deliveries)
            save->startNewAction();
        save->run([owner, deliveries, planId, reply] { return sendPlanDelivery(owner, planId, deliveries, reply); });
    });
    // Not awaited: a QCoro task starts running when called, so the dialog below opens without
    // waiting for the lots.
    loadDeliveryLots(guarded.data(), lines);
    auto running = runAppDialog(dialog, planDeliveryDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // Left after a delivery whose answer was lost: the stock may have gone, so the summary reads itself again.
    if (!answer)
        co_return reply->unconfirmed ? std::optional(QJsonObject()) : std::nullopt;
    co_return reply->dashboard;
}

} // namespace oravela
