#pragma once

#include "core/json/json_read.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// The what's-new campaigns a user acknowledged with "Entendi", kept in the preferences per user and clinic, so
// the dashboard opens the dialog by itself only while one of them is new.
namespace WhatsNewSeen {

QString key(const std::optional<QJsonObject>& user);
// Whether a campaign with an id is missing from what was stored (a campaign without an id counts as new).
bool hasNew(const JsonList& campaigns, const QJsonValue& stored);
// What was stored with the campaigns' ids added.
QJsonValue withSeen(const QJsonValue& stored, const JsonList& campaigns);

} // namespace WhatsNewSeen

} // namespace oravela
