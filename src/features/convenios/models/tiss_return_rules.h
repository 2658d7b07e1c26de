#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// One pending guide of a batch's return, as the user fills it.
struct TissGuideReturn
{
    QJsonObject guide;
    QString paid;
    std::optional<QString> glossCode;
    QString glossLabel;
    bool included = true;

    // The charged amount in cents (0 when absent).
    qint64 charged() const;
    // The amount typed, in cents; none while the field is blank.
    std::optional<qint64> paidCents() const;
    // Paid below the charge: the rest is glossed and needs its reason.
    bool glossed() const;
    // The message of the paid field, or none when it passes.
    std::optional<QString> paidError() const;
};

// "Guia 12 · Maria · 05/03/2024 · 10101012": the parts present.
QString tissReturnGuideTitle(const QJsonObject& guide);

// The guides of the return body: the included ones, with the gloss reason only for a glossed guide.
JsonList tissReturnGuides(const QList<TissGuideReturn>& returns);

struct TissReturnTotals
{
    qint64 charged = 0;
    qint64 paid = 0;
    qint64 glossed() const { return charged - paid; }
};
// Over the included guides; a blank paid amount counts as 0.
TissReturnTotals tissReturnTotals(const QList<TissGuideReturn>& returns);

// Whether a guide of the batch read already has its return (it carries `paid_cents`).
bool tissGuideReturned(const QJsonObject& guide);

} // namespace oravela
