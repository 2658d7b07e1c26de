#pragma once

#include "core/utils/follow_up_timing.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The legal concierge's sending of documents for signature and its charges while they stay unsigned, as
// the "termos" flow stores it. `enabled` lives beside the flow's configuration map, not in it.
struct LegalConciergeConfig
{
    bool enabled = false;
    QString message;
    bool followUpEnabled = false;
    int initialWaitValue = 24;
    FollowUpUnit initialWaitUnit = FollowUpUnit::hours;
    int attempts = 1;
    int intervalValue = 24;
    FollowUpUnit intervalUnit = FollowUpUnit::hours;
    QStringList followUpMessages;
    // Insertion order kept, no repeats; never empty once read.
    QStringList followUpChannels { QStringLiteral("whatsapp") };
    bool createTask = false;
    QString taskTitle;
    std::optional<QString> taskAssigneeId;

    static constexpr int maxAttempts = 5;

    // Never fails: missing or unreadable keys take the defaults, the older "_hours" keys stand in for the
    // value keys, attempts are held to 1..5 and unknown channels dropped.
    static LegalConciergeConfig fromApi(const QJsonObject& config, bool enabled);
    // The fourteen keys of the configuration map, always all of them; `enabled` is not among them.
    QJsonObject toConfig() const;
    QString summary() const;

    bool operator==(const LegalConciergeConfig&) const = default;
};

// "dia"/"dias" for days, "hora"/"horas" otherwise; singular exactly for 1.
QString conciergeUnitLabel(FollowUpUnit unit, qint64 count);
// "e-mail" for "email", "WhatsApp" for anything else.
QString conciergeChannelLabel(const QString& channel);

} // namespace oravela
