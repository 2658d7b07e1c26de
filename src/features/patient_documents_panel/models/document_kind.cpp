/*
 * Maps a document kind's slug, and the JSON records that go with it, to titles, ids and lookup
 * keys. The functions are stateless: callers pass the type and folder lists in, and a lookup
 * returns the first match in list order or an empty optional. The slug is compared exactly, so
 * case and surrounding spaces matter.
 */
#include "features/patient_documents_panel/models/document_kind.h"

#include "core/time/service_instant.h"

namespace oravela::document_kind {

bool isPrescription(const QString& kind) { return kind == u"prescricao"; }

std::optional<QString> standardTitle(const QString& kind)
{
    if (kind == u"prescricao")
        return QStringLiteral("Receita Simples");
    if (kind == u"exames")
        return QStringLiteral("Solicitação Exame");
    if (kind == u"laudo")
        return QStringLiteral("Laudo");
    if (kind == u"atestado")
        return QStringLiteral("Atestado");
    if (kind == u"dieta")
        return QStringLiteral("Dieta");
    return std::nullopt;
}

QString standardTitleExample(const QString& kind, const QString& patientName, const QDate& day)
{
    const QString name = patientName.trimmed().isEmpty() ? QStringLiteral("Paciente") : patientName.trimmed();
    // For "laudo", " Ana " and 5 March 2024 this gives "Laudo - Ana 050324". A kind without a
    // standard title leaves that part empty, so the text then starts with the separator.
    return standardTitle(kind).value_or(QString()) + u" - " + name + u' ' + day.toString(QStringLiteral("ddMMyy"));
}

QString draftScope(const QString& patientId, const QString& kind) { return patientId + u':' + kind; }

std::optional<QString> documentTypeIdOf(const JsonList& types, const QString& kind)
{
    for (const QJsonObject& type : types) {
        if (readText(type, u"slug") == kind)
            return jsonIdAsString(type.value(u"id"));
    }
    return std::nullopt;
}

std::optional<QString> systemFolderIdOf(const JsonList& folders, const QString& kind)
{
    const QString icon = u"system-doc-" + kind;
    for (const QJsonObject& folder : folders) {
        if (readText(folder, u"icon") == icon)
            return jsonIdAsString(folder.value(u"id"));
    }
    return std::nullopt;
}

QString kindName(const JsonList& types, const std::optional<QString>& typeId)
{
    if (typeId) {
        for (const QJsonObject& type : types) {
            // A matching type with an empty name is passed over, so the fallback below is used
            // rather than a blank label.
            if (jsonIdAsString(type.value(u"id")) == typeId && !readText(type, u"name").isEmpty())
                return readText(type, u"name");
        }
    }
    return QStringLiteral("esta aba");
}

QString fileTitle(const QJsonObject& record, bool prescription)
{
    const QString title = readText(record, u"title").trimmed();
    if (!title.isEmpty())
        return title;
    if (!prescription)
        return QStringLiteral("Documento");
    // Reached only without a title of its own. In recordTitle the order is the reverse: a
    // controlled prescription titled "Dor" is "Dor" here but "Receituário de controle especial"
    // there.
    return readText(record, u"type") == u"controlled" ? QStringLiteral("Receituário de controle especial")
                                                      : QStringLiteral("Receita");
}

QString recordTitle(const QJsonObject& record, bool prescription)
{
    const QString title = readText(record, u"title").trimmed();
    if (!prescription)
        return readText(record, u"title").isEmpty() ? QStringLiteral("Documento") : readText(record, u"title");
    if (readText(record, u"type") == u"controlled")
        return QStringLiteral("Receituário de controle especial");
    return title.isEmpty() ? QStringLiteral("Receita") : title;
}

QString printTemplateMemoryKey(const QJsonObject& record, bool prescription)
{
    // Prescriptions share one key whatever their type. Documents are split by type: an id of "7"
    // gives "document:7", and without an id a `document_type` of "exam" gives "document:exam".
    if (prescription)
        return QStringLiteral("prescription");
    QString type = jsonIdAsString(record.value(u"document_type_id")).value_or(QString());
    if (type.isEmpty())
        type = readText(record, u"document_type");
    return u"document:" + (type.isEmpty() ? QStringLiteral("other") : type);
}

std::optional<QDate> documentDay(const QJsonObject& record, bool prescription)
{
    return serviceClinicDay(record.value(prescription ? u"prescription_date" : u"document_date"));
}

} // namespace oravela::document_kind
