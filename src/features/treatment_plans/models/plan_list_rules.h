#pragma once

#include "core/json/json_read.h"

#include <QString>

namespace oravela {

// What the plan lists show of stored plans and templates (the list page, the templates tab, the patient's
// tab), widget-free.

// The creation instant in milliseconds; 0 (the start of 1970) when absent or unreadable, so such plans
// come last in the newest-first lists.
qint64 planCreatedMs(const QJsonObject& plan);
// Newest first, plans without a readable creation time last.
JsonList newestPlansFirst(JsonList plans);

// The templates whose title or description holds `query` (letter case aside, accents as typed), in the
// list's order; newest first.
JsonList matchingPlanTemplates(const JsonList& templates, const QString& query);
JsonList shownPlanTemplates(const JsonList& templates, const QString& query);
// The line under a template's title: its description, sessions, validity and creation day, those it has.
QString planTemplateLine(const QJsonObject& planTemplate);
// The line under a plan's title: its patient, status, sessions done of the total and creation day.
QString planRowLine(const QJsonObject& plan);
// The plans whose title, patient's name, description or status label holds `query`, in the list's order;
// newest first.
JsonList matchingPlans(const JsonList& plans, const QString& query);
JsonList shownPlans(const JsonList& plans, const QString& query);
// The patients of the plans, each once (the first map seen), by name.
JsonList planPatientsOf(const JsonList& plans);

// A deletion needs a reason of at least ten characters, blanks around it aside.
bool planDeletionReasonIsEnough(const QString& reason);

} // namespace oravela
