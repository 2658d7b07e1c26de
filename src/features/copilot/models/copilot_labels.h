#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The Portuguese name of an area of the system as the copilot names it ("patients", "time-clock"); nullopt
// for an area the program has no name for.
std::optional<QString> copilotAreaLabel(const std::optional<QString>& area);

// What an operation identifier ("patients.store") of a kind ("write", "destructive") did, in words:
// "Pacientes: cadastro", "Alteração no sistema"; " não deu certo" after it when it failed.
QString copilotOperationPhrase(
    const std::optional<QString>& operation, const std::optional<QString>& kind, bool ok = true);

// One area of the operations catalogue with the kinds of things done there, each once, sorted.
struct CopilotOperationArea
{
    QString label;
    QStringList items;
};

// The catalogue's operations grouped by area, the areas sorted by character codes ("Outros" among them).
QList<CopilotOperationArea> copilotOperationsByArea(const QList<QJsonObject>& operations);

} // namespace oravela
