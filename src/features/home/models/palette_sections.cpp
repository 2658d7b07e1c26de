/*
 * Builds the search palette's content from the query, the user's visible navigation and the groups
 * returned by the service. paletteSections trims the query, collects what the user can reach, and
 * adds task rows, matching pages and service results in that order, leaving out empty sections.
 * One table maps a result type to its icon and route prefix, and paletteRowsOf flattens the
 * sections in the same order as they are listed.
 */
#include "features/home/models/palette_sections.h"

#include "core/navigation/nav_catalogue.h"
#include "core/navigation/settings_tab_catalogue.h"
#include "core/routing/route_location.h"
#include "core/utils/search_fold.h"
#include "features/home/models/task_shortcuts.h"
#include "features/home/nav_icon_painter.h"

#include <QJsonArray>

namespace oravela {

namespace {

struct PaletteEntityKind
{
    const char16_t* type;
    const char16_t* icon;
    const char16_t* routePrefix;
};

// How a prefix ends matters: after a slash the id is encoded as a path segment, otherwise as a
// query value.
constexpr PaletteEntityKind paletteEntityKinds[] = {
    { u"patient", u"medical_information", u"/pacientes/" },
    { u"document", u"description", u"/documentos/" },
    { u"signature", u"draw", u"/assinaturas/" },
    { u"financial_entry", u"payments", u"/financeiro?entry=" },
    { u"stock_item", u"inventory_2", u"/estoque?highlight=" },
    { u"crm_lead", u"handshake", u"/crm?lead=" },
    { u"appointment", u"calendar_month", u"/agenda?appointment=" },
    { u"task", u"task_alt", u"/tarefas?task=" },
    { u"supplier", u"local_shipping", u"/estoque/fornecedores?supplier=" },
    { u"procedure", u"medical_services", u"/configuracoes?tab=procedimentos&procedure=" },
    { u"staff", u"badge", u"/configuracoes?tab=profissionais&member=" },
};

// Points into the static table, or is null for a type not listed there.
const PaletteEntityKind* paletteKindOf(const QString& type)
{
    for (const PaletteEntityKind& kind : paletteEntityKinds) {
        if (type == QStringView(kind.type))
            return &kind;
    }
    return nullptr;
}

PaletteRow paletteSupportRow()
{
    return { QStringLiteral("Perguntar ao Suporte"),
        QStringLiteral("Escreva sua dúvida e receba a resposta aqui mesmo"), QStringLiteral("headset"), {}, true,
        true };
}

QList<PaletteRow> paletteTaskRows(const QString& query, const TaskShortcutAccess& access, bool supportAvailable)
{
    QList<PaletteRow> rows;
    const QList<TaskShortcut> shortcuts = query.isEmpty() ? taskSuggestions(access) : taskShortcutsFor(query, access);
    for (const TaskShortcut& shortcut : shortcuts)
        rows.append({ shortcut.label, shortcut.hint, QStringLiteral("arrow_forward"), shortcut.route });
    if (query.isEmpty() && supportAvailable)
        rows.append(paletteSupportRow());
    return rows;
}

// An empty query matches every label, since any string contains the empty one, so all visible
// entries are listed.
QList<PaletteRow> paletteGoToRows(const QString& folded, const QList<AppNavItem>& items, const QList<SettingsTab>& tabs,
    const QList<PaletteRow>& taskRows)
{
    QList<PaletteRow> rows;
    for (const AppNavItem& item : items) {
        if (foldSearchText(item.label).contains(folded))
            rows.append({ item.label, {}, navIconName(item.icon), item.path });
    }
    for (const SettingsTab& tab : tabs) {
        const QString route = QStringLiteral("/configuracoes?tab=") + tab.slug;
        // A tab whose route is already among the task rows is skipped, so it is not listed twice.
        const bool offered = std::any_of(
            taskRows.begin(), taskRows.end(), [&route](const PaletteRow& row) { return row.route == route; });
        if (!offered && foldSearchText(tab.label).contains(folded))
            rows.append({ tab.label, QStringLiteral("Configurações"), navIconName(tab.icon), route });
    }
    return rows;
}

PaletteSection paletteServiceSection(const QJsonObject& group)
{
    const QString type = group.value(u"type").toString();
    PaletteSection section { group.value(u"label").toString(), {} };
    for (const QJsonValue& value : group.value(u"items").toArray()) {
        const QJsonObject item = value.toObject();
        const QString id = jsonIdAsString(item.value(u"id")).value_or(QString());
        const QString title = item.value(u"title").toString();
        // The dash stands in only when the title field is absent; a title that is present but
        // empty stays empty. A result without a boolean "active" counts as active.
        section.rows.append({ item.contains(u"title") ? title : QStringLiteral("—"), item.value(u"subtitle").toString(),
            searchEntityIcon(type), searchEntityRoute(type, id, title), item.value(u"active").toBool(true) });
    }
    return section;
}

} // namespace

bool paletteQueryTooShort(const QString& trimmed)
{
    if (trimmed.size() >= 2)
        return false;
    // The empty test comes first because front() needs at least one character. So "a" is too
    // short, while "7" and "ab" are searched.
    return trimmed.isEmpty() || !trimmed.front().isDigit();
}

QString searchEntityRoute(const QString& type, const QString& id, const QString& title)
{
    const PaletteEntityKind* kind = paletteKindOf(type);
    // An unknown type still gets a working link, to the dashboard.
    if (!kind)
        return QStringLiteral("/dashboard");
    const QString prefix = QString::fromUtf16(kind->routePrefix);
    // Stock items carry their title as well as their id: id 7 titled Luva gives
    // /estoque?highlight=7&q=Luva.
    if (type == u"stock_item")
        return prefix + encodeQueryComponent(id) + QStringLiteral("&q=") + encodePathSegment(title);
    return prefix + (prefix.endsWith(u'/') ? encodePathSegment(id) : encodeQueryComponent(id));
}

QString searchEntityIcon(const QString& type)
{
    const PaletteEntityKind* kind = paletteKindOf(type);
    return kind ? QString::fromUtf16(kind->icon) : QStringLiteral("radio_button_unchecked");
}

QList<PaletteSection> paletteSections(
    const QString& query, const JsonList& groups, const UserMap& user, bool supportAvailable)
{
    const QString trimmed = query.trimmed();
    const QList<AppNavItem> items = visibleNavItems(user, buildPrimaryNav());
    const QList<SettingsTab> tabs = visibleSettingsTabs(user);
    // Filled from the entries and tabs this user sees, so the task shortcuts are looked up against
    // the same access as the pages below.
    TaskShortcutAccess access { {}, {}, isAdminRole(user) };
    for (const AppNavItem& item : items)
        access.routes.insert(item.path);
    for (const SettingsTab& tab : tabs)
        access.tabs.insert(tab.slug);

    QList<PaletteSection> sections;
    // Built before the pages, which need these rows to leave out repeated tabs.
    const QList<PaletteRow> taskRows = paletteTaskRows(trimmed, access, supportAvailable);
    if (!taskRows.isEmpty())
        sections.append({ QStringLiteral("O que você quer fazer?"), taskRows });
    // Labels are folded as well, so both sides of the match go through the same folding.
    const QList<PaletteRow> goTo = paletteGoToRows(foldSearchText(trimmed), items, tabs, taskRows);
    if (!goTo.isEmpty())
        sections.append({ QStringLiteral("Ir para"), goTo });
    for (const QJsonObject& group : groups) {
        PaletteSection section = paletteServiceSection(group);
        if (!section.rows.isEmpty())
            sections.append(std::move(section));
    }
    return sections;
}

// Section titles are dropped, so an index into this list counts rows only.
QList<PaletteRow> paletteRowsOf(const QList<PaletteSection>& sections)
{
    QList<PaletteRow> rows;
    for (const PaletteSection& section : sections)
        rows.append(section.rows);
    return rows;
}

} // namespace oravela
