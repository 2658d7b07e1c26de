/*
 * Shows the details of one charge in a dialog that opens before they have arrived. A single field
 * stays in the form grid for the dialog's whole life, and its content is swapped through
 * replaceBody: first a spinner, then either the details or an error line. The request is tied to
 * the dialog with whileAlive, which leads to showDetails or showFailure. The helpers below
 * showDetails add to the layout of a body not yet on screen, and find the parent for their labels
 * through that layout.
 */
#include "features/payment_account/widgets/charge_details_dialog.h"

#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/payment_account/models/patient_charge_texts.h"
#include "features/payment_account/widgets/charge_badges.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

AppDialogTitle* chargeDetailsTitle()
{
    auto* title = new AppDialogTitle(QStringLiteral("Detalhes da cobrança"));
    title->setNamedIcon(QStringLiteral("receipt"), appColors().sage600);
    return title;
}

} // namespace

ChargeDetailsDialog::ChargeDetailsDialog(QWidget* context, QCoro::Task<QJsonObject> details)
    : AppFormDialog(context, chargeDetailsTitle(), FormDialogSizing { 680, 1100 })
    , m_field(new QWidget)
{
    setObjectName(QStringLiteral("chargeDetailsDialog"));
    m_field->setObjectName(QStringLiteral("chargeDetailsField"));
    auto* column = new QVBoxLayout(m_field);
    column->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_field);
    auto* waiting = new QWidget;
    auto* centred = new QHBoxLayout(waiting);
    centred->addStretch(1);
    centred->addWidget(new BusySpinner(28, appColors().sage600, waiting));
    centred->addStretch(1);
    replaceBody(waiting);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    // The invalid QVariant means no answer; showChargeDetailsDialog ignores the result anyway.
    connect(close, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
    setActions({ close });
    // Comes last, so that the field and its spinner are in place whenever one of the two callbacks
    // swaps the content.
    whileAlive(
        this, std::move(details), [this](const QJsonObject& answer) { showDetails(answer); },
        [this](std::exception_ptr error) { showFailure(error); });
}

// Swaps the whole content of the field. The new body may be built without a parent, as it gets one
// here.
void ChargeDetailsDialog::replaceBody(QWidget* body)
{
    QLayout* column = m_field->layout();
    // takeAt() hands the layout item to the caller but leaves its widget alone, so the item is
    // deleted here and the widget separately, through the event loop.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    body->setParent(m_field);
    column->addWidget(body);
    // setParent() leaves a widget hidden, so it has to be shown explicitly, and before the dialog
    // is sized again.
    body->show();
    updateSizing();
}

void ChargeDetailsDialog::showFailure(std::exception_ptr error)
{
    const QString fallback = QStringLiteral("Não foi possível carregar os detalhes da cobrança.");
    // Only a failed request has a message worth showing to the user; other errors get the general
    // sentence.
    const QString text = isRequestFailure(error) ? messageFromError(error, fallback) : fallback;
    QLabel* line = chargeText(text, 14, ChargeTextLook::plain, nullptr);
    line->setObjectName(QStringLiteral("chargeDetailsError"));
    line->setProperty("textRole", QStringLiteral("danger"));
    replaceBody(line);
}

void ChargeDetailsDialog::showDetails(const QJsonObject& details)
{
    if (details.isEmpty()) {
        // An empty answer counts as a failure. There is no exception to pass on, hence the null
        // pointer.
        showFailure({});
        return;
    }
    // Built whole before it is shown, so the dialog measures every line at once.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Both amounts get a line in any case, while the dates below appear only when the answer has
    // them.
    addDetailLine(column, QStringLiteral("Valor cobrado"), chargeMoney(details.value(u"value_cents")));
    addDetailLine(column, QStringLiteral("Líquido no Asaas"), chargeMoney(details.value(u"net_value_cents")));
    // Both tests are needed: value() of a missing key is Undefined, for which isNull() is false,
    // so a check for null alone would let a missing date through.
    if (details.contains(u"due_date") && !details.value(u"due_date").isNull())
        addDetailLine(column, QStringLiteral("Vencimento"), chargeDateText(details.value(u"due_date")));
    if (details.contains(u"payment_date") && !details.value(u"payment_date").isNull())
        addDetailLine(column, QStringLiteral("Pagamento"), chargeDateText(details.value(u"payment_date")));
    // A missing or null `installment` is not an object either, so a charge paid in one go ends
    // with the lines above.
    if (details.value(u"installment").isObject())
        addSchedule(column, details.value(u"installment").toObject());
    replaceBody(body);
}

void ChargeDetailsDialog::addDetailLine(QVBoxLayout* column, const QString& label, const QString& value)
{
    // Works because the layout is already installed on the body widget; for a layout without a
    // widget parentWidget() would be null and the labels would have no parent.
    QWidget* holder = column->parentWidget();
    auto* row = new QHBoxLayout;
    // The stretch goes to the label, which pushes the value to the right edge.
    row->addWidget(chargeText(label, 14, ChargeTextLook::muted, holder), 1);
    QLabel* shown = chargeText(value, 14, ChargeTextLook::semiBold, holder);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(shown);
    column->addLayout(row);
}

void ChargeDetailsDialog::addSchedule(QVBoxLayout* column, const QJsonObject& installment)
{
    QWidget* holder = column->parentWidget();
    column->addWidget(chargeText(QStringLiteral("Cronograma do parcelamento"), 15, ChargeTextLook::semiBold, holder));
    // Without a readable count the line starts with "-". With a count of 3 it reads "3 parcelas ·
    // … no total · … líquido", where both amounts are those of the whole instalment plan, not of
    // one payment.
    const QString count = jsonIdAsString(installment.value(u"installment_count")).value_or(QStringLiteral("-"));
    column->addWidget(chargeText(count + QStringLiteral(" parcelas · ") + chargeMoney(installment.value(u"value_cents"))
            + QStringLiteral(" no total · ") + chargeMoney(installment.value(u"net_value_cents"))
            + QStringLiteral(" líquido"),
        13, ChargeTextLook::muted, holder));
    // One tile for each payment, in the order of the answer; nothing is sorted here.
    for (const QJsonObject& payment : readList(installment, u"payments"))
        column->addWidget(installmentPaymentTile(payment, holder));
}

QWidget* ChargeDetailsDialog::installmentPaymentTile(const QJsonObject& payment, QWidget* parent)
{
    QFrame* tile = chargeBox(QStringLiteral("installmentPaymentTile"), 6, parent);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    auto* heading = new QHBoxLayout;
    // Payment number 2 gives "Parcela 2"; without a readable number the heading is "Parcela -" and
    // the tile is shown all the same.
    const QString number = jsonIdAsString(payment.value(u"number")).value_or(QStringLiteral("-"));
    heading->addWidget(chargeText(QStringLiteral("Parcela ") + number, 14, ChargeTextLook::semiBold, tile), 1);
    heading->addWidget(makeChargeBadge(installmentPaymentBadge(readText(payment, u"status")), tile));
    column->addLayout(heading);
    column->addWidget(chargeText(chargeMoney(payment.value(u"value_cents")) + QStringLiteral(" · vence em ")
            + chargeDateText(payment.value(u"due_date")),
        12, ChargeTextLook::muted, tile));
    // The expected credit date is optional, so the tile has two or three lines; as with the due
    // date above, missing and null are tested separately.
    if (payment.contains(u"estimated_credit_date") && !payment.value(u"estimated_credit_date").isNull())
        column->addWidget(
            chargeText(QStringLiteral("Crédito previsto em ") + chargeDateText(payment.value(u"estimated_credit_date")),
                12, ChargeTextLook::muted, tile));
    return tile;
}

QCoro::Task<> showChargeDetailsDialog(QWidget* context, QCoro::Task<QJsonObject> details)
{
    // A task can only be moved, so the dialog becomes the one that waits for the request; this
    // coroutine waits just for the dialog.
    auto* dialog = new ChargeDetailsDialog(context, std::move(details));
    auto running = runAppDialog(dialog, ChargeDetailsDialog::dialogKey);
    co_await std::move(running);
}

} // namespace oravela

#include "moc_charge_details_dialog.cpp"
