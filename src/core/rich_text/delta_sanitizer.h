#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// Cleans the operations of a delta that comes from outside (storage, stored HTML, the clipboard, AI
// answers, templates) before an editor or a converter sees them. It never drops an operation and never
// changes text, except an insert that is not a text or an embed, which becomes a line break. It removes:
// sizes that are neither a keyword nor a number; fonts not among the kept families (others take their
// kept spelling); colours and backgrounds with an alpha below one half ("#AARRGGBB"); links other than
// http(s) or mailto addresses. A picture whose source is not an inline data URI becomes the
// text "[Imagem]" (with its address when it is a web address), so nothing is fetched from the network.
// The cells of a table embed are cleaned the same way.
//
// The list comes back as it was (shared, not copied) when no operation needs any of this.
QJsonArray sanitizeDeltaOps(const QJsonArray& ops);
QJsonValue sanitizeDeltaOp(const QJsonValue& op);

// The family a "font" value keeps, from the first entry of its list found among the kept families
// (case ignored, quotes dropped); none when there is none.
std::optional<QString> keptFontFamily(const QJsonValue& font);

} // namespace oravela
