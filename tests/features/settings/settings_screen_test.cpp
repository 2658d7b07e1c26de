// The settings page as the program shows it (router, shell, demo clinic behind): every tab opens by its
// chip and by its address or alias, the chips follow the groups the user may see, the page follows a new
// address in place, and the whole page waits for the clinic data.

#include "app/router_view.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/print_templates/widgets/record_tags_tab.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/settings_screens.h"
#include "features/settings/widgets/clinic_data_tab.h"
#include "features/settings/widgets/mentor_links_settings_tab.h"
#include "features/settings/widgets/personalization_settings_tab.h"
#include "features/settings/widgets/print_settings_tab.h"
#include "features/settings/widgets/rooms_settings_tab.h"
#include "features/settings/widgets/settings_placeholder_tab.h"
#include "features/settings/widgets/units_settings_tab.h"

#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <span>

using namespace oravela;
using namespace oravela::tests;

namespace {

class SettingsPageTest : public ScreenTest
{
protected:
    AppRouter& router() { return scope().read(appRouterProvider); }

    SettingsScreen* page() const { return m_view ? qobject_cast<SettingsScreen*>(m_view->page()) : nullptr; }

    // Signs in, shows the program's view and goes to `location`; answers the settings page once it shows.
    SettingsScreen* open(const QString& location)
    {
        session();
        if (!m_view) {
            answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt); // the login's clinic question
            m_view = show(new RouterView);
        }
        router().go(location);
        EXPECT_TRUE(waitUntil([this] { return page() && !page()->isLoading(); }));
        return page();
    }

    static QStringList chipLabels(const AppTabChipBar* bar)
    {
        QStringList labels;
        for (const AppTabChip* chip : bar->chips())
            labels.append(chip->text());
        return labels;
    }

    static QString selectedChip(const AppTabChipBar* bar)
    {
        for (const AppTabChip* chip : bar->chips()) {
            if (chip->isSelected())
                return chip->text();
        }
        return {};
    }

    // Clicks a chip and waits for the page to show the tab it leads to.
    bool clickChip(AppTabChipBar* bar, const QString& label, const QString& slug)
    {
        settleLayouts();
        for (AppTabChip* chip : bar->chips()) {
            if (chip->text() == label) {
                QTest::mouseClick(chip, Qt::LeftButton);
                return waitUntil([this, slug] { return page() && page()->activeSlug() == slug; });
            }
        }
        ADD_FAILURE() << "no chip " << label.toStdString();
        return false;
    }

    QPointer<RouterView> m_view;
};

// What a tab's content is, as the test reads it.
QString contentKind(QWidget* content)
{
    if (qobject_cast<ClinicDataTab*>(content))
        return QStringLiteral("clinic data");
    if (qobject_cast<UnitsSettingsTab*>(content))
        return QStringLiteral("units");
    if (qobject_cast<RoomsSettingsTab*>(content))
        return QStringLiteral("rooms");
    if (qobject_cast<PersonalizationSettingsTab*>(content))
        return QStringLiteral("personalization");
    if (qobject_cast<MentorLinksSettingsTab*>(content))
        return QStringLiteral("mentor links");
    if (qobject_cast<PrintSettingsTab*>(content))
        return QStringLiteral("print");
    if (qobject_cast<RecordTagsTab*>(content))
        return QStringLiteral("record tags");
    if (auto* placeholder = qobject_cast<SettingsPlaceholderTab*>(content))
        return placeholder->title();
    // Tabs other features add, known by name.
    const std::pair<const char16_t*, const char*> others[] = { { u"planTemplatesTab", "plan templates" },
        { u"proceduresSettingsTab", "procedures" }, { u"procedureCategoriesTab", "procedure categories" },
        { u"pricingSettingsTab", "pricing" }, { u"telemedicineSettingsTab", "telemedicine" },
        { u"documentsScreen", "document templates" }, { u"whatsAppConfigScreen", "whatsapp" },
        { u"professionalsSettingsTab", "professionals" }, { u"agendaProfessionalsTab", "agenda professionals" },
        { u"healthInsurersSettingsTab", "health insurers" }, { u"marketingFormsScreen", "marketing forms" },
        { u"patientPaymentsSettingsTab", "patient payments" }, { u"conciergeSettingsTab", "concierge" },
        { u"termsSettingsTab", "terms" }, { u"apiSettingsTab", "api" },
        { u"deviceConnectorsScreen", "device connectors" } };
    const std::pair<const char16_t*, const char*> aiTabs[] = { { u"aiAssistantsSettingsTab", "ai assistants" },
        { u"aiUsageReportTab", "ai usage report" }, { u"prescriptionAssistantSettingsTab", "prescription assistant" } };
    using Named = std::span<const std::pair<const char16_t*, const char*>>;
    for (const Named known : { Named(others), Named(aiTabs) }) {
        for (const auto& [name, kind] : known) {
            if (content && content->objectName() == QStringView(name))
                return QString::fromLatin1(kind);
        }
    }
    return QStringLiteral("none");
}

} // namespace

TEST_F(SettingsPageTest, EveryAddressAndAliasOpensItsTab)
{
    const struct
    {
        const char* location;
        const char* slug;
        const char* group;
        const char* content;
    } cases[] = {
        { "/configuracoes", "geral", "Instituição", "clinic data" },
        { "/configuracoes?tab=notificacoes", "geral", "Instituição", "clinic data" },
        { "/configuracoes?tab=planos", "planos-modelos", "Serviços", "plan templates" },
        { "/configuracoes?tab=procedimentos-equipe", "profissionais", "Equipe", "professionals" },
        { "/configuracoes?tab=unidades", "unidades", "Equipe", "units" },
        { "/configuracoes?tab=prof-sem-acesso", "prof-sem-acesso", "Equipe", "agenda professionals" },
        { "/configuracoes?tab=salas", "salas", "Equipe", "rooms" },
        { "/configuracoes?tab=personalizacao", "personalizacao", "Instituição", "personalization" },
        { "/configuracoes?tab=assinatura-vinculos", "assinatura-vinculos", "Assinatura", "mentor links" },
        { "/configuracoes?tab=impressoes", "impressoes", "Instituição", "print" },
        { "/documentos", "documentos", "Modelos", "document templates" },
        { "/configuracoes?tab=termos", "termos", "Jurídico", "terms" },
        { "/configuracoes?tab=api-externa", "api-externa", "Integrações", "api" },
        { "/gestao-acesso?tab=perfis", "profissionais", "Equipe", "professionals" },
        // Not a tab at all, or one behind a rollout flag: the first tab shows, the address stays.
        { "/configuracoes?tab=convenios", "geral", "Instituição", "clinic data" },
    };
    // A user of a clinic where insurers are not rolled out yet.
    changeUser({ { "feature_flags", QJsonObject { { "patients.duplicates", true } } } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        SettingsScreen* screen = open(QString::fromLatin1(c.location));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->activeSlug(), QString::fromLatin1(c.slug));
        EXPECT_EQ(selectedChip(screen->groupChips()), QString::fromUtf8(c.group));
        EXPECT_EQ(contentKind(screen->tabContent()), QString::fromUtf8(c.content));
    }
    EXPECT_EQ(router().current().location(), u"/configuracoes?tab=convenios");

    // "pulseiras" opens the print tab on its wristband section; the chip's own address does not.
    SettingsScreen* screen = open(QStringLiteral("/configuracoes?tab=pulseiras"));
    auto* print = qobject_cast<PrintSettingsTab*>(screen->tabContent());
    ASSERT_TRUE(print);
    EXPECT_EQ(print->initialSection(), QStringLiteral("pulseiras"));
    ASSERT_TRUE(clickChip(screen->tabChips(), QStringLiteral("Dados da clínica"), QStringLiteral("geral")));
    ASSERT_TRUE(clickChip(screen->tabChips(), QStringLiteral("Impressão"), QStringLiteral("impressoes")));
    print = qobject_cast<PrintSettingsTab*>(screen->tabContent());
    ASSERT_TRUE(print);
    EXPECT_FALSE(print->initialSection());
}

TEST_F(SettingsPageTest, EveryChipLeadsToItsTabInPlace)
{
    SettingsScreen* screen = open(QStringLiteral("/configuracoes?tab=geral"));
    const QPointer<SettingsScreen> first(screen);
    EXPECT_EQ(chipLabels(screen->groupChips()),
        (QStringList { "Instituição", "Equipe", "Serviços", "WhatsApp", "Modelos", "Jurídico", "Formulários",
            "Pagamentos", "Assinatura", "Integrações" }));
    grabToPng(&window(), "settings_clinic_data");
    const QStringList groups = chipLabels(screen->groupChips());
    for (const QString& group : groups) {
        SCOPED_TRACE(group.toStdString());
        settleLayouts();
        QTest::mouseClick(*std::find_if(screen->groupChips()->chips().begin(), screen->groupChips()->chips().end(),
                              [&group](const AppTabChip* chip) { return chip->text() == group; }),
            Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return selectedChip(screen->groupChips()) == group; }));
        EXPECT_EQ(screen, first.data()) << "the page follows the address in place";
        EXPECT_EQ(router().current().location(), u"/configuracoes?tab=" + screen->activeSlug());
        // A group of one tab shows no second row of chips.
        const QStringList tabs = chipLabels(screen->tabChips());
        EXPECT_EQ(screen->tabChips()->isVisible(), tabs.size() > 1);
        for (const QString& tab : tabs) {
            settleLayouts();
            AppTabChip* chip = *std::find_if(screen->tabChips()->chips().begin(), screen->tabChips()->chips().end(),
                [&tab](const AppTabChip* shown) { return shown->text() == tab; });
            QTest::mouseClick(chip, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] {
                return selectedChip(screen->tabChips()) == tab
                    && router().current().location() == u"/configuracoes?tab=" + screen->activeSlug();
            })) << tab.toStdString()
                << " shows " << selectedChip(screen->tabChips()).toStdString();
            EXPECT_NE(contentKind(screen->tabContent()), u"none") << tab.toStdString();
        }
    }
    grabToPng(&window(), "settings_last_group");
}

TEST_F(SettingsPageTest, WhatIsTypedInTheClinicDataStaysWhileOtherTabsShow)
{
    SettingsScreen* screen = open(QStringLiteral("/configuracoes?tab=geral"));
    ClinicDataTab* clinic = screen->clinicData();
    auto* name = clinic->findChild<QLineEdit*>(QStringLiteral("clinicName"));
    retype(name, QStringLiteral("Clínica Nova"));
    // The dashboard the session landed on reads the clinic's branding from the same address once.
    const size_t organizationReads = service().requestsTo("GET", "/v1/settings/organization").size();
    ASSERT_TRUE(clickChip(screen->groupChips(), QStringLiteral("Equipe"), QStringLiteral("profissionais")));
    ASSERT_TRUE(clickChip(screen->tabChips(), QStringLiteral("Unidades"), QStringLiteral("unidades")));
    ASSERT_TRUE(clickChip(screen->groupChips(), QStringLiteral("Instituição"), QStringLiteral("geral")));
    EXPECT_EQ(screen->clinicData(), clinic);
    EXPECT_EQ(name->text(), u"Clínica Nova");
    EXPECT_EQ(service().requestsTo("GET", "/v1/settings/organization").size(), organizationReads) << "not loaded again";
}

// The page alone: the shell's module gate stands before it for users without the settings module.
TEST_F(SettingsPageTest, TheChipsFollowWhatTheUserMaySee)
{
    session();
    auto tabs = std::make_shared<SettingsTabRegistry>();
    addOwnSettingsTabs(*tabs);
    auto* screen = show(new SettingsScreen(SettingsRouteInputs(), tabs));
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    EXPECT_EQ(screen->activeSlug(), u"geral");
    changeUser({ { "role", "staff" }, { "modules", QJsonObject { { "configuracoes", false }, { "agenda", true } } },
        { "permissions", QJsonArray { "settings.procedures.read" } } });
    ASSERT_TRUE(waitUntil([screen] { return screen->activeSlug() == u"procedimentos"; }));
    EXPECT_EQ(chipLabels(screen->groupChips()), QStringList { "Serviços" });
    EXPECT_EQ(chipLabels(screen->tabChips()), (QStringList { "Atividades", "Categorias" }));
    EXPECT_EQ(screen->requestedTab(), u"geral") << "the page keeps what the address asked";

    changeUser({ { "permissions", QJsonArray() } });
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, QStringLiteral("Sem configurações")); }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhuma configuração está disponível para o seu acesso.")));
    EXPECT_FALSE(screen->tabContent());
    grabToPng(&window(), "settings_no_groups");
}

// The header and the clinic data are made in the frame that slides the header away, not moved into it.
TEST_F(SettingsPageTest, ItsHeaderAndClinicDataAreStyledOnlyWhereTheyShow)
{
    scope().read(appThemeProvider);
    session();
    const RestyleCounter counter;
    auto tabs = std::make_shared<SettingsTabRegistry>();
    addOwnSettingsTabs(*tabs);
    auto* screen = show(new SettingsScreen(SettingsRouteInputs(), tabs, screenParent()));
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    settleLayouts();
    EXPECT_EQ(counter.inside(screen->groupChips()), 0);
    EXPECT_EQ(counter.inside(screen->tabChips()), 0);
    // Left as they are: the fields a settings pair takes once made.
    const QStringList moved = counter.namesInside(screen->clinicData(), [](const QWidget* widget) {
        for (const QWidget* part = widget; part; part = part->parentWidget()) {
            if (part->inherits("oravela::SettingsPair"))
                return true;
        }
        return false;
    });
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString();
    EXPECT_TRUE(screen->clinicData()->isVisible());
}

TEST_F(SettingsPageTest, ThePageWaitsForTheClinicData)
{
    service().replace("GET", "/v1/settings/organization",
        FakeAnswer::json(QJsonObject { { "organization", QJsonObject { { "name", "Lenta" } } } })
            .after(std::chrono::milliseconds(1500)));
    session();
    answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt); // the login's clinic question
    m_view = show(new RouterView);
    router().go(QStringLiteral("/configuracoes?tab=unidades"));
    ASSERT_TRUE(waitUntil([this] { return page() != nullptr; }));
    EXPECT_TRUE(page()->isLoading());
    EXPECT_FALSE(page()->tabContent()) << "only the spinner while the clinic data loads";
    ASSERT_TRUE(waitUntil([this] { return !page()->isLoading(); }));
    EXPECT_EQ(contentKind(page()->tabContent()), u"units");
}
