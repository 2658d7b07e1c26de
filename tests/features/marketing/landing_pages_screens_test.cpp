// The landing pages as a clinic's administrator meets them against the development service: search and
// status filter, publishing, the settings, deletion, a page created from a template up to the builder, the
// builder's hand-over to the browser, and the public address the client forwards.

#include "core/api/cached_secure_storage.h"
#include "core/desktop/desktop_service.h"
#include "core/routing/app_router.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/screens/landing_page_builder_screen.h"
#include "features/marketing/screens/landing_pages_screen.h"
#include "features/marketing/screens/public_landing_page_screen.h"
#include "features/marketing/widgets/landing_page_create_dialog.h"
#include "features/marketing/widgets/landing_page_settings_dialog.h"
#include "features/marketing/widgets/landing_template_card.h"
#include "features/marketing/widgets/lp_builder_view.h"
#include "features/marketing/widgets/marketing_record_cards.h"
#include "features/marketing/widgets/marketing_record_list_page.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using LandingPart = MarketingRecordCards::Part;

namespace {

// Shows the real screens in the fixture's window against its fake service, with a recording
// desktop so that an address sent to the browser lands in m_desktop.opened. Cards are found by
// name through a chain: shownNames gives the row order, partOf turns a name into a rectangle in
// that row, and chooseInMenu clicks there. Names are looked up afresh each time, because filters
// and edits change the rows.
class LandingPagesTest : public ScreenTest
{
protected:
    // The base set-up comes first, and the desktop is overridden before any screen is shown, so
    // that the screens find the recorder and not the real desktop.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, m_desktop);
        session();
    }

    void TearDown() override
    {
        // A test may end with its dialog still open, as the refused creation does. Dialogs are
        // closed while the window is still there, before the base takes its turn.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Returns only once the list has loaded or the wait has run out. A timeout is recorded with
    // EXPECT, since ASSERT cannot be used in a function that returns a value, and the test then
    // carries on with an unready screen.
    LandingPagesScreen* open()
    {
        auto* screen = show(new LandingPagesScreen);
        EXPECT_TRUE(waitUntil([screen] { return screen->page()->state().load().status() == LoadStatus::ready; }));
        return screen;
    }

    // Reads the model behind the cards, so the position of a name in this list is also its row
    // number for partRect.
    static QStringList shownNames(LandingPagesScreen* screen)
    {
        QStringList names;
        for (const QJsonObject& page : screen->page()->cards()->model()->records())
            names.append(page.value(u"name").toString());
        return names;
    }

    // The name must be among those shown: indexOf gives -1 for any other, and that goes on as the
    // row. With equal names the first one wins.
    static QRect partOf(LandingPagesScreen* screen, const QString& name, LandingPart part)
    {
        return screen->page()->cards()->partRect(int(shownNames(screen).indexOf(name)), part);
    }

    // The menu is a part of the card, reached by position, so the click goes to the list's
    // viewport at the centre of that part.
    static bool chooseInMenu(LandingPagesScreen* screen, const QString& name, const QString& entry)
    {
        return chooseMenuEntry(
            screen->page()->cards()->view()->viewport(), partOf(screen, name, LandingPart::menu).center(), entry);
    }

    // Takes the first badge that is really on screen, skipping hidden ones. An empty string means
    // no badge is visible.
    static QString countShown(LandingPagesScreen* screen)
    {
        for (CountBadge* badge : screen->findChildren<CountBadge*>()) {
            if (badge->isVisible())
                return badge->label();
        }
        return {};
    }

    // The poll itself fills the pointer, which stays null when the wait runs out, so callers
    // assert it before use. T appears in no parameter and has to be named in the call.
    template <typename T> static T* waitForDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }

    // GoogleTest builds a new fixture for each test, so the count of opened addresses starts
    // afresh every time.
    RecordingDesktopService m_desktop;
};

} // namespace

TEST_F(LandingPagesTest, ListsNewestFirstAndSearchesTheStatusLabel)
{
    LandingPagesScreen* screen = open();
    EXPECT_EQ(shownNames(screen),
        (QStringList { "Implantes sem dor", "Clareamento de verão", "Avaliação gratuita", "Black Friday 2025" }));
    EXPECT_EQ(countShown(screen), u"4 landing pages");
    grabToPng(&window(), "landing_pages_light");

    FilterBar* filters = screen->page()->filterBar();
    // "publicado" appears in none of the four names, so the one match has to come from the status.
    type(filters->searchField(), QStringLiteral("publicado"));
    EXPECT_EQ(shownNames(screen), (QStringList { "Clareamento de verão" })) << "the status label is searched";
    EXPECT_EQ(countShown(screen), u"1 landing page");
    QTest::mouseClick(filters->toggleButton(), Qt::LeftButton);
    // Text and status must both match: the only page found by "publicado" is not archived, which
    // leaves nothing.
    ASSERT_TRUE(chooseOption(screen->page()->statusChip(), QStringLiteral("Arquivado")));
    EXPECT_TRUE(shownNames(screen).isEmpty());
    auto* empty = screen->findChild<EmptyState*>(QStringLiteral("landingPagesEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), u"Nenhuma landing page encontrada");
    // The pages exist and are merely filtered out, so this empty state carries no action button.
    EXPECT_FALSE(empty->action());
    EXPECT_EQ(countShown(screen), u"0 landing pages");
    // Emptying the box leaves the status chip in force, so one of the four comes back and not all.
    retype(filters->searchField(), QString());
    EXPECT_EQ(shownNames(screen), (QStringList { "Black Friday 2025" }));
    // The steps below look cards up by name and by row, and need all four back in their first
    // order.
    screen->page()->clearFilters();

    // A page without a slug cannot open nor copy a link; a published one opens its encoded address.
    EXPECT_FALSE(screen->page()->cards()->partRect(2, LandingPart::open).isEmpty());
    // Row 2 is "Avaliação gratuita" (rows count from 0). Its open part was just found to have an
    // area, so the click does hit it, and an empty record means the page declined to open.
    QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {},
        partOf(screen, "Avaliação gratuita", LandingPart::open).center());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {},
        partOf(screen, "Clareamento de verão", LandingPart::open).center());
    // One address after two clicks also confirms that the first click added nothing late.
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_TRUE(m_desktop.opened.first().path().endsWith(u"/lp/clareamento-verao"));
    // A known text goes in first, so that a copy that does nothing can be told from one that
    // empties or replaces the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Avaliação gratuita"), QStringLiteral("Copiar link")));
    EXPECT_EQ(QApplication::clipboard()->text(), u"antes");
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Clareamento de verão"), QStringLiteral("Copiar JSON")));
    // The copied text is parsed before comparing, so key order and spacing do not matter.
    EXPECT_EQ(QJsonDocument::fromJson(QApplication::clipboard()->text().toUtf8()).object().value(u"seo_title"),
        QJsonValue("Clareamento dental com desconto de verão"));

    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    grabToPng(&window(), "landing_pages_1024_dark");
}

TEST_F(LandingPagesTest, PublishesEditsSettingsAndDeletes)
{
    LandingPagesScreen* screen = open();
    QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {},
        partOf(screen, "Implantes sem dor", LandingPart::toggle).center());
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Landing page publicada"); }));
    // The whole body is compared: the toggle sends the status alone, and any further key would
    // fail here.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/marketing/landing-pages/lp2").back().json().toObject(),
        (QJsonObject { { "status", "published" } }));

    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Avaliação gratuita"), QStringLiteral("Configurações")));
    auto* settings = waitForDialog<LandingPageSettingsDialog>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(findNamed<AppSelectField>(settings, "landingPageSettingsStatus")->value(), QVariant("draft"))
        << "a page without a status opens as a draft";
    auto* name = findNamed<QLineEdit>(settings, "landingPageSettingsName");
    // Three spaces are not an empty string, yet they must count as no name.
    retype(name, QStringLiteral("   "));
    ASSERT_TRUE(click(settings, QStringLiteral("Salvar")));
    EXPECT_EQ(fieldFrameOf(name)->errorText(), u"Informe o nome da landing page.");
    // Comparing pointers shows it is the same dialog, not one closed and opened again.
    EXPECT_EQ(visibleDialog<LandingPageSettingsDialog>(), settings) << "an empty name keeps the dialog";
    retype(name, QStringLiteral("Avaliação gratuita de implantes"));
    type(findNamed<QLineEdit>(settings, "landingPageSeoTitle"), QStringLiteral("Avaliação sem custo"));
    ASSERT_TRUE(click(settings, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Configurações salvas"); }));
    // Unlike the toggle, saving sends the whole form, untouched fields included: the description
    // goes as an empty string, the CRM switch as false, and the status as the "draft" the dialog
    // had filled in.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/marketing/landing-pages/lp4").back().json().toObject(),
        (QJsonObject { { "name", "Avaliação gratuita de implantes" }, { "status", "draft" },
            { "seo_title", "Avaliação sem custo" }, { "seo_description", "" }, { "integrate_crm", false } }));
    // The notice does not prove that the list already holds the new name, so that gets its own
    // wait.
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains(u"Avaliação gratuita de implantes"); }));

    // The answer is queued before the entry is chosen, so it is ready when the confirmation is
    // asked.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Black Friday 2025"), QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return !shownNames(screen).contains(u"Black Friday 2025"); }));
}

TEST_F(LandingPagesTest, APageMadeFromATemplateLandsOnTheBuilder)
{
    LandingPagesScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova landing page")));
    auto* dialog = waitForDialog<LandingPageCreateDialog>();
    ASSERT_TRUE(dialog);
    const QList<LandingTemplateCard*> cards = dialog->cards();
    // Asserted, because the fixed positions below would run past a shorter list.
    ASSERT_EQ(cards.size(), 4);
    EXPECT_TRUE(cards.at(0)->isChecked()) << "the blank start is chosen first";
    EXPECT_TRUE(cards.at(1)->hasThumbnail()) << "a data picture is drawn";
    EXPECT_FALSE(cards.at(2)->hasThumbnail()) << "a web address is never fetched: the tile stands in";
    auto* create = findNamed<QPushButton>(dialog, "landingPageCreate");
    type(findNamed<QLineEdit>(dialog, "landingPageName"), QStringLiteral("   "));
    // Spaces alone keep the button disabled here, whereas the settings dialog lets the save be
    // pressed and then shows an error.
    EXPECT_FALSE(create->isEnabled());
    retype(findNamed<QLineEdit>(dialog, "landingPageName"), QStringLiteral("Harmonização facial"));
    QTest::mouseClick(cards.at(1), Qt::LeftButton);
    EXPECT_EQ(dialog->chosenKey(), u"promo");
    grabToPng(dialog, "landing_page_create");
    ASSERT_TRUE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    // The dialog closes only after a successful creation, so once it is gone the request is on
    // record and back() has something to return.
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<LandingPageCreateDialog>(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/landing-pages").back().json().toObject(),
        (QJsonObject { { "name", "Harmonização facial" }, { "status", "draft" }, { "template_key", "promo" } }));
    // Only the two ends of the route are checked, since the id between them comes from the
    // service.
    ASSERT_TRUE(waitUntil([] { return readProvider(appRouterProvider).current().location().endsWith(u"/builder"); }));
    EXPECT_TRUE(readProvider(appRouterProvider).current().location().startsWith(u"/marketing/landing-pages/"));
}

TEST_F(LandingPagesTest, FromScratchSendsNoTemplateAndARefusalKeepsTheDialog)
{
    // The refusal has to be in place before the form is sent. Its message is what follows "Erro ao
    // criar landing page: " in the notice.
    service().replace("POST", "/v1/marketing/landing-pages",
        FakeAnswer::json(QJsonObject { { "message", "Limite de páginas do plano atingido." } }, 422));
    LandingPagesScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova landing page")));
    auto* dialog = waitForDialog<LandingPageCreateDialog>();
    ASSERT_TRUE(dialog);
    type(findNamed<QLineEdit>(dialog, "landingPageName"), QStringLiteral("Lentes"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar e abrir construtor")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(u"Erro ao criar landing page: Limite de páginas do plano atingido.");
    }));
    // The same dialog stays with the typed name, so the user can try again without starting over.
    EXPECT_EQ(visibleDialog<LandingPageCreateDialog>(), dialog);
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "landingPageName")->text(), u"Lentes");
    // No card was clicked, so the blank start is still chosen. The key must be absent altogether,
    // not sent as null or empty.
    EXPECT_FALSE(
        service().requestsTo("POST", "/v1/marketing/landing-pages").back().json().toObject().contains(u"template_key"));
}

TEST_F(LandingPagesTest, TheBuilderOpensTheBrowserWithTheSessionOrSaysItExpired)
{
    auto* builder = show(new LandingPageBuilderScreen(QStringLiteral("lp1")));
    ASSERT_TRUE(waitUntil([&] { return !builder->isLoading(); }));
    ASSERT_TRUE(builder->builderView());
    grabToPng(&window(), "landing_builder");
    ASSERT_TRUE(click(builder, QStringLiteral("Abrir no navegador")));
    ASSERT_EQ(m_desktop.opened.size(), 1);
    const QUrl opened = m_desktop.opened.first();
    EXPECT_TRUE(opened.path().endsWith(u"/lp-builder/lp1"));
    // Browsers keep the part after "#" to themselves and do not send it in the request for the
    // page.
    EXPECT_TRUE(opened.fragment().startsWith(u"token=")) << "the session rides in the fragment";
    EXPECT_TRUE(opened.fragment().contains(u"&tenant="));
    EXPECT_FALSE(shows(builder, opened.fragment())) << "the address with the token is never shown";

    // The removal is waited for before the second screen is made, otherwise that screen could
    // still find the token.
    waitForTask(readProvider(secureStorageProvider).remove(SecureKeys::authToken));
    auto* expired = show(new LandingPageBuilderScreen(QStringLiteral("lp1")));
    ASSERT_TRUE(waitUntil([&] { return !expired->isLoading(); }));
    EXPECT_EQ(expired->errorText(), u"Sessão expirada. Entre novamente para usar o construtor.");
    // The expiry message replaces both the builder view and the browser button, so no address can
    // be opened without a session.
    EXPECT_FALSE(expired->builderView());
    EXPECT_FALSE(button(expired, QStringLiteral("Abrir no navegador")));
}

TEST_F(LandingPagesTest, ThePublicAddressOpensInTheBrowserAndAFailureIsTold)
{
    auto* page = show(new PublicLandingPageScreen(QStringLiteral("clareamento verão")));
    // Nothing is clicked: showing the screen is enough to open the address.
    ASSERT_TRUE(waitUntil([&] { return m_desktop.opened.size() == 1; }));
    // FullyEncoded is needed because toString by default shows some characters decoded, such as
    // the space. Here the space becomes %20 and "ã" its two UTF-8 bytes, %C3%A3.
    EXPECT_TRUE(m_desktop.opened.first().toString(QUrl::FullyEncoded).endsWith(u"/lp/clareamento%20ver%C3%A3o"));
    // This address is shown on the page, unlike the builder's, which carries the token.
    EXPECT_TRUE(shows(page, page->address()));
    // The failure label exists from the start and is merely hidden, so visibility is what gets
    // checked.
    EXPECT_FALSE(findNamed<QLabel>(page, "publicLandingFailure")->isVisible());
}
