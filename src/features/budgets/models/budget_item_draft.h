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
    // Of an item already stored: its id, the sessions performed and its name as loaded.
    std::optional<QString> storedId;
    qint64 sessionsDone = 0;
    QString storedName;

    // A stored item: read from the service's map.
    static BudgetItemDraft fromStored(const QJsonObject& item);

    QString itemName() const;
    // 0 when the quantity does not read.
    int quantityValue() const;
    qint64 unitCents() const;
    qint64 totalCents() const;
    // A name, a quantity of at least 1 and a value that reads ("0,00" is a value, empty text is not).
    bool isValid() const;
    // Something was entered besides the default quantity.
    bool hasContent() const;
    // The item as the service takes it (valid items only): a new one with its type, a stored one by its id.
    QJsonObject toPayload() const;
};

} // namespace oravela
