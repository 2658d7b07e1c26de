#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The record's document tabs, by the slugs of their document types, in the order they are offered.
const QStringList& documentTabSlugs();

// Where a document sits among the tabs and where else it may go.
struct DocumentTabChoice
{
    std::optional<QJsonObject> current;
    // Every type of a tab slug but the current one, tab by tab, each tab in the order of `types`.
    QList<QJsonObject> offered;
};

DocumentTabChoice documentTabChoice(const QList<QJsonObject>& types, const QString& currentTypeId);

// A tab as the move offers it and tells it: its type's name, "Aba" when the type has none.
QString documentTabName(const QJsonObject& type);

// The question above the tabs, e.g. "Laudo" está em Laudos. Escolha a aba certa:
QString documentTabQuestion(const QString& title, const std::optional<QJsonObject>& current);

} // namespace oravela
