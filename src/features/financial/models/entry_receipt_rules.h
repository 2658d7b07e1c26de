#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// One line of a receipt summary: a label at the left, its value at the right.
struct EntryReceiptLine
{
    QString label;
    QString value;
    bool emphasis = false;

    friend bool operator==(const EntryReceiptLine&, const EntryReceiptLine&) = default;
};

// The summary of a settled entry. Without the payments (`payments` none: they did not load) no fees are
// worked out, since unknown fees are not the same as none.
QList<EntryReceiptLine> entryReceiptLines(const QJsonObject& entry, const std::optional<JsonList>& payments);
// How the payment was made, one line per discount or amount; empty for a single plain payment.
QList<EntryReceiptLine> entryReceiptComposition(const JsonList& payments);

} // namespace oravela
