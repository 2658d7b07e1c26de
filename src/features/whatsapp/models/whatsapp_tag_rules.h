#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// What the tag picker lists for a query: a first row creating the typed name (unless a tag already has that
// name, ignoring case but not accents) and the tags whose folded name holds the folded query.
struct WhatsAppTagPickerRows
{
    std::optional<QString> create;
    JsonList matches;
    // No tag at all and nothing typed: the hint to type a name.
    bool showHint = false;
};
WhatsAppTagPickerRows whatsAppTagPickerRows(const JsonList& available, const QString& typed);

// The tags of the clinic a conversation does not carry yet, in the clinic's order.
JsonList whatsAppAvailableTags(const JsonList& all, const JsonList& current);

} // namespace oravela
