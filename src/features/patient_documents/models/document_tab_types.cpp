/*
 * Works out which tab a document is in and which others it can move to, and words the question
 * that goes with that choice. The slug list decides both: a type whose slug is not in it is
 * neither current nor offered.
 */
#include "features/patient_documents/models/document_tab_types.h"

#include "core/json/json_read.h"

namespace oravela {

const QStringList& documentTabSlugs()
{
    static const QStringList slugs { QStringLiteral("prescricao"), QStringLiteral("exames"), QStringLiteral("dieta"),
        QStringLiteral("laudo"), QStringLiteral("atestado"), QStringLiteral("outros") };
    return slugs;
}

DocumentTabChoice documentTabChoice(const QList<QJsonObject>& types, const QString& currentTypeId)
{
    DocumentTabChoice choice;
    // An empty currentTypeId matches nothing, so a document without a type has no current tab and
    // gets every tab type offered.
    const auto isCurrent = [&currentTypeId](const QJsonObject& type) {
        return !currentTypeId.isEmpty() && jsonIdAsString(type.value(u"id")) == currentTypeId
            && documentTabSlugs().contains(readText(type, u"slug"));
    };
    for (const QJsonObject& type : types) {
        if (isCurrent(type)) {
            choice.current = type;
            break;
        }
    }
    // Slugs on the outside give tab order. With types laudo A, exames B, laudo C and A current,
    // the offer is B, C: a second type of the current tab stays available.
    for (const QString& slug : documentTabSlugs()) {
        for (const QJsonObject& type : types) {
            if (readText(type, u"slug") == slug && !isCurrent(type))
                choice.offered.append(type);
        }
    }
    return choice;
}

QString documentTabName(const QJsonObject& type)
{
    const QString name = readText(type, u"name");
    return name.isEmpty() ? QStringLiteral("Aba") : name;
}

QString documentTabQuestion(const QString& title, const std::optional<QJsonObject>& current)
{
    // A title of spaces alone counts as missing; any other is quoted untrimmed.
    const QString quoted
        = QStringLiteral("\"%1\"").arg(title.trimmed().isEmpty() ? QStringLiteral("Documento") : title);
    if (!current)
        return quoted + QStringLiteral(" não está em nenhuma aba. Escolha onde ele fica:");
    return quoted + QStringLiteral(" está em ") + documentTabName(*current) + QStringLiteral(". Escolha a aba certa:");
}

} // namespace oravela
