#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

namespace oravela {

// A delta document as WhatsApp's plain-text markup: *bold*, _italic_, ~strike~, `code`, "- " bullets,
// "1. " numbered items, "> " quotes, and a link's address in parentheses after its text. Embeds and every
// other format are left out; markers in the user's own text are passed through as typed.
QString quillDeltaToWhatsApp(const QJsonArray& ops);

// One piece of a message text with the looks WhatsApp's markup gives it.
struct MarkupSpan
{
    // `mention`: a person named in the text, drawn bold in the theme's primary colour.
    enum class Style { plain, bold, italic, strike, mono, mention };

    QString text;
    Style style = Style::plain;

    bool operator==(const MarkupSpan&) const = default;
};

// A message body as WhatsApp shows it: *bold*, _italic_, ~strike~ and `code` pieces without their markers,
// the rest plain. A marked piece starts and ends on a non-blank character, never crosses a line break and
// is not read again inside (markers do not nest). An empty text gives no piece.
QList<MarkupSpan> whatsAppMarkdownSpans(const QString& text);

// The same text without the markers its marked pieces lose in a bubble, for one-line previews that draw no
// looks: "na _terça_" reads "na terça".
QString whatsAppPlainText(const QString& text);

} // namespace oravela
