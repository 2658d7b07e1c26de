#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

enum class SupplierBadgeTone { neutral, info, success, danger };

struct SupplierBadge
{
    QString label;
    SupplierBadgeTone tone = SupplierBadgeTone::neutral;

    bool operator==(const SupplierBadge&) const = default;
};

// The label of a supplier category key; an unknown key as it is.
QString supplierCategoryLabel(const QString& key);
// The badge of a supplier tag; an unknown tag as it is, neutral.
SupplierBadge supplierTagBadge(const QString& tag);

// What a supplier's card shows after its name: inactive, category, tags, purchases total, attachments.
QList<SupplierBadge> supplierBadges(const QJsonObject& supplier);
// Document, phone and (when asked) e-mail, formatted and joined by " · "; empty ones left out.
QString supplierContactLine(const QJsonObject& supplier, bool withEmail);

// The trimmed names of the suppliers, in the service's order, blank ones left out (repeats kept).
QStringList supplierNames(const JsonList& suppliers);
// The names a supplier field suggests for what it holds: every name for an empty text or when all are
// asked for, else those holding the trimmed text, accents and case folded.
QStringList supplierNameSuggestions(const QStringList& names, const QString& text, bool showAll);

// The suppliers whose name, stored document or e-mail contain the search in lower case (accents kept).
JsonList filterSuppliers(const JsonList& suppliers, const QString& search);

} // namespace oravela
