#pragma once

#include "core/rich_text/delta.h"

#include <QJsonArray>
#include <QString>

namespace oravela {

// HTML of a whole document, trimmed. Each table embed stands as a block of its own; a table that does not
// parse reads "Tabela inválida: revise o documento."; embeds of other custom types write nothing.
QString documentDeltaHtml(const QJsonArray& ops);
QString documentDeltaHtml(const Delta& document);

// Plain text of a whole document, trimmed: tables as their plain text ("[Tabela inválida]" when they do
// not parse), U+FFFC for any other embed or for an entry that is not an operation map.
QString documentDeltaPlainText(const QJsonArray& ops);
QString documentDeltaPlainText(const Delta& document);

} // namespace oravela
