#pragma once

#include "core/json/json_read.h"

#include <QString>

namespace oravela {

// The templates whose title or description holds `query` (letter case aside, accents as typed), newest
// first; a template without a readable creation time comes last.
JsonList shownPlanTemplates(const JsonList& templates, const QString& query);
// The line under a template's title: its description, sessions, validity and creation day, those it has.
QString planTemplateLine(const QJsonObject& planTemplate);
// "6 meses", "12 semanas"…: how long a plan made from the template lasts; empty when it does not say.
QString planValidityText(const QJsonObject& planTemplate);
// A deletion needs a reason of at least ten characters, blanks around it aside.
bool planDeletionReasonIsEnough(const QString& reason);

} // namespace oravela
