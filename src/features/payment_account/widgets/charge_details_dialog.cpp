#include "features/payment_account/widgets/charge_details_dialog.h"

#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/data/status_badge.h"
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
    connect(close, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
    setActions({ close });
    whileAlive(
        this, std::move(details), [this](const QJsonObject& answer) { showDetails(answer); },
        [this](std::exception_ptr error) { showFailure(error); });
}

void ChargeDetailsDialog::replaceBody(QWidget* body)
{
    QLayout* column = m_field->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    auto* holder = new QWidget(m_field);
    m_body = new QVBoxLayout(holder);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    body->setParent(holder);
    m_body->addWidget(body);
    column->addWidget(holder);
    updateSizing();
}

void ChargeDetailsDialog::showFailure(std::exception_ptr error)
{
    const QString text = isRequestFailure(error)
        ? messageFromError(error, QStringLiteral("Não foi possível carregar os detalhes da cobrança."))
        : QStringLiteral("Não foi possível carregar os detalhes da cobrança.");
    QLabel* line = chargeText(text, 14, ChargeTextLook::plain, nullptr);
    line->setObjectName(QStringLiteral("chargeDetailsError"));
    line->setProperty("textRole", QStringLiteral("danger"));
    replaceBody(line);
}

void ChargeDetailsDialog::showDetails(const QJsonObject& details)
{
    if (details.isEmpty()) {
        showFailure({});
        return;
    }
    replaceBody(new QWidget);
    addDetailLine(QStringLiteral("Valor cobrado"), chargeMoney(details.value(u"value_cents")));
    addDetailLine(QStringLiteral("Líquido no Asaas"), chargeMoney(details.value(u"net_value_cents")));
    if (details.contains(u"due_date") && !details.value(u"due_date").isNull())
        addDetailLine(QStringLiteral("Vencimento"), chargeDateText(details.value(u"due_date")));
    if (details.contains(u"payment_date") && !details.value(u"payment_date").isNull())
        addDetailLine(QStringLiteral("Pagamento"), chargeDateText(details.value(u"payment_date")));
    if (details.value(u"installment").isObject())
        addSchedule(details.value(u"installment").toObject());
    updateSizing();
}

void ChargeDetailsDialog::addDetailLine(const QString& label, const QString& value)
{
    QWidget* holder = m_body->parentWidget();
    auto* row = new QHBoxLayout;
    row->addWidget(chargeText(label, 14, ChargeTextLook::muted, holder), 1);
    QLabel* shown = chargeText(value, 14, ChargeTextLook::semiBold, holder);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(shown);
    m_body->addLayout(row);
}

void ChargeDetailsDialog::addSchedule(const QJsonObject& installment)
{
    QWidget* holder = m_body->parentWidget();
    QLabel* caption = chargeText(QStringLiteral("Cronograma do parcelamento"), 15, ChargeTextLook::semiBold, holder);
    m_body->addWidget(caption);
    const QString count = jsonIdAsString(installment.value(u"installment_count")).value_or(QStringLiteral("-"));
    m_body->addWidget(chargeText(count + QStringLiteral(" parcelas · ") + chargeMoney(installment.value(u"value_cents"))
            + QStringLiteral(" no total · ") + chargeMoney(installment.value(u"net_value_cents"))
            + QStringLiteral(" líquido"),
        13, ChargeTextLook::muted, holder));
    for (const QJsonObject& payment : readList(installment, u"payments"))
        m_body->addWidget(installmentPaymentTile(payment));
}

QWidget* ChargeDetailsDialog::installmentPaymentTile(const QJsonObject& payment)
{
    QFrame* tile = chargeBox(QStringLiteral("installmentPaymentTile"), 6, m_body->parentWidget());
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    auto* heading = new QHBoxLayout;
    const QString number = jsonIdAsString(payment.value(u"number")).value_or(QStringLiteral("-"));
    heading->addWidget(chargeText(QStringLiteral("Parcela ") + number, 14, ChargeTextLook::semiBold, tile), 1);
    heading->addWidget(makeChargeBadge(installmentPaymentBadge(readText(payment, u"status")), tile));
    column->addLayout(heading);
    column->addWidget(chargeText(chargeMoney(payment.value(u"value_cents")) + QStringLiteral(" · vence em ")
            + chargeDateText(payment.value(u"due_date")),
        12, ChargeTextLook::muted, tile));
    if (payment.contains(u"estimated_credit_date") && !payment.value(u"estimated_credit_date").isNull())
        column->addWidget(chargeText(
            QStringLiteral("Crédito previsto em ") + chargeDateText(payment.value(u"estimated_credit_date")), 12,
            ChargeTextLook::muted, tile));
    return tile;
}

QCoro::Task<> showChargeDetailsDialog(QWidget* context, QCoro::Task<QJsonObject> details)
{
    auto* dialog = new ChargeDetailsDialog(context, std::move(details));
    co_await runAppDialog(dialog, ChargeDetailsDialog::dialogKey);
}

} // namespace oravela

#include "moc_charge_details_dialog.cpp"
