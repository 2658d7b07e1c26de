#pragma once

#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oravela {

// One payment form of the hybrid mode: its own method, account, amount and date.
struct RevenueSplit
{
    std::optional<QString> method;
    std::optional<QString> bankAccountId;
    QDate dueDate;
    QString amountText;
    QString installmentsText;
};

// How a new revenue will be paid: one method, possibly in instalments ("simple"), or several payment forms
// ("hybrid"). The texts are what the user typed; every amount is read into cents when it is used.
struct RevenuePaymentData
{
    QString mode = QStringLiteral("simple");
    std::optional<QString> method;
    std::optional<QString> bankAccountId;
    QString installmentsText;
    QDate firstDueDate;
    // Dates picked for single instalments (index from 0); a new first due date drops them all.
    QMap<int, QDate> dueDateOverrides;
    QList<RevenueSplit> splits;
    // A card sale in instalments is one machine charge of the whole amount carrying the count.
    bool cardReceivables = false;

    bool isHybrid() const { return mode != u"simple"; }
    // Sets the first due date and forgets the single-instalment dates chosen from the old one.
    void setFirstDueDate(QDate day);
    // Switching to hybrid with no forms yet starts one, dated `today`.
    void setMode(const QString& newMode, QDate today);

    // The typed count, none when it does not read or is below 1.
    std::optional<int> simpleInstallments() const;
    // A count of 2 or more for a method that takes instalments.
    bool simpleHasInstallments() const;
    qint64 totalAllocatedCents() const;
    // Instalment `index` (from 0): its own date when one was picked, else that many months after the first
    // due date (or `today` without one).
    QDate installmentDueDate(int index, QDate today) const;
};

// The payment methods in the order every method menu lists them.
const QStringList& revenueMethodCodes();
// "—" for none, the label of a known code, any other code as it is.
QString revenueMethodLabel(const std::optional<QString>& code);
bool isInstallmentCapableMethod(const std::optional<QString>& code);

QString formatCentsBR(qint64 cents);
qint64 parseCurrencyCents(const QString& text);

// The budget payment type the model stands for ("cash", "card_installments", "recurring_pix", "boleto",
// "mixed").
QString revenuePaymentTypeFor(const RevenuePaymentData& data);
// The budget's payment splits for `totalCents`. Instalments are the total divided by the count rounded to the
// cent with the rest on the last, never zero or negative (a total of fewer cents than instalments makes fewer
// instalments).
QJsonArray buildRevenuePaymentSplits(const RevenuePaymentData& data, qint64 totalCents, QDate today);
// Whether the payment step is done for `totalCents`: a method in simple mode; in hybrid mode complete forms
// whose amounts add up to the total within one cent.
bool revenuePaymentComplete(const RevenuePaymentData& data, qint64 totalCents);

} // namespace oravela
