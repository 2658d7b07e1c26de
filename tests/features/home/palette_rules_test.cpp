// The search palette's rules without the palette: which how-to shortcuts a query finds, for whom, and where
// and with which icon a result of the service leads.

#include "core/navigation/nav_catalogue.h"
#include "features/home/models/palette_sections.h"
#include "features/home/models/task_shortcuts.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Keeps the order in which the shortcuts are found, since the cases below compare the head of the
// list.
QStringList labelsFor(const QString& query, const TaskShortcutAccess& access)
{
    QStringList labels;
    for (const TaskShortcut& shortcut : taskShortcutsFor(query, access))
        labels.append(shortcut.label);
    return labels;
}

// Grants access to the whole catalogue by collecting the route and settings tab that each shortcut
// requires, so a new entry is covered without a change here. The admin flag stays separate, which
// lets a test withhold it alone.
TaskShortcutAccess everything(bool admin)
{
    TaskShortcutAccess access { {}, {}, admin };
    for (const TaskShortcut& shortcut : taskShortcutCatalogue()) {
        access.routes.insert(shortcut.requiredRoute);
        access.tabs.insert(shortcut.requiredSettingsTab);
    }
    return access;
}

} // namespace

TEST(PaletteRules, ShortcutsAreFoundByEqualContainedOrLeadingKeywords)
{
    const TaskShortcutAccess access = everything(true);
    struct Case
    {
        const char* query;
        // Labels expected at the head of the result, in this order; an empty list means that
        // nothing may be found.
        QStringList first;
    };
    const Case cases[] = {
        { "ab", {} }, // fewer than 3 letters
        { "caixa", { "Fechamento de caixa" } },
        { "como fechar o dia hoje", { "Fechamento de caixa" } },
        { "fech", { "Fechamento de caixa" } },
        { "modelo de plano", { "Usar um modelo de plano de tratamento", "Criar modelo de triagem ou evolução" } },
        { "  MÁQUINA de cartão ", { "Cadastrar maquininha de cartão" } },
    };
    for (const Case& c : cases) {
        const QStringList found = labelsFor(QString::fromUtf8(c.query), access);
        // Only as many labels as the case names are compared, so further matches may follow them.
        // "modelo de plano" fixes the first two and their order.
        EXPECT_EQ(found.mid(0, c.first.size()), c.first) << c.query;
        // For an empty expectation the comparison above takes zero labels and passes whatever was
        // found, so emptiness needs its own check.
        if (c.first.isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << c.query;
        }
    }
}

TEST(PaletteRules, ShortcutsFollowWhatTheUserMayReach)
{
    EXPECT_TRUE(labelsFor("juntar", everything(true)).contains("Juntar cadastros do mesmo paciente"));
    // Same routes and tabs as the line before; only the admin flag differs, so it alone decides
    // about this shortcut.
    EXPECT_FALSE(labelsFor("juntar", everything(false)).contains("Juntar cadastros do mesmo paciente"));
    EXPECT_TRUE(labelsFor("rqe", TaskShortcutAccess {}).contains("CRM, RQE e assinatura do médico")) << "needs nothing";
    EXPECT_TRUE(labelsFor("caixa", TaskShortcutAccess {}).isEmpty());

    // The agenda shown only locked still counts as reachable: choosing the shortcut leads to the refusal page.
    QJsonObject modules;
    // Builds a module map from the real navigation with each keyed module on and the agenda off.
    // Items without a key belong to no module and are left out.
    for (const AppNavItem& item : buildPrimaryNav()) {
        if (!item.moduleKey.isEmpty())
            modules.insert(item.moduleKey, item.moduleKey != u"agenda");
    }
    const UserMap agendaOff = QJsonObject { { "role", "owner" }, { "modules", modules } };
    // No results of the service are passed in, so the first section can only come from the
    // shortcuts.
    const QList<PaletteSection> sections = paletteSections("lembrete", {}, agendaOff, true);
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(sections.front().title, "O que você quer fazer?");
    EXPECT_EQ(sections.front().rows.front().title, "Confirmação e lembrete de consulta");
    EXPECT_EQ(sections.front().rows.front().route, "/agenda");
}

TEST(PaletteRules, EachKindOfResultHasItsIconAndPage)
{
    struct Case
    {
        const char* type;
        const char* icon;
        const char* route;
    };
    // The stock item's route also carries the title as a percent-encoded search, "Luva de látex"
    // becoming Luva%20de%20l%C3%A1tex. "invoice" expects the plain circle and the dashboard,
    // without the id.
    const Case cases[] = {
        { "patient", "medical_information", "/pacientes/7" },
        { "document", "description", "/documentos/7" },
        { "signature", "draw", "/assinaturas/7" },
        { "financial_entry", "payments", "/financeiro?entry=7" },
        { "stock_item", "inventory_2", "/estoque?highlight=7&q=Luva%20de%20l%C3%A1tex" },
        { "crm_lead", "handshake", "/crm?lead=7" },
        { "appointment", "calendar_month", "/agenda?appointment=7" },
        { "task", "task_alt", "/tarefas?task=7" },
        { "supplier", "local_shipping", "/estoque/fornecedores?supplier=7" },
        { "procedure", "medical_services", "/configuracoes?tab=procedimentos&procedure=7" },
        { "staff", "badge", "/configuracoes?tab=profissionais&member=7" },
        { "invoice", "radio_button_unchecked", "/dashboard" },
    };
    for (const Case& c : cases) {
        const QString type = QString::fromUtf8(c.type);
        // The first item has a numeric id, a title and no "active" key, which must count as
        // active. The second has a text id, no title and is inactive, so its row must show a dash.
        const QJsonArray items { QJsonObject { { "id", 7 }, { "title", QStringLiteral("Luva de látex") } },
            QJsonObject { { "id", "8" }, { "active", false } } };
        // The query is meant to match no shortcut, and no user is given. The single section
        // asserted below is then the service's own, and front() and back() are its two items.
        const QList<PaletteSection> sections
            = paletteSections("zzqq", { QJsonObject { { "type", type }, { "items", items } } }, {}, false);
        ASSERT_EQ(sections.size(), 1) << c.type;
        const PaletteRow& row = sections.front().rows.front();
        EXPECT_EQ(row.icon, QString::fromUtf8(c.icon)) << c.type;
        EXPECT_EQ(row.route, QString::fromUtf8(c.route)) << c.type;
        EXPECT_TRUE(row.active) << c.type;
        const PaletteRow& untitled = sections.front().rows.back();
        EXPECT_EQ(untitled.title, "—") << c.type;
        EXPECT_FALSE(untitled.active) << c.type;
    }
}
