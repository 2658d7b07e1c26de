#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace oravela {

// Credit fees go from 1 to this many instalments.
inline constexpr int cardMachineMaxInstallments = 18;

// One brand of a machine's fee table, as typed.
struct CardBrandDraft
{
    QString name;
    QString debit;
    std::array<QString, cardMachineMaxInstallments> credit;
};

// One labelled rate of a machine without a table per brand, as typed.
struct CardRateDraft
{
    QString label;
    QString rate;
};

// A card machine as its dialog holds it.
struct CardMachineForm
{
    QString name;
    QString provider;
    bool anticipates = false;
    std::optional<QString> bankAccountId;
    QString pixRate;
    QString debitDays;
    QString creditDays;
    QList<CardBrandDraft> brands;
    QList<CardRateDraft> rates;
};

// The form a stored machine opens with (rates with a decimal comma).
CardMachineForm cardMachineForm(const QJsonObject& machine);
// The first rule the form breaks: rates must read as numbers from 0 to 100, brands need a name.
std::optional<QString> cardMachineProblem(const CardMachineForm& form);
// The machine as the service takes it: blank rates are null (a labelled rate without one is 0), unnamed
// rows are dropped, days are whole numbers or null.
QJsonObject cardMachineBody(const CardMachineForm& form);
// The lines under a machine's name: operator; "Antecipa" and the brands; the labelled rates.
QStringList cardMachineSummary(const QJsonObject& machine);

} // namespace oravela
