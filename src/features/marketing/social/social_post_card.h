#pragma once

#include "features/marketing/models/social_post_rules.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace oravela {

// What one post's card shows besides the post itself.
struct SocialPostCardLook
{
    QList<SocialBadgeText> destinations;
    std::optional<QString> schedule;
    // Fills the actions menu when it opens, so its entries read the page's state of that moment.
    std::function<void(QMenu&)> fillMenu;
};

// One post: status, destinations and schedule badges, its text in at most four lines and the actions menu.
QWidget* makeSocialPostCard(const QJsonObject& post, const SocialPostCardLook& look, QWidget* parent);

} // namespace oravela
