#pragma once

#include "core/theme/badge_tone.h"
#include "core/widgets/conversation/contact_avatar.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oravela {

// A small coloured chip under a conversation row (a funnel stage, a tag).
struct ConversationChip
{
    QString label;
    QColor color;
    // An icon of the registry by name; empty for none.
    QString iconName = {};

    bool operator==(const ConversationChip&) const = default;
};

// What one conversation row shows, worked out from a feature's record by its adapter; the list knows no
// record keys of its own.
struct ConversationTileContent
{
    QString id;
    QString title;
    // Beside the title, small and muted (the owner's first name).
    QString owner;
    QString timeLabel;
    QString preview;
    int unreadCount = 0;
    // Muted text at the row's end when nothing is unread ("3 msg"); empty for none.
    QString countText;
    QString statusText;
    BadgeTone statusTone = BadgeTone::neutral;
    QList<ConversationChip> chips;
    ContactAvatarFace avatar;
    // A circle in this colour with the icon in white, drawn instead of the avatar; empty for the avatar.
    QString markIconName = {};
    QColor markColor = {};
    // A small dot after the title (a service-level state); an invalid colour draws none.
    QColor titleDot = {};
    // The row's tooltip; empty for none.
    QString tooltip = {};

    bool unread() const { return unreadCount > 0; }
};

// How a feature's conversation records become rows.
struct ConversationListAdapter
{
    std::function<QString(const QJsonObject&)> id;
    std::function<ConversationTileContent(const QJsonObject&)> tile;
    // Cheap: whether the row needs its third line (the chips), read for every record to size the rows; a
    // long list reads it on several threads at once, so it may only read the record it is given.
    std::function<bool(const QJsonObject&)> hasChips;
    // Set when every row has the chips' line, or none has: no record is read for it then.
    std::optional<bool> chipsOnEveryRow = std::nullopt;
};

// The colour of a list's selection tint, unread marks and unread times.
struct ConversationListLook
{
    QColor accent = QColor::fromRgba(0xFF00A884);
};

// The unread count as the round badge shows it: "99+" past 99.
QString conversationUnreadText(int count);

} // namespace oravela
