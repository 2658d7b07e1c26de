#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The label of a channel key ("in_person" → "Presencial"); a key outside the table reads as itself.
QString channelLabel(const QString& channel);
// The channel keys the "Canal" filter offers, in its order.
const QStringList& inboxChannelKeys();

// The status filter a page address may start with: only "open" and "closed" are taken.
std::optional<QString> inboxInitialStatus(const std::optional<QString>& argument);

QString inboxIdOf(const QJsonObject& record);
// A list row's title: the linked patient's name, else the subject, else "Sem assunto".
QString inboxRowTitle(const QJsonObject& conversation);
// "WhatsApp · Aberta": the channel's label (empty without one) and the status.
QString inboxRowSubtitle(const QJsonObject& conversation);
bool inboxIsOpen(const QJsonObject& conversation);
bool inboxIsGroup(const QJsonObject& conversation);

// The list column's width for the page's width (35 %, kept to 280–360 px), and whether the 300-px contact
// panel still leaves 420 px to the chat beside it.
int inboxListColumnWidth(int pageWidth);
bool inboxContactPanelFits(int pageWidth);
constexpr int inboxTwoPaneWidth = 900;
constexpr int inboxContactPanelWidth = 300;

// The text of the newest message not sent by the clinic, trimmed; empty when there is none.
QString inboxLastIncomingBody(const JsonList& messages);
// The name a ready message is filled for: the patient's name, else the contact's, else the subject.
QString inboxContactName(const QJsonObject& conversation);

// The items whose folded title, body or category holds the folded query (all of them for an empty query; the
// query is not trimmed).
JsonList visibleQuickReplies(const JsonList& items, const QString& query);
// The text a picked ready message puts in: its caption when it holds more than blanks, else its body.
QString quickReplyText(const QJsonObject& item);
bool quickReplyHasFile(const QJsonObject& item);

// "Consultório (+55 11 3333-4444)": the name (or "Instância") and the phone when there is one.
QString senderInstanceLabel(const QJsonObject& instance);

// An average answer time: whole seconds below a minute ("45s"), else whole minutes ("1min").
QString formatResponseSeconds(const QJsonValue& seconds);
// The share of `part` in `whole` for a bar, 0 when the whole is not above 0, at most 1.
double inboxBarFraction(qint64 part, qint64 whole);

} // namespace oravela
