// "Entrada": the integrations' badges and shortcuts, a failed load with its retry, the request checked inside
// its dialog, and the sub-tab bar (a new key survives switching to "Entrada" during the reload).

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/api_settings/models/inbound_integration_display.h"
#include "features/api_settings/screens/api_inbound_section.h"
#include "features/api_settings/screens/api_keys_settings_tab.h"
#include "features/api_settings/screens/api_settings_tab.h"
#include "features/api_settings/widgets/inbound_icon_badge.h"
#include "features/api_settings/widgets/integration_request_dialog.h"
#include "features/api_settings/widgets/new_api_key_dialog.h"
#include "features/api_settings/widgets/one_time_secret_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

using namespace oravela;
using namespace oravela::tests;

namespace {

// These paths both script the fake service's answers and look up the requests it recorded, so they
// must match what the page sends, character for character.
const QString inboundPath = QStringLiteral("/v1/settings/integrations/inbound");
const QString requestsPath = QStringLiteral("/v1/settings/integrations/requests");

// Each test starts with a session and a window of 1366 by 768, then builds the page itself through
// openTab(), so answers can be scripted before the first load. The helpers return a value, which
// rules out the ASSERT macros of GoogleTest inside them: a wait that times out is recorded as a
// failure, but the test goes on with what was returned.
class InboundTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Waits for the first load to end, whichever way it ends: an error leaves loading just as data
    // does, so each test that cares asserts the status it expects. The page pointer is checked
    // first because it may be null.
    ApiSettingsTab* openTab()
    {
        auto* tab = show(new ApiSettingsTab);
        EXPECT_TRUE(waitUntil(
            [tab] { return tab->inboundPage() && tab->inboundPage()->scaffold()->status() != PageStatus::loading; }));
        settleLayouts();
        return tab;
    }

    // The tile whose label is `label`.
    static QWidget* tileOf(QWidget* root, const QString& label)
    {
        // Tiles are found by their object name, so changing that name makes this return null for
        // every label. Hidden tiles are passed over and the first match wins. Null also serves the
        // tests as the proof that a tile is absent.
        for (QWidget* tile : root->findChildren<QWidget*>(QStringLiteral("inboundTile"))) {
            if (tile->isVisible() && shows(tile, label))
                return tile;
        }
        return nullptr;
    }

    // Clicks the request button and polls until the dialog is visible. The lambda assigns the
    // pointer it tests, so the dialog that ended the wait is the one returned, or null if none
    // came up.
    IntegrationRequestDialog* openRequest(ApiInboundSection* section)
    {
        section->requestButton()->click();
        IntegrationRequestDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<IntegrationRequestDialog>()) != nullptr; }));
        return dialog;
    }
};

} // namespace

// Runs each row through the icon, badge and shortcut functions without building a page. The key
// alone picks the icon, the status alone picks the badge, and the shortcut needs both: "fiscal"
// loses its button through the status, "memed" through the key.
TEST(InboundIntegrationTexts, IconsBadgesAndShortcutsByKeyAndStatus)
{
    // The fallbacks are in the rows too: the unknown status "weird" gives the same badge and
    // shortcut as an absent one, and the unknown key "typeform" gets the "cable" icon.
    const struct
    {
        const char* key;
        const char* status; // nullptr: absent
        const char* icon;
        const char* badge;
        BadgeTone tone;
        const char* shortcut; // nullptr: no button
    } cases[] = {
        { "whatsapp", "connected", "chat", "Conectado", BadgeTone::success, "Gerenciar" },
        { "patient_payments", nullptr, "credit_card", "Disponível", BadgeTone::info, "Configurar" },
        { "ads_leads", "available", "campaign", "Disponível", BadgeTone::info, "Configurar" },
        // A screen that is not offered yet has no way in, even with a route.
        { "fiscal", "coming_soon", "receipt", "Em breve", BadgeTone::neutral, nullptr },
        { "social", "weird", "share", "Disponível", BadgeTone::info, "Configurar" },
        { "devices", "connected", "monitor_heart", "Conectado", BadgeTone::success, "Gerenciar" },
        // Keys without a screen here, and keys this program does not know, never get a button.
        { "memed", "connected", "medication", "Conectado", BadgeTone::success, nullptr },
        { "financial", nullptr, "account_balance", "Disponível", BadgeTone::info, nullptr },
        { "forms", "connected", "assignment", "Conectado", BadgeTone::success, nullptr },
        { "erp", "available", "calculate", "Disponível", BadgeTone::info, nullptr },
        { "typeform", "connected", "cable", "Conectado", BadgeTone::success, nullptr },
    };
    for (const auto& c : cases) {
        // The status is inserted only when the row has one, so a nullptr row tests an object that
        // lacks the field, not one that holds a null.
        QJsonObject integration { { "key", c.key } };
        if (c.status)
            integration.insert("status", c.status);
        EXPECT_EQ(InboundIntegrationDisplay::iconName(QString::fromLatin1(c.key)), QString::fromLatin1(c.icon))
            << c.key;
        // Equal names are not enough: a name misspelt both here and in the code would pass the
        // check above, yet draw nothing if the registry does not know it.
        EXPECT_TRUE(hasIcon(InboundIntegrationDisplay::iconName(QString::fromLatin1(c.key)))) << c.key;
        const InboundIntegrationDisplay::Badge badge = InboundIntegrationDisplay::badge(integration);
        EXPECT_EQ(badge.label, QString::fromUtf8(c.badge)) << c.key;
        EXPECT_EQ(badge.tone, c.tone) << c.key;
        EXPECT_EQ(InboundIntegrationDisplay::shortcutLabel(integration).value_or(QString()),
            QString::fromLatin1(c.shortcut ? c.shortcut : ""))
            << c.key;
    }
    EXPECT_EQ(
        InboundIntegrationDisplay::route(QStringLiteral("devices")), QStringLiteral("/configuracoes/equipamentos"));
}

// Works on the fake service's standing answer of nine integrations, and picks tiles that each show
// one rule: a connected service, one coming soon, one with an empty remark and one without a
// status.
TEST_F(InboundTest, EntradaComesFirstWithTheServiceStatesAndItsShortcutsNavigate)
{
    ApiSettingsTab* tab = openTab();
    EXPECT_EQ(tab->tabBar()->currentIndex(), 0);
    // The first tabBar() is the app's own widget, the second the Qt tab bar inside it. The keys
    // page must not exist yet, since a sub-tab's page is built when it is chosen.
    EXPECT_EQ(tab->tabBar()->tabBar()->tabText(1), QString::fromUtf8("Saída"));
    EXPECT_FALSE(tab->keysPage());
    ApiInboundSection* section = tab->inboundPage();
    ASSERT_EQ(section->scaffold()->status(), PageStatus::data);
    ASSERT_EQ(section->integrations().size(), 9);

    QWidget* whatsapp = tileOf(section, QStringLiteral("WhatsApp"));
    ASSERT_TRUE(whatsapp);
    EXPECT_TRUE(whatsapp->findChild<InboundIconBadge*>()->isConnected());
    EXPECT_TRUE(shows(whatsapp, QStringLiteral("Número (11) 4002-8922")));
    EXPECT_TRUE(button(whatsapp, QStringLiteral("Gerenciar")));
    // Coming soon: no button, even for a key with a screen.
    QWidget* soon = tileOf(section, QString::fromUtf8("Anúncios de vídeo"));
    ASSERT_TRUE(soon);
    EXPECT_FALSE(button(soon, QStringLiteral("Configurar")));
    EXPECT_EQ(soon->findChild<StatusBadge*>()->label(), QStringLiteral("Em breve"));
    // An empty remark adds no line.
    QWidget* devices = tileOf(section, QStringLiteral("Equipamentos e exames"));
    ASSERT_TRUE(devices);
    EXPECT_TRUE(button(devices, QStringLiteral("Gerenciar")));
    // A blank label added for the empty remark would raise the count to three.
    EXPECT_EQ(shownTexts(devices).size(), 2);
    // No status reads as available.
    QWidget* social = tileOf(section, QStringLiteral("Redes sociais"));
    ASSERT_TRUE(social);
    EXPECT_EQ(social->findChild<StatusBadge*>()->label(), QString::fromUtf8("Disponível"));
    EXPECT_FALSE(button(tileOf(section, QStringLiteral("ERP da contabilidade")), QStringLiteral("Configurar")));
    // The request button wears the add-link icon.
    EXPECT_EQ(section->requestButton()->icon().pixmap(18, 18).toImage(),
        themedIcon(u"add_link", appColors().inkSoft).pixmap(18, 18).toImage());
    grabToPng(&window(), "api_inbound_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "api_inbound_1024");

    // Payments lead to a tab of the settings screen, named in the query, while devices below have
    // a path of their own.
    ASSERT_TRUE(click(tileOf(section, QStringLiteral("Pagamentos de pacientes")), QStringLiteral("Configurar")));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), QStringLiteral("/configuracoes?tab=pagamentos"));
    // This tile was looked up before the resize and the first navigation, so the click relies on
    // the page keeping its tiles through both.
    ASSERT_TRUE(click(devices, QStringLiteral("Gerenciar")));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), QStringLiteral("/configuracoes/equipamentos"));
}

// Takes the page from a failed load through a retry that stays loading to an empty list.
TEST_F(InboundTest, AFailedLoadShowsNothingOfTheListAndTheRetryLoadsAgain)
{
    // Must come before openTab(), because the page sends its request as soon as it is built.
    service().replace("GET", inboundPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    ApiSettingsTab* tab = openTab();
    ApiInboundSection* section = tab->inboundPage();
    ASSERT_EQ(section->scaffold()->status(), PageStatus::error);
    EXPECT_TRUE(shows(section, QString::fromUtf8("Não foi possível carregar as integrações.")));
    EXPECT_FALSE(tileOf(section, QStringLiteral("WhatsApp")));

    // An empty list still offers the request.
    service().replace("GET", inboundPath, FakeAnswer::hanging());
    ASSERT_TRUE(click(section, QStringLiteral("Tentar novamente")));
    // The retry's answer hangs, so loading lasts until the poll sees it. A quick answer could pass
    // through that state between two polls.
    EXPECT_TRUE(waitUntil([section] { return section->scaffold()->status() == PageStatus::loading; }));
    // Meant for the next load, the one made by the page that the tab switch below builds.
    service().replace("GET", inboundPath, FakeAnswer::json(QJsonObject { { "integrations", QJsonArray {} } }));
    // Each selection builds the page anew, which loads again.
    tab->tabBar()->setCurrentIndex(1);
    tab->tabBar()->setCurrentIndex(0);
    // The earlier section belonged to the page that was left, so the pointer has to be fetched
    // again.
    ApiInboundSection* again = tab->inboundPage();
    ASSERT_TRUE(waitUntil([again] { return again->scaffold()->status() == PageStatus::data; }));
    settleLayouts();
    EXPECT_TRUE(again->integrations().isEmpty());
    EXPECT_TRUE(again->requestButton()->isVisible());
}

// One dialog goes through a blank name, a failed send and a good one, then a second dialog covers
// the reply without a message. The order matters, since each step starts from the fields the step
// before left behind.
TEST_F(InboundTest, RequestIsCheckedInsideAndSendsNotesOnlyWhenWritten)
{
    ApiInboundSection* section = openTab()->inboundPage();
    IntegrationRequestDialog* dialog = openRequest(section);
    // The button is off while the dialog is open, so a second one cannot be opened on top. It
    // comes back once the dialog closes, after sending and after cancelling.
    EXPECT_FALSE(section->requestButton()->isEnabled());
    type(dialog->systemField(), QStringLiteral("   "));
    type(dialog->notesField(), QStringLiteral("trocar fichas"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    // The text may appear among the window's notices or on the dialog itself, so both lists are
    // joined before looking.
    EXPECT_TRUE(waitUntil([this, dialog] {
        return (notices() + noticesOn(*dialog)).contains(QString::fromUtf8("Diga qual sistema você quer integrar."));
    }));
    // Checked after the message has appeared, when the click has been dealt with: the blank name
    // was stopped before any request.
    EXPECT_TRUE(service().requestsTo("POST", requestsPath).empty());
    // Comparing pointers shows it is the same dialog still open, not a new one filled with the old
    // values.
    ASSERT_EQ(visibleDialog<IntegrationRequestDialog>(), dialog);
    EXPECT_EQ(dialog->notesField()->toPlainText(), QStringLiteral("trocar fichas"));
    grabDialogToPng(dialog, "api_inbound_request");

    // A failure keeps the dialog and what was typed.
    service().replace("POST", requestsPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // The field still holds the three spaces, so the text is replaced, not added to. The spaces
    // around the name stay in the field after the failure, yet are gone from the request sent
    // later.
    retype(dialog->systemField(), QStringLiteral("  Typeform "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    // Only the start of the message is compared, as the rest depends on the failure.
    ASSERT_TRUE(waitUntil([this, dialog] {
        const QStringList shown = notices() + noticesOn(*dialog);
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& text) { return text.startsWith(QString::fromUtf8("Erro ao enviar solicitação: ")); });
    }));
    ASSERT_EQ(visibleDialog<IntegrationRequestDialog>(), dialog);
    EXPECT_EQ(dialog->systemField()->text(), QStringLiteral("  Typeform "));

    // Notes of spaces are not sent; the service's own message is told.
    service().replace("POST", requestsPath, FakeAnswer::json(QJsonObject { { "message", "Chamado 42 aberto." } }));
    // Forgets the failed POST and the page's first GET. Otherwise the POST count below would be
    // two, and the check that the list is not reloaded would find the load made on opening.
    service().clearRequests();
    dialog->notesField()->setPlainText(QStringLiteral("  \n "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Chamado 42 aberto.")); }));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<IntegrationRequestDialog>() == nullptr; }));
    ASSERT_EQ(service().requestsTo("POST", requestsPath).size(), 1U);
    // The whole object is compared, so a "notes" field sent along, even a blank one, would fail
    // here.
    EXPECT_EQ(service().requestsTo("POST", requestsPath).front().json().toObject(),
        (QJsonObject { { "system", "Typeform" }, { "direction", "inbound" } }));
    EXPECT_TRUE(waitUntil([section] { return section->requestButton()->isEnabled(); }));
    EXPECT_TRUE(service().requestsTo("GET", inboundPath).empty()) << "the list is not reloaded";

    // A reply without a message gets the standard one; the notes go trimmed.
    service().replace("POST", requestsPath, FakeAnswer::json(QJsonObject {}));
    // Without this, front() below would still be the request for "Typeform", which has no notes.
    service().clearRequests();
    dialog = openRequest(section);
    type(dialog->systemField(), QStringLiteral("InBody 970"));
    type(dialog->notesField(), QStringLiteral("  peso e gordura  "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QString::fromUtf8("Solicitação registrada.")); }));
    EXPECT_EQ(service().requestsTo("POST", requestsPath).front().json().toObject().value(u"notes").toString(),
        QStringLiteral("peso e gordura"));
}

// A valid name is typed first, so that the missing request can only come from cancelling and not
// from the check on a blank name.
TEST_F(InboundTest, CancellingTheRequestSendsNothing)
{
    ApiInboundSection* section = openTab()->inboundPage();
    IntegrationRequestDialog* dialog = openRequest(section);
    type(dialog->systemField(), QStringLiteral("Typeform"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<IntegrationRequestDialog>() == nullptr; }));
    EXPECT_TRUE(waitUntil([section] { return section->requestButton()->isEnabled(); }));
    EXPECT_TRUE(service().requestsTo("POST", requestsPath).empty());
    EXPECT_TRUE(notices().isEmpty());
}

// Leaves the keys page while its reload hangs and its secret dialog is open, then deletes it for
// real. The dialog must outlive the page, as the key it shows is not shown a second time.
TEST_F(InboundTest, ANewKeyStaysShownWhenEntradaIsChosenDuringTheReload)
{
    ApiSettingsTab* tab = openTab();
    tab->tabBar()->setCurrentIndex(1);
    // QPointer turns null when the page is deleted, which is what lets the test assert the
    // deletion further down.
    QPointer<ApiKeysSettingsTab> keys = tab->keysPage();
    ASSERT_TRUE(keys);
    EXPECT_FALSE(tab->inboundPage());
    // The first load has to finish before the GET is made to hang, or the page would never leave
    // loading.
    ASSERT_TRUE(waitUntil([keys] { return keys->scaffold()->status() == PageStatus::data; }));
    service().replace("GET", QStringLiteral("/v1/settings/api-keys"), FakeAnswer::hanging());
    keys->createButton()->click();
    NewApiKeyDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<NewApiKeyDialog>()) != nullptr; }));
    type(form->nameField(), QStringLiteral("CRM"));
    ASSERT_TRUE(click(form, QStringLiteral("Gerar chave")));
    OneTimeSecretDialog* secret = nullptr;
    ASSERT_TRUE(waitUntil([&secret] { return (secret = visibleDialog<OneTimeSecretDialog>()) != nullptr; }));
    const QString key = secret->secretText();

    tab->tabBar()->setCurrentIndex(0);
    // The old page goes at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The rest proves something only if the page is really gone, hence an ASSERT.
    ASSERT_TRUE(keys.isNull());
    settleLayouts();
    // Compared as pointers before secret is used again: had the dialog gone with the page, reading
    // its text would touch freed memory.
    ASSERT_EQ(visibleDialog<OneTimeSecretDialog>(), secret);
    EXPECT_EQ(secret->secretText(), key);
    EXPECT_TRUE(tab->inboundPage());
    ASSERT_TRUE(click(secret, QStringLiteral("Concluir")));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<OneTimeSecretDialog>() == nullptr; }));
}
