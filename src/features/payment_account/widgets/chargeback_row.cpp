/*
 * Builds the card for one chargeback from its JSON, with the patient, reason and deadline stacked
 * at the left and the status, amount and action in line at the right. The wording and the decision
 * whether a defence is possible come from the chargeback rules; this code arranges the results.
 * Nothing is kept after the call except the widgets and the connection to the callback.
 */
#include "features/payment_account/widgets/chargeback_row.h"

#include "core/json/json_read.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "features/payment_account/models/chargeback_rules.h"
#include "features/payment_account/widgets/charge_badges.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The block wraps its labels in one widget so that the row can give them all its spare width.
QWidget* whoAndWhy(const QJsonObject& chargeback, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* patient = chargeText(chargebackPatientName(chargeback), 14, ChargeTextLook::semiBold, block);
    patient->setObjectName(QStringLiteral("chargebackPatient"));
    column->addWidget(patient);
    QLabel* reason = chargeText(chargebackReason(chargeback), 12, ChargeTextLook::muted, block);
    reason->setObjectName(QStringLiteral("chargebackReason"));
    column->addWidget(reason);
    // An empty text means there is no deadline to show, and no label is made, so no gap is left
    // under the reason.
    const QString deadlineText = chargebackDeadlineText(chargeback);
    if (!deadlineText.isEmpty()) {
        QLabel* deadline = chargeText(deadlineText, 13, ChargeTextLook::plain, block);
        deadline->setObjectName(QStringLiteral("chargebackDeadline"));
        column->addWidget(deadline);
    }
    return block;
}

} // namespace

QWidget* makeChargebackRow(const QJsonObject& chargeback, const std::function<void()>& defend, QWidget* parent)
{
    QFrame* card = chargeBox(QStringLiteral("chargebackRow"), 10, parent);
    // The rows share their object names, so this property is what tells one card from another; it
    // is empty when the id cannot be read.
    card->setProperty("chargebackId", jsonIdAsString(chargeback.value(u"id")).value_or(QString()));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(14, 12, 14, 12);
    line->setSpacing(12);
    line->addWidget(whoAndWhy(chargeback, card), 1);
    const ChargeBadge badge = chargebackStatusBadge(readText(chargeback, u"status"));
    line->addWidget(new StatusBadge(badge.text, badge.tone, {}, card), 0, Qt::AlignVCenter);
    QLabel* amount = chargeText(
        moneyFromCents(jsonWholePart(chargeback.value(u"value_cents"))), 14, ChargeTextLook::semiBold, card);
    amount->setObjectName(QStringLiteral("chargebackAmount"));
    // The amount stays on one line, leaving the text at the left to wrap when the row is narrow.
    amount->setWordWrap(false);
    line->addWidget(amount, 0, Qt::AlignVCenter);
    if (chargebackCanDispute(chargeback)) {
        QPushButton* button = makeTextButton(QStringLiteral("Defender"), card);
        button->setObjectName(QStringLiteral("chargebackDefend"));
        // The connection stores its own copy of the callback, so the reference passed in need not
        // outlive this call. With the card as context, the connection ends when the card is
        // destroyed.
        QObject::connect(button, &QPushButton::clicked, card, defend);
        line->addWidget(button, 0, Qt::AlignVCenter);
    }
    return card;
}

} // namespace oravela
