/*
 * Holds the charge behind a payment page and derives the view, the amount and the offered methods
 * from it on demand. Reads and payments draw tickets from one shared counter, and an answer with
 * an older ticket is dropped without touching the state. A caller begins a request, hands the
 * ticket back with the outcome and, after a payment, also calls payEnded(), since paySucceeded()
 * leaves the paying flag set.
 */
#include "features/payment_account/models/public_payment_state.h"

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace oravela {

namespace {

bool publicChargeIsPaid(const QJsonObject& charge) { return charge.value(u"paid") == QJsonValue(true); }

// "link" (or nothing yet) leaves the choice to the patient.
bool publicChargeChooses(const QJsonObject& charge)
{
    const QJsonValue type = charge.value(u"billing_type");
    return type.isUndefined() || type.isNull() || type == QJsonValue(QStringLiteral("link"));
}

} // namespace

PublicPaymentState::Ticket PublicPaymentState::beginRead()
{
    m_reading = true;
    return ++m_newest;
}

PublicPaymentState::Ticket PublicPaymentState::beginPay()
{
    m_paying = true;
    return ++m_newest;
}

bool PublicPaymentState::readSucceeded(Ticket ticket, const QJsonObject& charge)
{
    // If a poll holds ticket 4 and a payment then takes 5, the poll's late answer stops here and
    // the charge is not overwritten.
    if (ticket != m_newest)
        return false;
    m_reading = false;
    m_charge = charge;
    m_firstReadGone.reset();
    return true;
}

bool PublicPaymentState::readFailed(Ticket ticket, int status)
{
    if (ticket != m_newest)
        return false;
    m_reading = false;
    if (!m_charge)
        m_firstReadGone = status == 404 || status == 410;
    return true;
}

bool PublicPaymentState::paySucceeded(Ticket ticket, const QJsonObject& charge)
{
    if (ticket != m_newest)
        return false;
    m_charge = charge;
    return true;
}

PublicPaymentState::View PublicPaymentState::view() const
{
    if (!m_charge) {
        // A state where nothing has failed yet counts as loading, and a retry in progress hides
        // the earlier failure.
        if (m_reading || !m_firstReadGone)
            return View::loading;
        return *m_firstReadGone ? View::notFound : View::failed;
    }
    // Paid is tested before the choice of method, because a paid charge whose type is still "link"
    // would otherwise show the picker.
    if (publicChargeIsPaid(*m_charge))
        return View::paid;
    return publicChargeChooses(*m_charge) ? View::choosing : View::waiting;
}

bool PublicPaymentState::pollWanted() const
{
    return m_charge && m_charge->value(u"billing_type") != QJsonValue(QStringLiteral("link"))
        && !publicChargeIsPaid(*m_charge) && !m_paying;
}

int PublicPaymentState::maxInstallments() const
{
    if (!m_charge)
        return 1;
    const qint64 max = jsonWholePart(m_charge->value(u"max_installments")).value_or(1);
    // Clamping comes before the cast, so a huge number cannot overflow the int: 0 gives 1 and 500
    // gives 120.
    return int(std::clamp<qint64>(max, 1, 120));
}

qint64 PublicPaymentState::amountCents() const
{
    return m_charge ? jsonWholePart(m_charge->value(u"amount_cents")).value_or(0) : 0;
}

QList<PublicPaymentMethod> PublicPaymentState::methods() const
{
    QStringList offered;
    if (m_charge) {
        for (const QJsonValue& code : m_charge->value(u"methods").toArray()) {
            if (code.isString())
                offered.append(code.toString());
        }
    }
    const int max = maxInstallments();
    const QList<PublicPaymentMethod> all {
        { QStringLiteral("pix"), QStringLiteral("pix"), QStringLiteral("Pix"), QStringLiteral("Aprovação na hora") },
        { QStringLiteral("credit_card"), QStringLiteral("credit_card"), QStringLiteral("Cartão de crédito"),
            max < 2 ? QStringLiteral("À vista") : QStringLiteral("Em até %1x").arg(max) },
        { QStringLiteral("boleto"), QStringLiteral("description"), QStringLiteral("Boleto bancário"),
            QStringLiteral("Compensa em até 3 dias úteis") },
    };
    QList<PublicPaymentMethod> shown;
    // Looping over the fixed list sets the order and drops codes it does not know: a charge
    // listing "boleto", "pix", "pix" yields Pix once, then boleto.
    for (const PublicPaymentMethod& method : all) {
        if (offered.contains(method.code))
            shown.append(method);
    }
    return shown;
}

} // namespace oravela
