/*
 * Works out which categories, subcategories and activities the form can offer, and what a pick
 * among them does to the current choice. The pick builders at the end turn a user action into a
 * CascadePick, and apply() folds that pick into an ActivityChoice. Lookups run over the two lists
 * given at construction, which no method here modifies, so calls need no particular order. The
 * category tree is read two levels deep: a category and its direct children. Ids are compared as
 * the strings cascadeId makes of them.
 */
#include "features/appointment_form/models/activity_cascade.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

namespace oravela {

namespace {

std::optional<QString> cascadeId(const QJsonValue& value) { return jsonIdAsString(value); }

// Items that yield no id are dropped, and a value that is not an array gives an empty list.
QStringList cascadeIdList(const QJsonValue& value)
{
    QStringList ids;
    for (const QJsonValue& item : value.toArray())
        if (const std::optional<QString> id = cascadeId(item))
            ids.append(*id);
    return ids;
}

// Only a JSON number counts, so a missing key or a text such as "30" gives none, which lets
// callers fall back to a parent's value. A stored 0 is still a value.
std::optional<int> cascadeMinutes(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isDouble() ? std::optional<int>(value.toInt()) : std::nullopt;
}

} // namespace

QString procedureLabel(const QJsonObject& procedure)
{
    const QString label = readText(procedure, u"label").trimmed();
    return label.isEmpty() ? readText(procedure, u"name").trimmed() : label;
}

// Keeps the current subcategory when the activity belongs to it, otherwise takes the first one
// listed. With category_ids 4 and 7, a current 7 stays 7, while a current 9 becomes 4.
std::optional<QString> viaIdForProcedure(const QJsonObject& procedure, const std::optional<QString>& current)
{
    const QStringList ids = cascadeIdList(procedure.value("category_ids"));
    if (current && ids.contains(*current))
        return current;
    return ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.first());
}

ActivityCascade::ActivityCascade(JsonList categories, JsonList procedures)
    : m_categories(std::move(categories))
    , m_procedures(std::move(procedures))
{
}

JsonList ActivityCascade::subcategories(const std::optional<QString>& typeId) const
{
    JsonList children;
    if (!typeId)
        return children;
    for (const QJsonObject& category : m_categories) {
        if (cascadeId(category.value("id")) != typeId)
            continue;
        for (const QJsonValue& child : category.value("children").toArray())
            children.append(child.toObject());
        break;
    }
    return children;
}

// A filter left empty lets everything through. The category is matched against the single
// category_id, the subcategory against the category_ids list, so an activity can appear under
// several subcategories.
JsonList ActivityCascade::filtered(
    const JsonList& offered, const std::optional<QString>& typeId, const std::optional<QString>& viaId) const
{
    JsonList shown;
    for (const QJsonObject& procedure : offered) {
        if (typeId && cascadeId(procedure.value("category_id")) != typeId)
            continue;
        if (viaId && !cascadeIdList(procedure.value("category_ids")).contains(*viaId))
            continue;
        shown.append(procedure);
    }
    // Stable, so labels that differ only in case keep the order they had in `offered`.
    std::stable_sort(shown.begin(), shown.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return procedureLabel(a).toLower() < procedureLabel(b).toLower();
    });
    return shown;
}

JsonList ActivityCascade::proceduresFor(const JsonList& members, const std::optional<QString>& professionalUserId,
    const std::optional<QString>& currentId) const
{
    const auto member = std::find_if(members.cbegin(), members.cend(), [&professionalUserId](const QJsonObject& m) {
        return professionalUserId && cascadeId(m.value("id")) == professionalUserId;
    });
    // No professional, an unknown one, or one without a list means no restriction. An empty array
    // is a restriction: it leaves only the activity with currentId.
    if (member == members.cend() || !member->value("allowed_procedure_ids").isArray())
        return m_procedures;
    const QStringList allowed = cascadeIdList(member->value("allowed_procedure_ids"));
    JsonList offered;
    for (const QJsonObject& procedure : m_procedures) {
        const std::optional<QString> id = cascadeId(procedure.value("id"));
        if (id && (allowed.contains(*id) || id == currentId))
            offered.append(procedure);
    }
    return offered;
}

std::optional<QJsonObject> ActivityCascade::procedureById(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    for (const QJsonObject& procedure : m_procedures)
        if (cascadeId(procedure.value("id")) == id)
            return procedure;
    return std::nullopt;
}

std::optional<QJsonObject> ActivityCascade::categoryById(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    for (const QJsonObject& category : m_categories) {
        if (cascadeId(category.value("id")) == id)
            return category;
        for (const QJsonValue& item : category.value("children").toArray()) {
            QJsonObject child = item.toObject();
            if (cascadeId(child.value("id")) != id)
                continue;
            // Marks the copy as a child. The path, duration and price lookups, and
            // pendingCategoryPick, rely on this key to find the parent.
            child.insert("parent_id", category.value("id"));
            return child;
        }
    }
    return std::nullopt;
}

// Gives "Category - Subcategory", or whichever name is there when the other is blank. The
// subcategory is searched only among the children of typeId, so a viaId from another category adds
// nothing.
QString ActivityCascade::categoryPath(const std::optional<QString>& typeId, const std::optional<QString>& viaId) const
{
    const QString top = readText(categoryById(typeId).value_or(QJsonObject()), u"name").trimmed();
    QString child;
    for (const QJsonObject& sub : subcategories(typeId))
        if (viaId && cascadeId(sub.value("id")) == viaId)
            child = readText(sub, u"name").trimmed();
    if (top.isEmpty() || child.isEmpty())
        return top.isEmpty() ? child : top;
    return top + QStringLiteral(" - ") + child;
}

QString ActivityCascade::categoryPathFor(const std::optional<QString>& categoryId) const
{
    const std::optional<QJsonObject> category = categoryById(categoryId);
    if (!category)
        return {};
    if (const std::optional<QString> parent = cascadeId(category->value("parent_id")))
        return categoryPath(parent, categoryId);
    return categoryPath(categoryId, std::nullopt);
}

std::optional<int> ActivityCascade::categoryDurationFor(const std::optional<QString>& id) const
{
    const std::optional<QJsonObject> category = categoryById(id);
    if (!category)
        return std::nullopt;
    // The category's own minutes win, even when 0; the parent is asked only when there are none. A
    // child without minutes under a parent of 50 gives 50.
    if (const std::optional<int> own = cascadeMinutes(*category, "duration_minutes"))
        return own;
    const std::optional<QJsonObject> parent = categoryById(cascadeId(category->value("parent_id")));
    return parent ? cascadeMinutes(*parent, "duration_minutes") : std::nullopt;
}

std::optional<qint64> ActivityCascade::categoryPriceFor(const std::optional<QString>& id) const
{
    const std::optional<QJsonObject> category = categoryById(id);
    if (!category)
        return std::nullopt;
    // Same fallback as for the duration, in cents: a child's own price hides its parent's.
    if (const std::optional<qint64> own = jsonIdAsInt(category->value("price_cents")))
        return own;
    const std::optional<QJsonObject> parent = categoryById(cascadeId(category->value("parent_id")));
    return parent ? jsonIdAsInt(parent->value("price_cents")) : std::nullopt;
}

// Category and subcategory are always overwritten, so a pick must carry the ones to keep. Setting
// an activity clears the pending category and the reverse, so the two are not held together.
ActivityChoice ActivityCascade::apply(ActivityChoice choice, const CascadePick& pick) const
{
    choice.typeId = pick.typeId;
    choice.viaId = pick.viaId;
    if (pick.pendingCategory) {
        choice.procedureId.reset();
        choice.pendingCategoryId = pick.viaId ? pick.viaId : pick.typeId;
        choice.service = pick.label.value_or(choice.service);
    } else if (pick.procedureId) {
        choice.procedureId = pick.procedureId;
        choice.pendingCategoryId.reset();
        // A pick without a label keeps the service text already there.
        choice.service = pick.label.value_or(choice.service);
    } else if (choice.pendingCategoryId) {
        // Only the filters moved while the activity is still open, so the pending category and its
        // text follow them; clearing both filters empties both. With an activity already chosen no
        // branch runs, and it stays with its text.
        choice.pendingCategoryId = pick.viaId ? pick.viaId : pick.typeId;
        choice.service = categoryPathFor(choice.pendingCategoryId);
    }
    return choice;
}

ActivityChoice ActivityCascade::resolveService(const QString& service, const std::optional<QString>& storedViaId) const
{
    ActivityChoice choice { .service = service };
    const QString wanted = service.trimmed().toLower();
    // Stops here so that a blank service can't match an activity whose label is blank.
    if (wanted.isEmpty())
        return choice;
    for (const QJsonObject& procedure : m_procedures) {
        // Case and outer spaces are ignored, and the first match wins. Without a match the choice
        // keeps the text as given, with no ids.
        if (procedureLabel(procedure).toLower() != wanted)
            continue;
        choice.procedureId = cascadeId(procedure.value("id"));
        choice.typeId = cascadeId(procedure.value("category_id"));
        choice.viaId = viaIdForProcedure(procedure, storedViaId);
        break;
    }
    return choice;
}

CascadePick procedurePick(const QJsonObject& procedure, const ActivityChoice& choice)
{
    return { .typeId = cascadeId(procedure.value("category_id")),
        .viaId = viaIdForProcedure(procedure, choice.viaId),
        .procedureId = cascadeId(procedure.value("id")),
        .label = procedureLabel(procedure) };
}

// For a child 12 of category 3 the pick has typeId 3 and viaId 12, and apply() then holds 12 as
// pending. A top-level or unknown id becomes the typeId, with no subcategory.
CascadePick pendingCategoryPick(const ActivityCascade& cascade, const QString& categoryId)
{
    const std::optional<QJsonObject> category = cascade.categoryById(categoryId);
    const std::optional<QString> parent = category ? cascadeId(category->value("parent_id")) : std::nullopt;
    const std::optional<QString> typeId = parent ? parent : std::optional(categoryId);
    const std::optional<QString> viaId = parent ? std::optional(categoryId) : std::nullopt;
    return { .typeId = typeId, .viaId = viaId, .label = cascade.categoryPath(typeId, viaId), .pendingCategory = true };
}

CascadePick activityValuePick(const ActivityCascade& cascade, const ActivityChoice& choice, const QString& value)
{
    if (value == pendingCategoryValue)
        return { .typeId = choice.typeId,
            .viaId = choice.viaId,
            .label = cascade.categoryPath(choice.typeId, choice.viaId),
            .pendingCategory = true };
    const std::optional<QJsonObject> procedure = cascade.procedureById(value);
    // A value that names no labelled activity returns just the current filters, so apply() leaves
    // a chosen activity untouched.
    if (!procedure || procedureLabel(*procedure).isEmpty())
        return { .typeId = choice.typeId, .viaId = choice.viaId };
    // The pick may come back without a category, and apply() would copy that gap over the user's
    // category.
    CascadePick pick = procedurePick(*procedure, choice);
    // An activity outside every category stays under the category chosen.
    if (!pick.typeId)
        pick.typeId = choice.typeId;
    pick.procedureId = value;
    return pick;
}

} // namespace oravela
