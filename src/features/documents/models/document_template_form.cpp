/*
 * Holds the template editor's state between the service's answers and its requests, and flattens
 * the folder tree into select options. readRecord and readViewers take two separate answers; body
 * and viewersToWrite produce what goes back. Viewers are kept twice, as edited and as loaded, so
 * that an unchanged list is not written.
 */
#include "features/documents/models/document_template_form.h"

#include <algorithm>

namespace oravela {

namespace {

// Appends the folders directly under `parent`, each followed by its own subtree. A folder without
// a parent id compares equal to an empty `parent`, which is how the first call finds the roots.
void addFolderChildren(
    QList<AppSelectOption>& options, const JsonList& folders, const std::optional<QString>& parent, int depth)
{
    JsonList children;
    for (const QJsonObject& folder : folders) {
        if (jsonIdAsString(folder.value(u"parent_id")) == parent)
            children.append(folder);
    }
    // The sort is stable, so names that differ only in case keep the order of the service.
    std::stable_sort(children.begin(), children.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return readText(a, u"name").toLower() < readText(b, u"name").toLower();
    });
    for (const QJsonObject& folder : children) {
        const std::optional<QString> id = jsonIdAsString(folder.value(u"id"));
        // A folder without an id must not recurse: its empty id would match the roots again. The
        // depth limit ends the recursion even if repeated ids made a folder its own descendant;
        // levels 0 to 8 are listed.
        if (!id || depth > 8)
            continue;
        QString name = readText(folder, u"name");
        if (name.isEmpty())
            name = QStringLiteral("Pasta");
        // One indent character per level: none for a root, two for a grandchild.
        options.append(AppSelectOption { *id, QString(depth, QChar(0x2003)) + name });
        addFolderChildren(options, folders, id, depth + 1);
    }
}

} // namespace

void DocumentTemplateState::readRecord(const QJsonObject& record)
{
    // These fallbacks differ from the member defaults: a new template starts as "template" and
    // "published", a loaded record lacking the values becomes "other" and "draft".
    documentType = readText(record, u"document_type", QStringLiteral("other"));
    documentTypeId = jsonIdAsString(record.value(u"document_type_id"));
    status = readText(record, u"status", QStringLiteral("draft"));
    // An undefined value would drop the key from the object built in body(), so it is turned into
    // an explicit null.
    patientId = record.value(u"patient_id").isUndefined() ? QJsonValue(QJsonValue::Null) : record.value(u"patient_id");
    folderId = jsonIdAsString(record.value(u"folder_id"));
    const QJsonValue file = record.value(u"stored_file");
    storedFile = file.isObject() ? std::optional<QJsonObject>(file.toObject()) : std::nullopt;
}

void DocumentTemplateState::readViewers(const QJsonObject& answer, std::optional<qint64> self)
{
    viewerIds.clear();
    for (const QJsonObject& viewer : readList(answer, u"viewers")) {
        const std::optional<qint64> id = jsonIdAsInt(viewer.value(u"id"));
        // With no `self` the comparison holds for every id, so nobody is left out.
        if (id && id != self)
            viewerIds.insert(*id);
    }
    loadedViewerIds = viewerIds;
    // Only a JSON true restricts; an absent or null value reads as the whole clinic.
    wholeClinic = answer.value(u"restricted") != QJsonValue(true);
    loadedWholeClinic = wholeClinic;
    viewersRead = true;
}

QJsonObject DocumentTemplateState::body(const QString& title, const QString& plainText, const QJsonArray& ops) const
{
    QJsonObject record { { "title", title.trimmed() }, { "body", plainText.trimmed() }, { "body_delta", ops },
        { "document_type", documentType }, { "status", status }, { "patient_id", patientId },
        { "folder_id", folderId ? QJsonValue(*folderId) : QJsonValue(QJsonValue::Null) } };
    // Unlike folder_id, which is sent as null when unset, an unset type id is left out altogether.
    if (documentTypeId)
        record.insert("document_type_id", *documentTypeId);
    return record;
}

bool DocumentTemplateState::viewersChanged() const
{
    return wholeClinic != loadedWholeClinic || viewerIds != loadedViewerIds;
}

// No value means write nothing, an empty list means the whole clinic, and a filled list restricts.
// With `self` 7 and viewers {9, 3} the result is 7, 3, 9.
std::optional<QList<qint64>> DocumentTemplateState::viewersToWrite(bool isNew, std::optional<qint64> self) const
{
    if (!self)
        return std::nullopt;
    // A new template is written only when restricted; an existing one only when its viewers were
    // read and then changed.
    if (isNew ? wholeClinic : (!viewersRead || !viewersChanged()))
        return std::nullopt;
    if (wholeClinic)
        return QList<qint64> {};
    QList<qint64> ids { *self };
    QList<qint64> chosen = viewerIds.values();
    // QSet has no fixed order, so sorting makes the same choice give the same list.
    std::sort(chosen.begin(), chosen.end());
    for (const qint64 id : std::as_const(chosen)) {
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

QString DocumentTemplateState::viewersSummary() const
{
    if (wholeClinic)
        return QStringLiteral("Qualquer pessoa da clínica pode usar este modelo.");
    const qsizetype count = viewerIds.size();
    if (count == 0)
        return QStringLiteral("Só você e a direção da clínica veem este modelo.");
    if (count == 1)
        return QStringLiteral("Você, a direção da clínica e mais 1 pessoa veem este modelo.");
    return QStringLiteral("Você, a direção da clínica e mais %1 pessoas veem este modelo.").arg(count);
}

QList<AppSelectOption> documentFolderOptions(const JsonList& folders, const std::optional<QString>& current)
{
    QList<AppSelectOption> options { AppSelectOption { QVariant(), QStringLiteral("Raiz (sem pasta)") } };
    addFolderChildren(options, folders, std::nullopt, 0);
    // No current folder counts as known, being the root. A folder the walk did not reach, for
    // instance one below the depth limit, is added at the end so the selection is not lost.
    const bool known = !current || std::any_of(options.cbegin(), options.cend(), [&current](const AppSelectOption& o) {
        return o.value.toString() == *current;
    });
    if (!known)
        options.append(AppSelectOption { *current, QStringLiteral("Pasta atual") });
    return options;
}

} // namespace oravela
