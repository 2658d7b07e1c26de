#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// How each execution's professional fee enters accounts payable: the expense's name and its category.
struct FeePayableConfig
{
    QString description;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;

    bool operator==(const FeePayableConfig&) const = default;
};

// "Honorários — Botox", or "Honorários" without a name.
QString defaultFeePayableDescription(const QString& procedureName);
// "Sai como “…” em Repasses": what the pricing tab shows under the switch.
QString feePayableSummary(const FeePayableConfig& config, const QString& procedureName);
// The explanation at the top of the dialog, with the fee when there is one.
QString feePayableExplanation(qint64 feeCents);

// The parent and child a stored category id stands for in a flat list of expense categories; the first
// top-level category when the id names none.
struct FeeCategoryChoice
{
    std::optional<QString> parentId;
    std::optional<QString> childId;
};
FeeCategoryChoice initialFeeCategory(const JsonList& categories, const std::optional<QString>& categoryId);
JsonList feeCategoryParents(const JsonList& categories);
JsonList feeCategoryChildren(const JsonList& categories, const std::optional<QString>& parentId);
// The configuration the dialog answers: the child when chosen, else the parent, with its name.
FeePayableConfig chosenFeePayable(
    const JsonList& categories, const QString& description, const FeeCategoryChoice& choice);

} // namespace oravela
