/*
 * Moves a fee's expense category between its stored id and a parent and child pair, and words the
 * Portuguese texts about that expense. It works on a flat list in which a record without a
 * readable parent_id is top-level. initialFeeCategory splits a stored id into the pair, the two
 * list functions supply the choices, and chosenFeePayable joins the pair back into one id. No
 * state is kept between calls.
 */
#include "features/procedures/models/fee_payable_config.h"

#include "core/utils/money_text.h"

namespace oravela {

namespace {

std::optional<QString> idOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")); }

std::optional<QString> parentOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"parent_id")); }

// The first match wins. The test on `id` matters because two empty optionals compare equal, so an
// absent id would otherwise match a record that has no id.
std::optional<QJsonObject> categoryById(const JsonList& categories, const std::optional<QString>& id)
{
    for (const QJsonObject& category : categories) {
        if (id && idOf(category) == id)
            return category;
    }
    return std::nullopt;
}

} // namespace

QString defaultFeePayableDescription(const QString& procedureName)
{
    const QString name = procedureName.trimmed();
    return name.isEmpty() ? QStringLiteral("Honorários") : QStringLiteral("Honorários — ") + name;
}

QString feePayableSummary(const FeePayableConfig& config, const QString& procedureName)
{
    // A description of blanks counts as none: with the procedure " Botox " the text becomes "Sai
    // como “Honorários — Botox”".
    const QString description = config.description.trimmed().isEmpty() ? defaultFeePayableDescription(procedureName)
                                                                       : config.description.trimmed();
    const QString category = config.categoryName.value_or(QString()).trimmed();
    const QString text = QStringLiteral("Sai como “%1”").arg(description);
    return category.isEmpty() ? text : text + QStringLiteral(" em ") + category;
}

QString feePayableExplanation(qint64 feeCents)
{
    // Zero and negative fees take the wording without an amount; 1 cent is the smallest fee
    // printed.
    if (feeCents < 1)
        return QStringLiteral("A cada execução desta atividade, uma despesa no valor do honorário entra em contas a "
                              "pagar com vencimento no dia da execução.");
    return QStringLiteral("A cada execução desta atividade, uma despesa de %1 (o honorário) entra em contas a pagar "
                          "com vencimento no dia da execução.")
        .arg(formatCents(feeCents));
}

JsonList feeCategoryParents(const JsonList& categories)
{
    JsonList parents;
    for (const QJsonObject& category : categories) {
        if (!parentOf(category))
            parents.append(category);
    }
    return parents;
}

JsonList feeCategoryChildren(const JsonList& categories, const std::optional<QString>& parentId)
{
    JsonList children;
    for (const QJsonObject& category : categories) {
        // Without the test on `parentId`, an absent parent would equal the absent parent_id of the
        // top-level records and return them as children.
        if (parentId && parentOf(category) == parentId)
            children.append(category);
    }
    return children;
}

FeeCategoryChoice initialFeeCategory(const JsonList& categories, const std::optional<QString>& categoryId)
{
    FeeCategoryChoice choice;
    if (const std::optional<QJsonObject> stored = categoryById(categories, categoryId)) {
        // A stored id "7" whose record has parent_id "3" gives parent "3" and child "7"; a
        // top-level "3" gives parent "3" and no child. The parent is taken from the child's record
        // and not looked up in the list.
        if (const std::optional<QString> parent = parentOf(*stored)) {
            choice.parentId = parent;
            choice.childId = idOf(*stored);
        } else {
            choice.parentId = idOf(*stored);
        }
    }
    // Reached when the id is absent or not in the list. An empty list leaves both ids unset.
    if (!choice.parentId) {
        const JsonList parents = feeCategoryParents(categories);
        if (!parents.isEmpty())
            choice.parentId = idOf(parents.first());
    }
    return choice;
}

FeePayableConfig chosenFeePayable(
    const JsonList& categories, const QString& description, const FeeCategoryChoice& choice)
{
    // The name is read afresh from the list, so an id the list does not hold is kept but has no
    // name.
    FeePayableConfig config { description.trimmed(), choice.childId ? choice.childId : choice.parentId, std::nullopt };
    if (const std::optional<QJsonObject> category = categoryById(categories, config.categoryId))
        config.categoryName = category->value(u"name").toString();
    return config;
}

} // namespace oravela
