#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// What the confirmation before signing with the registered A1 certificate shows and allows, read from the
// signed-in user's map on the clinic's clock.
struct LocalA1Certificate
{
    enum class Validity { noEnd, validUntil, expired, unreadable };

    bool present = false;
    bool hasPassword = false;
    QString signer;
    // Common name, else name, else "A1 cadastrado".
    QString name;
    Validity validity = Validity::noEnd;
    // The last day it signs, as the clinic's calendar reads it.
    std::optional<QDate> lastDay;

    static LocalA1Certificate fromUser(const std::optional<QJsonObject>& user, const ClinicClock& clock);

    // The first reason that stops the signature; none when it may sign.
    std::optional<QString> blockedReason() const;
    bool canSign() const { return !blockedReason().has_value(); }
};

} // namespace oravela
