/*
 * Turns a stored card machine into editable text, checks that text, and builds the JSON to send
 * back; it also words a short summary straight from the stored JSON. The usual path is
 * cardMachineForm, then edits, then cardMachineProblem, then cardMachineBody. The last step
 * reports no errors: a rate or day count it cannot read becomes null, or 0 for a labelled rate, so
 * the check belongs before it.
 */
#include "features/financial/models/card_machine_rules.h"

#include "core/json/json_read.h"
#include "features/financial/models/financial_settings_rules.h"

#include <QJsonArray>

namespace oravela {

namespace {

// One message serves the labelled rates, the Pix rate and the brand tables, so it does not tell
// the user which field is wrong.
const QString badRateText = QStringLiteral("Taxa inválida: use números de 0 a 100, ex. 2,99");

// A blank rate is allowed; anything else must read and lie within 0–100.
bool cardRateReadable(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    // The test for a value comes first because the comparisons dereference it. Both ends are
    // allowed: 0 and 100 pass, 100,5 does not.
    const std::optional<double> rate = financialRateText(text);
    return rate && *rate >= 0.0 && *rate <= 100.0;
}

// Text that does not read as a rate becomes null, which keeps "no rate" apart from a typed 0. The
// range is not tested here; that is left to cardRateReadable.
QJsonValue cardRateValue(const QString& text)
{
    const std::optional<double> rate = financialRateText(text);
    return rate ? QJsonValue(*rate) : QJsonValue();
}

// Needs a whole number of days from 0 up: "30" gives 30 and "0" stays 0, while blank text, "1,5"
// and "-1" give null.
QJsonValue cardDaysValue(const QString& text)
{
    bool ok = false;
    const int days = text.trimmed().toInt(&ok);
    return ok && days >= 0 ? QJsonValue(days) : QJsonValue();
}

// The way back from cardDaysValue: a stored 30 shows as "30", and a value that is not a whole
// number shows as a blank field.
QString cardDaysText(const QJsonValue& value)
{
    const std::optional<qint64> days = jsonWholePart(value);
    return days ? QString::number(*days) : QString();
}

CardBrandDraft cardBrandDraft(const QJsonObject& brand)
{
    CardBrandDraft draft;
    draft.name = readText(brand, u"name");
    draft.debit = financialRateFieldText(brand.value(u"debit_rate"));
    const QJsonObject credit = readMap(brand, u"credit_rates");
    // Slots count from 0 but the JSON keys count from 1: slot 0 reads key "1" and slot 17 reads
    // key "18". cardBrandBody uses the same shift, so change both together.
    for (int index = 0; index < cardMachineMaxInstallments; ++index)
        draft.credit[size_t(index)] = financialRateFieldText(credit.value(QString::number(index + 1)));
    return draft;
}

QJsonObject cardBrandBody(const CardBrandDraft& draft)
{
    QJsonObject credit;
    for (int index = 0; index < cardMachineMaxInstallments; ++index) {
        const QString& text = draft.credit[size_t(index)];
        // A blank instalment rate leaves its key out of credit_rates, whereas a blank debit rate
        // is still sent, as null.
        if (!text.trimmed().isEmpty())
            credit.insert(QString::number(index + 1), cardRateValue(text));
    }
    return { { QStringLiteral("name"), draft.name.trimmed() },
        { QStringLiteral("debit_rate"), cardRateValue(draft.debit) }, { QStringLiteral("credit_rates"), credit } };
}

} // namespace

CardMachineForm cardMachineForm(const QJsonObject& machine)
{
    CardMachineForm form;
    form.name = readText(machine, u"name");
    form.provider = readText(machine, u"provider");
    // Holds just for a JSON true; a missing key, the text "true" or the number 1 all read as
    // false.
    form.anticipates = machine.value(u"anticipates") == QJsonValue(true);
    form.bankAccountId = jsonIdAsString(machine.value(u"bank_account_id"));
    form.pixRate = financialRateFieldText(machine.value(u"pix_rate"));
    const QJsonObject days = readMap(machine, u"settlement_days");
    form.debitDays = cardDaysText(days.value(u"debit"));
    form.creditDays = cardDaysText(days.value(u"credit"));
    for (const QJsonValue& brand : machine.value(u"brands").toArray()) {
        // A brand that is not an object is skipped. The labelled rates below have no such test, so
        // a malformed one still adds a row.
        if (brand.isObject())
            form.brands.append(cardBrandDraft(brand.toObject()));
    }
    for (const QJsonValue& rate : machine.value(u"rates").toArray())
        form.rates.append(
            { readText(rate.toObject(), u"label"), financialRateFieldText(rate.toObject().value(u"rate")) });
    return form;
}

std::optional<QString> cardMachineProblem(const CardMachineForm& form)
{
    for (const CardRateDraft& rate : form.rates) {
        // A rate without a label is not checked, because cardMachineBody drops that row and its
        // text never goes out.
        if (!rate.label.trimmed().isEmpty() && !cardRateReadable(rate.rate))
            return badRateText;
    }
    if (!cardRateReadable(form.pixRate))
        return badRateText;
    for (const CardBrandDraft& brand : form.brands) {
        if (!cardRateReadable(brand.debit) || !std::all_of(brand.credit.begin(), brand.credit.end(), cardRateReadable))
            return badRateText;
    }
    // Names get a loop of their own so that rates come first across all brands: if the first brand
    // lacks a name and the second has a bad rate, the rate message is returned.
    for (const CardBrandDraft& brand : form.brands) {
        if (brand.name.trimmed().isEmpty())
            return QStringLiteral("Dê um nome a cada bandeira, ex. Visa");
    }
    return std::nullopt;
}

QJsonObject cardMachineBody(const CardMachineForm& form)
{
    QJsonArray brands;
    for (const CardBrandDraft& brand : form.brands) {
        // A form that passed cardMachineProblem has no unnamed brands; this test matters when the
        // body is built without that check.
        if (!brand.name.trimmed().isEmpty())
            brands.append(cardBrandBody(brand));
    }
    QJsonArray rates;
    for (const CardRateDraft& rate : form.rates) {
        if (rate.label.trimmed().isEmpty())
            continue;
        // Unlike the Pix and debit rates, a labelled rate that is blank goes out as 0, not null.
        rates.append(QJsonObject { { QStringLiteral("label"), rate.label.trimmed() },
            { QStringLiteral("rate"), financialRateText(rate.rate).value_or(0.0) } });
    }
    // These keys are present on every call, with null standing for a missing rate, account or day
    // count.
    return { { QStringLiteral("name"), form.name.trimmed() }, { QStringLiteral("provider"), form.provider.trimmed() },
        { QStringLiteral("anticipates"), form.anticipates },
        { QStringLiteral("pix_rate"), cardRateValue(form.pixRate) },
        { QStringLiteral("bank_account_id"), form.bankAccountId ? QJsonValue(*form.bankAccountId) : QJsonValue() },
        { QStringLiteral("settlement_days"),
            QJsonObject { { QStringLiteral("debit"), cardDaysValue(form.debitDays) },
                { QStringLiteral("credit"), cardDaysValue(form.creditDays) } } },
        { QStringLiteral("brands"), brands }, { QStringLiteral("rates"), rates } };
}

// Gives at most three lines. An empty line is left out, so a position in the list has no fixed
// meaning: with no provider, an anticipating machine with the brand Visa gives the single line
// "Antecipa · Visa".
QStringList cardMachineSummary(const QJsonObject& machine)
{
    QStringList lines;
    if (const QString provider = readText(machine, u"provider"); !provider.isEmpty())
        lines.append(provider);
    QStringList second;
    if (machine.value(u"anticipates") == QJsonValue(true))
        second.append(QStringLiteral("Antecipa"));
    for (const QJsonValue& brand : machine.value(u"brands").toArray()) {
        if (const QString name = readText(brand.toObject(), u"name"); !name.isEmpty())
            second.append(name);
    }
    if (!second.isEmpty())
        lines.append(second.join(QStringLiteral(" · ")));
    QStringList third;
    for (const QJsonValue& row : machine.value(u"rates").toArray()) {
        const QJsonObject rate = row.toObject();
        QString text = readText(rate, u"label");
        // A row without the rate key shows its label alone. With a rate but no label, the text
        // starts with the joining space, which the trim below removes.
        if (rate.contains(u"rate"))
            text += QStringLiteral(" ") + financialPlainNumberText(rate.value(u"rate")) + QStringLiteral("%");
        if (!text.trimmed().isEmpty())
            third.append(text.trimmed());
    }
    if (!third.isEmpty())
        lines.append(third.join(QStringLiteral(" · ")));
    return lines;
}

} // namespace oravela
