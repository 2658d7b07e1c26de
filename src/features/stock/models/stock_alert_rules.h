#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// The clinic's stock warnings: how quantity warnings count ("absolute", "percentage", "disabled") and
// the two lists of warnings, each map keeping the keys the service sent.
struct StockAlertRules
{
    QString mode = QStringLiteral("absolute");
    JsonList quantity;
    JsonList expiry;

    // The `rule` of the service's answer; a missing record or list reads as absolute with no warnings.
    static StockAlertRules fromRecord(const QJsonValue& rule);
    QJsonObject toBody() const;

    // A new quantity warning in the current mode, a new expiry warning.
    void addQuantity();
    void addExpiry();
    // Changes the mode; generated quantity messages follow it, the user's own stay.
    void setMode(const QString& mode);
};

// The message a quantity warning gets in `mode` for `value`.
QString generatedQuantityLabel(const QString& mode, qint64 value);
// Whether a message is one the program wrote (empty, or one of the two generated forms).
bool isGeneratedQuantityLabel(const QString& label);

} // namespace oravela
