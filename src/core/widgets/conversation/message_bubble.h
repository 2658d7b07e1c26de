#pragma once

#include "core/json/json_read.h"
#include "core/rich_text/whatsapp_markup.h"
#include "core/widgets/conversation/contact_avatar.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oravela {

enum class MessageMediaKind { image, audio, video, file };

// The stored file a message carries.
struct MessageMediaContent
{
    QString storedFileId;
    MessageMediaKind kind = MessageMediaKind::file;
    // The file's name as the fallback tile shows it.
    QString label;
    // What a picture that could not be loaded reads in its tile; the label when empty.
    QString unavailableText = {};
    // Shown while the pointer rests on the media or its "Abrir" (open) or on "Baixar" (download); none when empty.
    QString openTooltip = {};
    QString downloadTooltip = {};

    bool operator==(const MessageMediaContent&) const = default;
};

// The mark after a sent message's time (its delivery state).
struct MessageDeliveryMark
{
    QString iconName;
    QColor color;
    QString tooltip;
    // Drawn as the kit's arc of work in progress instead of the icon (a message on its way).
    bool busy = false;

    bool operator==(const MessageDeliveryMark&) const = default;
};

// What one message of a thread shows, worked out by the feature's adapter from its records; the thread
// knows no record keys of its own.
struct MessageBubbleContent
{
    QString id;
    bool outgoing = false;
    // A day divider above the bubble ("Hoje", "Ontem", a date).
    std::optional<QString> dayLabel;
    // Incoming bubbles keep room for an avatar beside them; `avatar` is drawn there when given.
    std::optional<ContactAvatarFace> avatar;
    QString senderName;
    std::optional<MessageMediaContent> media;
    bool revoked = false;
    QList<MarkupSpan> text;
    // A rich body, already sanitised HTML (rendered Markdown, chips of links); when set it is drawn in place
    // of `text`, its anchors opened through `linkActivated`, and nothing it names is loaded.
    QString richHtml;
    QString timeText;
    std::optional<MessageDeliveryMark> delivery;
    // A secondary click offers the message's actions.
    bool hasActions = false;
    // Outlined in the primary colour (the message a notification pointed at).
    bool highlighted = false;
    // Files listed under the text, one tappable line each (their labels as shown).
    QStringList attachments = {};
    // A tappable text after the time, in the danger colour ("Tentar de novo"); empty for none.
    QString footerAction = {};
    // Drawn faded (a message not yet confirmed by the service).
    bool faded = false;

    bool operator==(const MessageBubbleContent&) const = default;
};

// How a feature's message records become bubbles; a bubble may depend on the message before it (its
// divider, its avatar), so the adapter gets the whole thread and the message's place in it.
using MessageBubbleAdapter = std::function<MessageBubbleContent(const JsonList& messages, qsizetype index)>;

// The colours of a thread's bubbles and marks.
struct MessageThreadLook
{
    QColor accent = QColor::fromRgba(0xFF00A884);
    // The widest a bubble grows (MessageBubbleDelegate::maxBubbleWidth unless told).
    int maxBubbleWidth = 300;
    // The box a picture is cropped into, and the box that stands for it while its bytes are on the way.
    QSize pictureBox { 240, 180 };
    QSize pictureLoadingBox { 240, 180 };
    // A loaded picture keeps its own proportions within `pictureBox` instead of filling it.
    bool pictureOwnShape = false;
    // A file's tile marks its kind with the outlined shapes (camera, note, page) instead of the filled ones.
    bool outlinedMediaIcons = false;
    // The sender's avatar sits level with the bubble's foot instead of its top.
    bool avatarAtFoot = false;
    // The room inside a bubble at its sides and at its top and foot, and between a sender's avatar and the bubble.
    int bubbleInsetX = 8;
    int bubbleInsetY = 6;
    int avatarGap = 6;
    // When above 0, the widest a bubble grows is this share of the row instead of `maxBubbleWidth`.
    double maxBubbleShare = 0;
    // Whether others' bubbles keep room at their side for a sender's avatar.
    bool avatarSlot = true;
    // The user's own bubbles: fill and text colours (the accent's container and the ink when invalid).
    QColor outgoingFill = {};
    QColor outgoingInk = {};
    // A bubble's corner radius, and that of its foot corner on the sender's side (the same when below 0).
    int bubbleRadius = 8;
    int tailRadius = -1;
};

} // namespace oravela
