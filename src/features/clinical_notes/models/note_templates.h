#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QHash>
#include <QJsonArray>
#include <QString>

namespace oravela {

namespace note_templates {

// The value of the menu entry of the built-in anamnesis.
inline const QString builtInValue = QStringLiteral("builtin:anamnese");

// The built-in anamnesis with its blanks to fill in.
QJsonArray anamnesisOps();
// The menu's entries for a note of this record type: the built-in anamnesis first (for anamnesis notes
// only), then the clinic's templates of that type or of none.
QList<AppSelectOption> menuOptions(const QString& recordType, const JsonList& templates);
// Placeholders ("{{nome_paciente}}") with a value are replaced; the others stay as written.
QString applyValues(QString text, const QHash<QString, QString>& values);
QJsonArray applyValuesToOps(const QJsonArray& ops, const QHash<QString, QString>& values);

} // namespace note_templates

} // namespace oravela
