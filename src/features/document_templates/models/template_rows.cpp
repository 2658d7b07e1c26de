/*
 * Turns template records into the texts and ids that the explorer works with: titles, subtitles,
 * counts, and the marked templates with the folder they share. The functions depend on their
 * arguments alone and keep no state. A record without a readable id gives an empty one, which
 * pickedInOrder() skips.
 */
#include "features/document_templates/models/template_rows.h"

#include "features/document_folders/document_folder_ids.h"

namespace oravela::template_rows {

namespace {

QString folderIdOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"folder_id")).value_or(QString()); }

QString typeNameOf(const QJsonObject& record)
{
    // The flat name wins; the nested type object is read only when that name is empty.
    const QString name = readText(record, u"document_type_name");
    if (!name.isEmpty())
        return name;
    const QJsonValue type = record.value(u"document_type_obj");
    return type.isObject() ? readText(type.toObject(), u"name") : QString();
}

// A folder that is not in the list gives no name, and subtitleOf() then leaves out the "em" part.
QString folderNameIn(const JsonList& folders, const QString& folderId)
{
    if (folderId.isEmpty())
        return {};
    for (const QJsonObject& folder : folders) {
        if (jsonIdAsString(folder.value(u"id")) == folderId)
            return readText(folder, u"name");
    }
    return {};
}

} // namespace

QString idOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QString titleOf(const QJsonObject& record)
{
    const QString title = readText(record, u"title");
    return title.isEmpty() ? QStringLiteral("Modelo") : title;
}

bool isTopic(const QJsonObject& record) { return readText(record, u"template_type") == u"topic"; }

bool hasStoredFile(const QJsonObject& record)
{
    const QJsonValue file = record.value(u"stored_file");
    // Only presence is told: an object counts as a file, while null, a missing key and an empty
    // string do not.
    return !file.isNull() && !file.isUndefined() && !(file.isString() && file.toString().isEmpty());
}

QString statusLabel(const QString& status)
{
    if (status == u"draft")
        return QStringLiteral("Rascunho");
    if (status == u"published")
        return QStringLiteral("Publicado");
    return status;
}

// A published topic of type "Prescrição", found by a search in a folder "Geral", reads "Prescrição
// · Tópico · Publicado · em Geral". Empty parts are not added, so no separator is left dangling.
QString subtitleOf(const QJsonObject& record, const JsonList& folders, bool searching)
{
    QStringList parts;
    const QString type = typeNameOf(record);
    if (!type.isEmpty())
        parts.append(type);
    if (isTopic(record))
        parts.append(QStringLiteral("Tópico"));
    const QString status = statusLabel(readText(record, u"status"));
    if (!status.isEmpty())
        parts.append(status);
    if (searching) {
        const QString folder = folderNameIn(folders, folderIdOf(record));
        if (!folder.isEmpty())
            parts.append(QStringLiteral("em ") + folder);
    }
    return parts.join(QStringLiteral(" · "));
}

bool hasSubtitle(const QJsonObject& record, const JsonList& folders, bool searching)
{
    // Asked of thousands of records at once: most tell it by a status string, looked at in place.
    const auto status = record.constFind(QLatin1StringView("status"));
    // This is enough because statusLabel() gives a non-empty text for a non-empty status, so
    // subtitleOf() would hold at least that part.
    if (status != record.constEnd() && status->isString() && !status->toString().isEmpty())
        return true;
    return !subtitleOf(record, folders, searching).isEmpty();
}

QString countLabel(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" modelo") : QStringLiteral(" modelos"));
}

QString emptyLabel(bool trash, bool filtered)
{
    // The trash is checked first, so filters still set do not change its text.
    if (trash)
        return QStringLiteral("Lixeira vazia.");
    return filtered ? QStringLiteral("Nada encontrado.") : QStringLiteral("Nenhum modelo nesta pasta.");
}

QString pickLabel(qsizetype marked)
{
    if (marked == 0)
        return QStringLiteral("Marque os modelos");
    return QString::number(marked) + (marked == 1 ? QStringLiteral(" marcado") : QStringLiteral(" marcados"));
}

QString moveOneTitle(const QJsonObject& record) { return QString(u"Mover \"" + titleOf(record) + u"\" para…"); }

QString moveManyTitle(qsizetype count)
{
    return QStringLiteral("Mover ") + QString::number(count)
        + (count == 1 ? QStringLiteral(" modelo") : QStringLiteral(" modelos")) + QStringLiteral(" para…");
}

QStringList pickedInOrder(const JsonList& listed, const QSet<QString>& picked)
{
    QStringList ids;
    for (const QJsonObject& record : listed) {
        const QString id = idOf(record);
        // A template listed twice gives its id once, and a mark whose template is not listed gives
        // nothing.
        if (!id.isEmpty() && picked.contains(id) && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

QString sharedFolderOf(const JsonList& listed, const QStringList& ids)
{
    // Unset until the first match, which keeps "nothing seen yet" apart from "at the top level".
    std::optional<QString> shared;
    for (const QJsonObject& record : listed) {
        if (!ids.contains(idOf(record)))
            continue;
        const QString folder = folderIdOf(record);
        // No folder becomes the root id, since an empty answer means that they lie apart: one
        // template in folder 4 and one at the top level differ and give empty.
        const QString place = folder.isEmpty() ? documentRootFolderId : folder;
        if (shared && *shared != place)
            return {};
        shared = place;
    }
    // Also empty when none of the ids is listed.
    return shared.value_or(QString());
}

} // namespace oravela::template_rows
