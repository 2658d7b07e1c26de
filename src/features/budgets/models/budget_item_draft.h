#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// One item as the editors hold it while the user types: the texts of its fields and the linked procedure.
struct BudgetItemDraft
{
    QString name;
    QString quantity = QStringLiteral("1");
    QString unitValue;
    std::optional<QString> procedureId;
    std::optional<QString> procedureName;

    QString itemName() const;
    // 0 when the quantity does not read.
    int quantityValue() const;
    qint64 unitCents() const;
    qint64 totalCents() const;
    // A name, a quantity of at least 1 and a value that reads ("0,00" is a value, empty text is not).
    bool isValid() const;
    // Something was entered besides the default quantity.
    bool hasContent() const;
    // The item as the service takes it (valid items only).
    QJsonObject toPayload() const;
};

} // namespace oravela
