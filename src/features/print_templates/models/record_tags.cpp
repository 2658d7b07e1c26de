/*
 * Holds the texts, badges and request bodies for record tags, keyed by the kind of record a tag
 * labels. The table of kinds is the shared source for badge labels and tones, while titles, empty
 * texts and questions are chosen by comparing the kind's value directly. An absent kind means the
 * page is not limited to one. The functions keep no state beyond that constant table, so they can
 * be called in any order.
 */
#include "features/print_templates/models/record_tags.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"

namespace oravela {

const QList<RecordTypeInfo>& recordTypes()
{
    // Built on the first call and shared afterwards, which makes the returned reference valid for
    // the life of the program. The order matters: recordTagBadge takes the second entry as its
    // fallback.
    static const QList<RecordTypeInfo> types {
        { QStringLiteral("evolution"), QStringLiteral("Evolução"), BadgeTone::info },
        { QStringLiteral("note"), QStringLiteral("Nota"), BadgeTone::neutral },
        { QStringLiteral("annotation"), QStringLiteral("Anotação"), BadgeTone::gold },
        { QStringLiteral("exame"), QStringLiteral("Exame"), BadgeTone::sage },
        { QStringLiteral("document"), QStringLiteral("Documento"), BadgeTone::info },
    };
    return types;
}

RecordTypeInfo recordTagBadge(const QJsonObject& tag, const JsonList& documentTypes)
{
    const QString type = tag.value(u"record_type").toString();
    // Index 1 is "note". It stands unless a known kind replaces it, so a kind put ahead of it in
    // the table would change the fallback.
    RecordTypeInfo badge = recordTypes().at(1);
    for (const RecordTypeInfo& known : recordTypes()) {
        if (known.value == type)
            badge = known;
    }
    if (type != u"document")
        return badge;
    const std::optional<QString> typeId = jsonIdAsString(tag.value(u"document_type_id"));
    for (const QJsonObject& documentType : documentTypes) {
        // The check on `typeId` keeps a tag without a type from matching a document type whose id
        // is also unreadable, as two empty optionals compare equal. A match on a type named
        // "Atestado" gives "Documento · Atestado"; without one the label stays "Documento".
        if (typeId && jsonIdAsString(documentType.value(u"id")) == typeId)
            badge.label += QStringLiteral(" · ") + documentType.value(u"name").toString();
    }
    return badge;
}

std::pair<QString, QString> recordTagsCopy(const std::optional<QString>& recordType)
{
    const QString type = recordType.value_or(QString());
    if (type == u"exame")
        return { QStringLiteral("Tags de exame"), QStringLiteral("Tags usadas ao anexar um resultado de exame.") };
    if (type == u"annotation")
        return { QStringLiteral("Tags de anotação"), QStringLiteral("Tags do campo ao lançar uma anotação.") };
    if (type == u"document")
        return { QStringLiteral("Tags de documento"), QStringLiteral("Tags do campo ao gerar um documento.") };
    if (type == u"evolution")
        return { QStringLiteral("Tags de evolução"), QStringLiteral("Tags do campo Tipo ao lançar uma evolução.") };
    if (type == u"note")
        return { QStringLiteral("Tags de nota"), QStringLiteral("Tags do campo Tipo ao lançar uma nota.") };
    // Serves both a page with no limit and a kind not listed above.
    return { QStringLiteral("Tags do Prontuário"),
        QStringLiteral("Tags do campo \"Tipo\" ao lançar uma nota ou evolução, e das Anotações.") };
}

QString recordTagsEmptyText(bool mayCreate, const std::optional<QString>& recordType)
{
    if (!mayCreate)
        return QStringLiteral("Peça ao administrador para cadastrar tags.");
    if (recordType == u"exame")
        return QStringLiteral("Cadastre a primeira tag para classificar os resultados.");
    return QStringLiteral("Sem tags aqui, a caixa de evolução usa o padrão Nota/Evolução.");
}

bool recordTagsNeedDocumentTypes(const std::optional<QString>& recordType)
{
    // With no limit the document tags are listed too, and their badges need the type names.
    return !recordType || *recordType == u"document";
}

bool isSystemTag(const QJsonObject& tag) { return tag.value(u"is_system") == QJsonValue(true); }

QString recordTagDeleteQuestion(const QJsonObject& tag, bool examTag)
{
    // Both values go into one arg() call, which fills the places in a single pass; a tag named
    // "%2" is shown as typed instead of being replaced by the sentence.
    return QStringLiteral("Deseja excluir \"%1\"? %2")
        .arg(tag.value(u"name").toString(),
            examTag ? QStringLiteral("Os exames com esta etiqueta vão para Outros.")
                    : QStringLiteral("Registros já lançados com ela continuam existindo."));
}

QJsonObject recordTagBody(const QString& name, const QString& recordType, const std::optional<QString>& documentTypeId)
{
    QJsonObject body { { QStringLiteral("name"), name }, { QStringLiteral("record_type"), recordType } };
    // A document tag without a chosen type sends an explicit null, whereas other kinds leave the
    // key out.
    if (recordType == u"document")
        body.insert(QStringLiteral("document_type_id"), documentTypeId ? QJsonValue(*documentTypeId) : QJsonValue());
    return body;
}

QString documentTypeFailureText(std::exception_ptr error, const QString& fallback, const QString& context)
{
    // The unknown outcome is tested first, so a request that may have reached the service is
    // reported with its context even when it also counts as a request failure.
    if (!isOutcomeUnknown(error) && isRequestFailure(error))
        return messageFromError(error, fallback);
    return errorNotice(context, error);
}

} // namespace oravela
