#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One way to pay offered on the public payment page.
struct PublicPaymentMethod
{
    QString code; // "pix", "credit_card" or "boleto"
    QString icon;
    QString title;
    QString subtitle;

    bool operator==(const PublicPaymentMethod&) const = default;
};

// What the patient's payment page knows of the charge. Every read and every pay request takes a number; an
// answer counts only while its number is the newest, so a poll that left before a payment never brings the
// method picker back.
class PublicPaymentState
{
public:
    enum class View { loading, notFound, failed, paid, choosing, waiting };

    using Ticket = quint64;

    // A read starting now (the first, a retry or a poll).
    Ticket beginRead();
    // A pay request starting now: reads in flight no longer count.
    Ticket beginPay();
    // Both answer whether the answer counted.
    bool readSucceeded(Ticket ticket, const QJsonObject& charge);
    // A failed first read: 404 and 410 say the link is wrong, anything else may be tried again. A failure
    // after a charge was shown changes nothing.
    bool readFailed(Ticket ticket, int status);
    bool paySucceeded(Ticket ticket, const QJsonObject& charge);
    void payEnded() { m_paying = false; }

    View view() const;
    const std::optional<QJsonObject>& charge() const { return m_charge; }
    bool isPaying() const { return m_paying; }
    // A tick of the poll reads again only for a method already fixed, unpaid, with no payment on its way.
    bool pollWanted() const;

    int installments() const { return m_installments; }
    void setInstallments(int count) { m_installments = count < 1 ? 1 : count; }
    int maxInstallments() const;
    qint64 amountCents() const;
    // The methods the picker offers, in the page's order, each only when the charge lists it.
    QList<PublicPaymentMethod> methods() const;

private:
    std::optional<QJsonObject> m_charge;
    Ticket m_newest = 0;
    bool m_reading = false;
    bool m_paying = false;
    // The first read failed: whether the link itself is wrong.
    std::optional<bool> m_firstReadGone;
    int m_installments = 1;
};

} // namespace oravela
