#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The clinic's two general pricing parameters as the settings tab shows and sends them.
struct PricingParameters
{
    // The default tax as typed: "6,5" and "6.5" are both 6,5 %.
    static QString taxText(const QJsonValue& stored);
    // The structural cost per minute as money text; empty when there is none.
    static QString costText(const QJsonValue& stored);
    // The body of the save, or none when the tax typed is not a number. An empty tax or cost is 0.
    static std::optional<QJsonObject> body(const QString& taxText, const QString& costText);
    // The same over the configuration read: a field still showing what was read sends the stored value
    // (a cost of 0.125 is not rounded to the cent, an absent tax does not become 0).
    static std::optional<QJsonObject> bodyOver(
        const QJsonObject& stored, const QString& typedTax, const QString& typedCost);
    // "Equivalente hora: R$ 51,00" for a cost of R$ 0,85 a minute.
    static QString hourEquivalent(const QString& costText);
};

} // namespace oravela
