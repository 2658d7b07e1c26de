#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>

namespace oravela {

// One section of a member's activities: the category (with " › " and the subcategory when the procedure
// names one of its own category's children), or "Sem categoria".
struct ProcedureGroup
{
    QString label;
    JsonList procedures;
};

inline const QString procedureGroupNone = QStringLiteral("Sem categoria");

// Sections sorted by their lower-case label with "Sem categoria" last, procedures sorted the same way.
QList<ProcedureGroup> groupProceduresByCategory(const JsonList& categories, const JsonList& procedures);
// The procedure's "label", else its "name", trimmed.
QString memberProcedureLabel(const QJsonObject& procedure);

} // namespace oravela
