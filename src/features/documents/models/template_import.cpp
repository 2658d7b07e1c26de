/*
 * Takes the blocks read from PDFs through an import, from JSON to the templates to create. Each
 * file's blocks are parsed into items that can be renamed and ticked, and the ticked ones become
 * either one template each or one per kind. The caller keeps one seenHashes set for the whole
 * batch, which is how a block from an earlier file is recognised in a later one. The kind string
 * ties the steps together: grouping and the folder and type lookups compare it exactly.
 */
#include "features/documents/models/template_import.h"

#include "core/api/request_failure.h"

namespace oravela {

QString ImportedTemplateBlock::duplicateLabel() const
{
    // Meaningful only when isDuplicate() is true, since a new block would also get the second
    // text. An existing title wins over a repeat within the batch.
    return existingTitle ? QStringLiteral("Já existe: ") + *existingTitle : QStringLiteral("Repetido neste envio");
}

namespace template_import {

QList<ImportedTemplateBlock> parseBlocks(const JsonList& blocks, QSet<QString>& seenHashes, const QString& fileName)
{
    QList<ImportedTemplateBlock> parsed;
    for (const QJsonObject& block : blocks) {
        ImportedTemplateBlock item;
        const QString hash = readText(block, u"hash");
        item.kind = readText(block, u"kind", QStringLiteral("prescricao"));
        item.extractedTitle = readText(block, u"title").trimmed();
        item.body = readText(block, u"body").trimmed();
        item.fileName = fileName;
        // Anything but an object, null included, leaves existingTitle unset.
        const QJsonValue duplicate = block.value(u"duplicate_of");
        if (duplicate.isObject())
            item.existingTitle = readOptionalText(duplicate.toObject(), u"title");
        // Tested before the hash is added below, or each block would count as a repeat of itself.
        // With hashes a, b, a only the third is flagged and starts unticked. Blocks without a hash
        // are never flagged.
        item.repeatedInBatch = !hash.isEmpty() && seenHashes.contains(hash);
        item.selected = !item.existingTitle && !item.repeatedInBatch;
        item.name = item.extractedTitle;
        if (!hash.isEmpty())
            seenHashes.insert(hash);
        parsed.append(item);
    }
    return parsed;
}

QString mergedTitle(const QString& kind, const QString& sourceLabel)
{
    const QString prefix = kind == u"exames" ? QStringLiteral("Pedidos de exame") : QStringLiteral("Prescrições");
    const QString label = sourceLabel.trimmed();
    if (label.isEmpty())
        return prefix + QStringLiteral(" importados");
    return prefix + QStringLiteral(" — ") + label;
}

QList<TemplateToSave> templatesToSave(
    const QList<ImportedTemplateBlock>& blocks, const QString& sourceLabel, bool oneTemplatePerItem)
{
    // A name left blank falls back to the extracted title, then to a fixed text, so no template is
    // saved untitled.
    const auto nameOf = [](const ImportedTemplateBlock& block) {
        const QString typed = block.name.trimmed();
        if (!typed.isEmpty())
            return typed;
        return block.extractedTitle.isEmpty() ? QStringLiteral("Modelo importado") : block.extractedTitle;
    };
    QList<TemplateToSave> result;
    if (oneTemplatePerItem) {
        for (const ImportedTemplateBlock& block : blocks) {
            if (block.selected)
                result.append({ block.body, block.kind, nameOf(block) });
        }
        return result;
    }
    // Prescriptions come before exams in the result, whatever the order of the blocks.
    for (const QString& kind : { QStringLiteral("prescricao"), QStringLiteral("exames") }) {
        QList<const ImportedTemplateBlock*> chosen;
        for (const ImportedTemplateBlock& block : blocks) {
            if (block.selected && block.kind == kind)
                chosen.append(&block);
        }
        // A single block keeps its own name; merging starts at two. One prescription and three
        // exams give two templates, the second with three bodies parted by blank lines and the
        // title from mergedTitle.
        if (chosen.size() == 1) {
            result.append({ chosen.first()->body, kind, nameOf(*chosen.first()) });
        } else if (chosen.size() > 1) {
            QStringList bodies;
            for (const ImportedTemplateBlock* block : chosen)
                bodies.append(block->body);
            result.append({ bodies.join(QStringLiteral("\n\n")), kind, mergedTitle(kind, sourceLabel) });
        }
    }
    return result;
}

QString sourceLabel(const QStringList& filesRead)
{
    if (filesRead.size() != 1)
        return {};
    const QString name = filesRead.first();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last extension goes: "exames.v2.pdf" gives "exames.v2". A dot in first place is
    // kept, so ".pdf" doesn't become an empty label.
    return dot > 0 ? name.left(dot) : name;
}

std::optional<QString> folderIdOf(const JsonList& folders, const QString& kind)
{
    for (const QJsonObject& folder : folders) {
        // The folder is recognised by its icon, for example "system-doc-exames", so renaming it
        // doesn't matter. The first match wins.
        if (readText(folder, u"icon") == QStringLiteral("system-doc-") + kind)
            return jsonIdAsString(folder.value(u"id"));
    }
    return std::nullopt;
}

std::optional<QString> typeIdOf(const JsonList& documentTypes, const QString& kind)
{
    for (const QJsonObject& type : documentTypes) {
        if (readText(type, u"slug") == kind)
            return jsonIdAsString(type.value(u"id"));
    }
    return std::nullopt;
}

QString kindLabel(const QString& kind)
{
    if (kind == u"prescricao")
        return QStringLiteral("Prescrição");
    if (kind == u"exames")
        return QStringLiteral("Exames");
    return kind;
}

QString readErrorMessage(std::exception_ptr error, const QString& fileName)
{
    const QString fallback
        = QStringLiteral("Não foi possível ler ") + fileName + QStringLiteral(". Tente de novo em instantes.");
    // Rethrowing is how the type behind the pointer is found; the pointer must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        static const QList<int> explained { 403, 413, 422, 429, 501, 502 };
        const QJsonValue message = failure.body().toObject().value(u"message");
        // The service's own message is shown only for the listed statuses. A 422 with a text
        // message shows it, while a 500 with the same body gets the fallback.
        if (explained.contains(failure.status()) && failure.body().isObject() && message.isString())
            return message.toString();
        return fallback;
    } catch (...) {
        return QStringLiteral("Não foi possível ler ") + fileName + QStringLiteral(".");
    }
}

} // namespace template_import

} // namespace oravela
