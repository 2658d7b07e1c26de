#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// Reserved value of the "Atividade" select for booking by category with the activity still open.
inline const QString pendingCategoryValue = QStringLiteral("__pending_category__");

// The main activity as the cascade leaves it.
struct ActivityChoice
{
    std::optional<QString> typeId {};
    std::optional<QString> viaId {};
    std::optional<QString> procedureId {};
    std::optional<QString> pendingCategoryId {};
    QString service {};
};

// What one pick in the cascade reports.
struct CascadePick
{
    std::optional<QString> typeId {};
    std::optional<QString> viaId {};
    std::optional<QString> procedureId {};
    std::optional<QString> label {};
    bool pendingCategory = false;
};

// The category tree and activity catalogue of the form, read without widgets.
class ActivityCascade
{
public:
    ActivityCascade(JsonList categories, JsonList procedures);

    const JsonList& categories() const { return m_categories; }
    const JsonList& procedures() const { return m_procedures; }

    JsonList subcategories(const std::optional<QString>& typeId) const;
    // Activities of the category/subcategory filter among `offered`, sorted by label.
    JsonList filtered(
        const JsonList& offered, const std::optional<QString>& typeId, const std::optional<QString>& viaId) const;
    // The activities a member may perform (all without a list), keeping `currentId` listed.
    JsonList proceduresFor(const JsonList& members, const std::optional<QString>& professionalUserId,
        const std::optional<QString>& currentId) const;
    std::optional<QJsonObject> procedureById(const std::optional<QString>& id) const;
    // A top-level category, or a child copied with "parent_id".
    std::optional<QJsonObject> categoryById(const std::optional<QString>& id) const;
    QString categoryPath(const std::optional<QString>& typeId, const std::optional<QString>& viaId) const;
    QString categoryPathFor(const std::optional<QString>& categoryId) const;
    std::optional<int> categoryDurationFor(const std::optional<QString>& id) const;
    std::optional<qint64> categoryPriceFor(const std::optional<QString>& id) const;

    // The pick applied to the choice (the form then fills durations from the activity or category).
    ActivityChoice apply(ActivityChoice choice, const CascadePick& pick) const;
    // Finds the catalogue activity named like a stored service.
    ActivityChoice resolveService(const QString& service, const std::optional<QString>& storedViaId) const;

private:
    JsonList m_categories;
    JsonList m_procedures;
};

QString procedureLabel(const QJsonObject& procedure);
std::optional<QString> viaIdForProcedure(const QJsonObject& procedure, const std::optional<QString>& current);

// The pick of a catalogue activity (the plan tab's), with its category and subcategory.
CascadePick procedurePick(const QJsonObject& procedure, const ActivityChoice& choice);
// The pick of a booking by category (a subcategory carries its parent as the category).
CascadePick pendingCategoryPick(const ActivityCascade& cascade, const QString& categoryId);
// The pick of a value of the "Atividade" select: an activity, or the category still open.
CascadePick activityValuePick(const ActivityCascade& cascade, const ActivityChoice& choice, const QString& value);

} // namespace oravela
