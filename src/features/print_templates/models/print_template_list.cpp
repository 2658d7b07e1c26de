/*
 * Works on print templates as the raw JSON objects the service sends, with no class of its own for
 * them. Small readers answer one question each about a template (paper label, logo, header,
 * default, favourite, id), and the list filter is built on those same readers, so what a card says
 * and what a filter keeps agree. A list passes through the filter first and the sort second. The
 * body builders at the end go the other way and produce JSON for a new template, a duplicate or
 * the clipboard. Nothing here keeps state or changes the object it is given.
 */
#include "features/print_templates/models/print_template_list.h"

#include <QJsonDocument>

#include <algorithm>

namespace oravela {

namespace {

// An image counts as present through either of two keys built from its name: "logo" is looked up
// as "logo_stored_file_id" and "logo_url". A missing key, a null or a number is not a string and
// counts as absent, and so does an address made only of blanks.
bool hasImage(const QJsonObject& options, const QString& image)
{
    const QJsonValue id = options.value(image + u"_stored_file_id");
    const QJsonValue url = options.value(image + u"_url");
    return (id.isString() && !id.toString().isEmpty()) || (url.isString() && !url.toString().trimmed().isEmpty());
}

bool keptByLogo(const QJsonObject& options, const QString& filter)
{
    const bool logo = printTemplateHasLogo(options);
    const bool header = printTemplateHasHeader(options);
    if (filter == u"logo")
        return logo;
    if (filter == u"header")
        return header;
    if (filter == u"any")
        return logo || header;
    // Reached for "none", and equally for a value that is none of the three above.
    return !logo && !header;
}

// Expects `query` already trimmed and in lower case, since only the template's side is lowered
// here.
bool matchesSearch(const QJsonObject& printTemplate, const QString& query)
{
    QStringList parts;
    for (const QString& key : { QStringLiteral("name"), QStringLiteral("font_family") }) {
        if (printTemplate.value(key).isString())
            parts.append(printTemplate.value(key).toString());
    }
    // The label is searched rather than the stored value, so the user finds what the list shows.
    // Name "Receita", font "Arial" and plain paper join into "receita arial papel comum"; a query
    // may span two parts, as "arial papel" does. Accents are compared as written.
    parts.append(printPaperLabel(printTemplate));
    return parts.join(u' ').toLower().contains(query);
}

// The filters combine with "and": the first one that is set and does not fit drops the template,
// and the text search runs last.
bool kept(const QJsonObject& printTemplate, const PrintTemplateFilter& filter, const QString& query)
{
    if (filter.paper && printTemplate.value(u"paper_type").toString() != *filter.paper)
        return false;
    // Both sides are reduced to a bool before comparing, so "yes" keeps defaults and any other set
    // value keeps the rest.
    if (filter.isDefault && printTemplateIsDefault(printTemplate) != (*filter.isDefault == u"yes"))
        return false;
    if (filter.logo && !keptByLogo(printTemplate.value(u"options").toObject(), *filter.logo))
        return false;
    return query.isEmpty() || matchesSearch(printTemplate, query);
}

// Qt indents by four spaces; the copied text is indented by two.
QString indentedByTwo(const QString& json)
{
    // Halving the leading spaces turns 4 into 2 and 8 into 4, so nesting survives. Text values
    // cannot be damaged, because JSON escapes line breaks inside strings and each line therefore
    // starts with real indentation. The final trim drops the newline Qt puts at the end.
    QStringList lines = json.split(u'\n');
    for (QString& line : lines) {
        qsizetype spaces = 0;
        while (spaces < line.size() && line.at(spaces) == u' ')
            ++spaces;
        line.remove(0, spaces / 2);
    }
    return lines.join(u'\n').trimmed();
}

} // namespace

QString printPaperLabel(const QJsonObject& printTemplate)
{
    const QString paper = printTemplate.value(u"paper_type").toString();
    if (paper == u"timbrado")
        return QStringLiteral("Pré-impresso");
    if (paper == u"receituario")
        return QStringLiteral("Receituário");
    // The fallback covers "branco", which new templates start with, as well as a missing or
    // unknown paper type.
    return QStringLiteral("Papel comum");
}

bool printTemplateHasLogo(const QJsonObject& options) { return hasImage(options, QStringLiteral("logo")); }

bool printTemplateHasHeader(const QJsonObject& options) { return hasImage(options, QStringLiteral("header_image")); }

bool printTemplateIsDefault(const QJsonObject& printTemplate)
{
    // Only a JSON true counts; a missing key, a null, 1 or "true" all read as not default.
    return printTemplate.value(u"is_default") == QJsonValue(true);
}

bool printTemplateIsFavorite(const QJsonObject& printTemplate)
{
    return printTemplate.value(u"is_favorite") == QJsonValue(true);
}

QString printTemplateIdOf(const QJsonObject& printTemplate)
{
    // An id that cannot be read becomes an empty string, so callers test for emptiness instead of
    // an optional.
    return jsonIdAsString(printTemplate.value(u"id")).value_or(QString());
}

JsonList documentTemplatesOf(const JsonList& templates)
{
    JsonList documents;
    for (const QJsonObject& printTemplate : templates) {
        // Only the exact value "wristband" is dropped; a template without a type compares unequal
        // and stays.
        if (printTemplate.value(u"template_type") != QJsonValue(QStringLiteral("wristband")))
            documents.append(printTemplate);
    }
    return documents;
}

JsonList filteredPrintTemplates(const JsonList& templates, const PrintTemplateFilter& filter)
{
    // Prepared once for the whole list. A search of blanks becomes empty here and lets every
    // template through.
    const QString query = filter.search.trimmed().toLower();
    JsonList shown;
    for (const QJsonObject& printTemplate : templates) {
        if (kept(printTemplate, filter, query))
            shown.append(printTemplate);
    }
    // Stable, so templates with the same mark and the same name keep the order they came in. A
    // favourite "Zeta" comes before a plain "Alfa"; between two favourites the lowered names
    // decide. Names compare by character code, which puts "ácido" after "zinco".
    std::stable_sort(shown.begin(), shown.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const bool favoriteA = printTemplateIsFavorite(a);
        const bool favoriteB = printTemplateIsFavorite(b);
        if (favoriteA != favoriteB)
            return favoriteA;
        return a.value(u"name").toString().toLower() < b.value(u"name").toString().toLower();
    });
    return shown;
}

QJsonObject newPrintTemplateBody()
{
    return QJsonObject { { QStringLiteral("name"), QStringLiteral("Novo modelo") },
        { QStringLiteral("paper_type"), QStringLiteral("branco") },
        { QStringLiteral("orientation"), QStringLiteral("portrait") },
        { QStringLiteral("font_family"), QStringLiteral("Arial") }, { QStringLiteral("font_size"), 12 },
        { QStringLiteral("margin_top"), 20 }, { QStringLiteral("margin_bottom"), 20 },
        { QStringLiteral("margin_left"), 20 }, { QStringLiteral("margin_right"), 20 },
        { QStringLiteral("is_default"), false }, { QStringLiteral("options"), QJsonObject() } };
}

// Every layout key goes with the copy (paper size and line height too, so the copy prints the same); only
// what identifies the original or marks it in the list stays behind.
QJsonObject duplicatePrintTemplateBody(const QJsonObject& printTemplate)
{
    // Starting from a full copy means a layout key this code does not know still reaches the
    // duplicate.
    QJsonObject copy = printTemplate;
    for (const QString& key : { QStringLiteral("id"), QStringLiteral("created_at"), QStringLiteral("updated_at"),
             QStringLiteral("is_favorite"), QStringLiteral("clinic_logo_url") })
        copy.remove(key);
    copy.insert(QStringLiteral("name"), QString(printTemplate.value(u"name").toString() + QStringLiteral(" (cópia)")));
    copy.insert(QStringLiteral("is_default"), false);
    // Always written as an object: missing or null options become {} in the duplicate.
    copy.insert(QStringLiteral("options"), printTemplate.value(u"options").toObject());
    return copy;
}

// The display addresses are signed links to the clinic's files: they stay out of the clipboard.
QString printTemplateJson(const QJsonObject& printTemplate)
{
    QJsonObject copy = printTemplate;
    for (const QString& key : { QStringLiteral("id"), QStringLiteral("created_at"), QStringLiteral("updated_at"),
             QStringLiteral("clinic_logo_url") })
        copy.remove(key);
    QJsonObject options = copy.value(u"options").toObject();
    for (const QString& image : { QStringLiteral("logo"), QStringLiteral("header_image"),
             QStringLiteral("footer_image"), QStringLiteral("watermark") })
        options.remove(image + u"_url");
    // Written back only when the template had the key, so the copied text does not gain an empty
    // "options". The stored file ids inside it stay; only the four addresses go.
    if (copy.contains(u"options"))
        copy.insert(QStringLiteral("options"), options);
    return indentedByTwo(QString::fromUtf8(QJsonDocument(copy).toJson(QJsonDocument::Indented)));
}

} // namespace oravela
