#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// One line of a plan's composition: a service of the catalogue, a procedure category (optionally narrowed to
// a subcategory), or an item taken from a template that matches nothing in the catalogue.
struct PlanItem
{
    QString itemMode = QStringLiteral("service"); // "service", "category" or "imported"
    std::optional<QString> svcCategoryId;
    std::optional<QString> svcSubcategoryId;
    std::optional<QString> procedureId;
    std::optional<QString> categoryId;
    std::optional<QString> subcategoryId;
    std::optional<QString> importedName;
    QString quantityText = QStringLiteral("1");
    QString frequency = QStringLiteral("single");
    QString unitValueText;
    QString durationText;
    // The unit value came from the catalogue or a template for the chosen service, so it is not typed.
    bool unitValueFromPrice = false;

    // Sessions: the typed number when above 0, else 1.
    int quantity() const;
    int durationMinutes() const;
    qint64 unitCents() const;
    qint64 valueCents() const;
    // The unit value field is locked: a service whose price came with it.
    bool unitValueLocked() const;
};

// The frequencies a plan item can repeat with (key, label), in menu order.
const QList<std::pair<QString, QString>>& planFrequencies();
bool isPlanFrequency(const QString& key);

} // namespace oravela
