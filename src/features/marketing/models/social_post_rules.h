#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <utility>

namespace oravela {

class ClinicClock;

// A badge's words and the name of its icon.
struct SocialBadgeText
{
    QString label;
    QString icon;
    bool operator==(const SocialBadgeText&) const = default;
};

// The networks a post may name when it goes to no scheduler channel: (key, label), in the order offered.
const QList<std::pair<QString, QString>>& socialNetworkOptions();

// A scheduler provider's name and icon; the key is compared lower-cased, an unknown one is shown with its
// first letter raised.
QString socialPlatformLabel(const QString& provider);
QString socialPlatformIcon(const QString& provider);

// A post's status, "draft" when absent.
QString socialPostStatus(const QJsonObject& post);
QString socialPostStatusLabel(const QString& status);
BadgeTone socialPostStatusTone(const QString& status);

// Connected only when the configuration says exactly true; its channels, none when absent.
bool isPostizConnected(const std::optional<QJsonObject>& config);
JsonList postizChannels(const std::optional<QJsonObject>& config);
// The connected channels' badges, in the configuration's order ("Canal" for one without a name).
QList<SocialBadgeText> postizChannelBadges(const std::optional<QJsonObject>& config);

// Where a post goes: its scheduler channels (a channel no longer connected reads "Rede"), else its networks.
QList<SocialBadgeText> socialPostDestinations(const QJsonObject& post, const std::optional<QJsonObject>& config);
// The schedule badge on the clinic's clock ("dd/MM/yyyy HH:mm"); none without a readable `scheduled_at`.
std::optional<QString> socialPostScheduleText(const QJsonObject& post, const ClinicClock& clock);

// A notice for a failed request: the service's `message` when it sent one, else the fallback.
QString socialServiceMessage(std::exception_ptr error, const QString& fallback);

// The notices of "Publicar nas redes".
QString socialPublishDoneText(const QJsonObject& reply);
QString socialPublishFailureText(std::exception_ptr error);

} // namespace oravela
