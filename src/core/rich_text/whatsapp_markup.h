#pragma once

#include <QJsonArray>
#include <QString>

namespace oravela {

// A delta document as WhatsApp's plain-text markup: *bold*, _italic_, ~strike~, `code`, "- " bullets,
// "1. " numbered items, "> " quotes, and a link's address in parentheses after its text. Embeds and every
// other format are left out; markers in the user's own text are passed through as typed.
QString quillDeltaToWhatsApp(const QJsonArray& ops);

} // namespace oravela
