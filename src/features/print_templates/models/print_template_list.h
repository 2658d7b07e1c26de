#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the template list is narrowed to; an unset filter lets every template through.
struct PrintTemplateFilter
{
    QString search;
    std::optional<QString> paper;
    // "yes" or "no".
    std::optional<QString> isDefault;
    // "logo", "header", "any" or "none".
    std::optional<QString> logo;

    bool isActive() const { return !search.isEmpty() || paper || isDefault || logo; }
};

// "Pré-impresso", "Receituário" or "Papel comum".
QString printPaperLabel(const QJsonObject& printTemplate);
bool printTemplateHasLogo(const QJsonObject& options);
bool printTemplateHasHeader(const QJsonObject& options);
bool printTemplateIsDefault(const QJsonObject& printTemplate);
bool printTemplateIsFavorite(const QJsonObject& printTemplate);
QString printTemplateIdOf(const QJsonObject& printTemplate);

// The document templates of a list, wristband and label templates left out, in the service's order.
JsonList documentTemplatesOf(const JsonList& templates);
// The templates the filter keeps, favourites first, then by name regardless of letter case.
JsonList filteredPrintTemplates(const JsonList& templates, const PrintTemplateFilter& filter);

// The body that creates a fresh template.
QJsonObject newPrintTemplateBody();
// A copy of a template's layout under a new name, never the default, without id, stamps or favourite mark.
QJsonObject duplicatePrintTemplateBody(const QJsonObject& printTemplate);
// The template as indented JSON, without its id and time stamps.
QString printTemplateJson(const QJsonObject& printTemplate);

} // namespace oravela
