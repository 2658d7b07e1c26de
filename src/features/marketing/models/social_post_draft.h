#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The network a scheduler provider publishes to ("instagram-standalone" → "instagram"); empty for a
// provider outside the five networks.
QString socialNetworkOfProvider(const QString& provider);
// Whether a picked file is a video, by the name after its last slash or backslash.
bool isSocialVideoFile(const QString& path);
// The words of a hashtags text, as typed ("#" or not), without the empty ones.
QStringList splitSocialHashtags(const QString& text);
// The generated hashtags as the field shows them: each with "#", one space apart; empty for none.
QString generatedHashtagsText(const QJsonObject& reply);
// The networks of the chosen channels, in the channels' order, each once; channels of another network
// and ids of no channel give none.
QStringList socialChannelNetworks(const JsonList& channels, const QStringList& chosenIds);

// Adds the key last, or takes it out, keeping the order the others were added in.
void setChosen(QStringList& chosen, const QString& key, bool on);

// What the post form edits. The schedule is an instant (UTC).
struct SocialPostDraft
{
    QString content;
    QString hashtags;
    QStringList networks;
    QStringList channelIds;
    // The media items as the service sent them, in order; the first is the cover.
    JsonList media;
    QString status = QStringLiteral("draft");
    std::optional<QDateTime> schedule;

    static SocialPostDraft fromPost(const QJsonObject& post);
    // Why the post cannot be saved yet ("Escreva o conteúdo do post."), or nothing.
    std::optional<QString> problem() const;
    // The networks the post goes to: the chosen channels' when connected, else the chosen networks.
    QStringList destinationNetworks(bool connected, const JsonList& channels) const;
    QJsonObject body(bool connected, const JsonList& channels) const;
};

// An instant as the service reads it: UTC with milliseconds and "Z".
QString socialScheduleText(const QDateTime& instant);

} // namespace oravela
