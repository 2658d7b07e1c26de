#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The rules behind the print preview's template field, without widgets: which of the clinic's print
// templates it offers, which one it settles on and where the choice is remembered.
namespace print_template_choice {

// The label templates in wristband mode, every other template otherwise; the service's order is kept.
JsonList keptTemplates(const JsonList& all, bool wristband);

// The clinic's default: flagged default first, then favourite, then by name (plain comparison).
std::optional<QString> clinicDefaultId(const JsonList& templates);

// The selection once the templates are known: none without templates, the only one when there is one;
// with several an unknown id is dropped and, only when the choice is remembered, the clinic's default
// fills an empty selection.
std::optional<QString> adjustedSelection(
    const JsonList& templates, const std::optional<QString>& selected, bool remembersChoice);

// "Padrão da clínica" (no value) when there is nothing to choose or when the choice is not remembered;
// one option per template, the default marked " (padrão)".
QList<AppSelectOption> options(const JsonList& templates, bool remembersChoice);

// Where a kind of document keeps its last template on this computer, shared by every login: an id of
// another clinic is simply not among the templates and gives way to the clinic's default.
QString memoryKey(const QString& kind);

} // namespace print_template_choice

} // namespace oravela
