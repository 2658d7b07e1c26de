// The "Saída" access keys: the row texts on the clinic's clock, a new key shown once (before the reload,
// surviving the page being left, never logged), revoking, and a failed reload.

#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/api_settings/models/api_key_display.h"
#include "features/api_settings/models/api_manual_links.h"
#include "features/api_settings/screens/api_keys_settings_tab.h"
#include "features/api_settings/screens/webhooks_section.h"
#include "features/api_settings/widgets/api_manual_actions.h"
#include "features/api_settings/widgets/api_manual_callout.h"
#include "features/api_settings/widgets/new_api_key_dialog.h"
#include "features/api_settings/widgets/one_time_secret_dialog.h"

#include "captured_log.h"
#include "lost_save_retry.h"
#include "painted_pixels.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Serves for listing and creating, and as the start of a single key's path: revoking key 901 sends
// DELETE to this path plus "/901".
const QString keysPath = QStringLiteral("/v1/settings/api-keys");

// Builds the keys page on its own, without the sub-tab bar around it. Tests that change the
// service's answers do so before the step that sends the request, since the page loads on being
// built and again after a key is made or revoked.
class ApiKeysTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // The buttons are recognised by their tooltip. A revoked key has none, so the length of the
    // list is the number of keys that can still be switched off, and an empty list shows that a
    // revocation has reached the screen.
    static QList<AppIconButton*> revokeButtons(QWidget* tab)
    {
        QList<AppIconButton*> shown;
        for (AppIconButton* button : tab->findChildren<AppIconButton*>()) {
            if (button->isVisible() && button->toolTip() == QStringLiteral("Desativar"))
                shown.append(button);
        }
        return shown;
    }

    // Waits for the keys alone. The webhooks on the same page load separately and may still be on
    // their way when this returns, so tests must not count on them here.
    ApiKeysSettingsTab* openTab()
    {
        auto* tab = show(new ApiKeysSettingsTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->keysStatus() != PageStatus::loading; }));
        settleLayouts();
        return tab;
    }
};

} // namespace

// Dates are shown on the clinic's clock, not the computer's, so the expected texts hold wherever
// the test runs.
TEST(ApiKeyTexts, RowSubtitleOnTheClinicClock)
{
    ClinicClock clock;
    // Three hours behind UTC: 01:30 on 17/12 becomes 22:30 on 16/12, which moves the date as well,
    // and 11:20 becomes 08:20 on the same day.
    clock.setOffsetMinutes(-180);
    // A date that is null, absent or not a date, such as "ontem", gives the dash. With no prefix
    // the row still starts with the three dots.
    const struct
    {
        QJsonObject key;
        const char* text;
    } cases[] = {
        // 01:30 UTC is still the evening before at the clinic; a key never used shows the dash.
        { { { "key_prefix", "orv_1" }, { "created_at", "2026-12-17T01:30:00Z" }, { "last_used_at", QJsonValue() } },
            "orv_1••• · criada em 16/12/2026 22:30 · usada pela última vez em —" },
        { { { "key_prefix", "orv_2" }, { "created_at", "ontem" }, { "last_used_at", "2026-03-02T11:20:00Z" } },
            "orv_2••• · criada em — · usada pela última vez em 02/03/2026 08:20" },
        { {}, "••• · criada em — · usada pela última vez em —" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiKeyDisplay::subtitle(c.key, clock), QString::fromUtf8(c.text)) << c.text;
    // A key counts as revoked once it has a revocation time; a null and an absent field both mean
    // it is still active.
    EXPECT_TRUE(ApiKeyDisplay::isRevoked({ { "revoked_at", "2026-12-01T10:00:00Z" } }));
    EXPECT_FALSE(ApiKeyDisplay::isRevoked({ { "revoked_at", QJsonValue() } }));
    EXPECT_FALSE(ApiKeyDisplay::isRevoked({}));
}

// Follows one new key from the form to its dialog while the list never answers, then deletes the
// page under the dialog. The log is captured the whole time, to show that the key is not written
// there.
TEST_F(ApiKeysTest, NewKeyIsShownOnceBeforeTheReloadAndSurvivesLeavingThePage)
{
    // The page is deleted halfway through, and QPointer makes its end visible instead of leaving a
    // stale address.
    QPointer<ApiKeysSettingsTab> tab = openTab();
    ASSERT_EQ(tab->keysStatus(), PageStatus::data);
    EXPECT_TRUE(shows(tab, QStringLiteral("Sistema de faturamento")));
    // The keys' badges only: the webhooks below have their own, shown whenever their answer lands.
    const WebhooksSection* webhooks = tab->findChild<WebhooksSection*>();
    // findChildren searches the whole tree, so it returns the webhooks' badges too, because that
    // section sits inside the page.
    QList<StatusBadge*> badges = tab->findChildren<StatusBadge*>();
    // Visibility is asked relative to the page, so only what is hidden inside it is dropped. The
    // section is tested for null before it is asked about its children.
    badges.removeIf([&](const StatusBadge* badge) {
        return !badge->isVisibleTo(tab) || (webhooks && webhooks->isAncestorOf(badge));
    });
    // The standing list has two keys, one revoked and one active. That makes one "Desativada"
    // badge and one revoke button, and the active key carries no badge.
    ASSERT_EQ(badges.size(), 1);
    EXPECT_EQ(badges.front()->label(), QStringLiteral("Desativada"));
    EXPECT_EQ(revokeButtons(tab).size(), 1);
    grabToPng(&window(), "api_keys_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "api_keys_1024");

    tab->createButton()->click();
    NewApiKeyDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<NewApiKeyDialog>()) != nullptr; }));
    // A name of spaces sends nothing and keeps the form open.
    type(form->nameField(), QStringLiteral("   "));
    ASSERT_TRUE(click(form, QStringLiteral("Gerar chave")));
    EXPECT_TRUE(service().requestsTo("POST", keysPath).empty());
    EXPECT_TRUE(visibleDialog<NewApiKeyDialog>());

    // The list never answers again: the key must not wait for it.
    service().replace("GET", keysPath, FakeAnswer::hanging());
    // Capturing starts before the key is requested, so whatever is logged while it is made, shown
    // and kept on screen is there for the scan at the end.
    CapturedLog log;
    // The name goes out without the two spaces on each side, and the dialog's text quotes it in
    // that same trimmed form.
    retype(form->nameField(), QStringLiteral("  CRM da clínica  "));
    ASSERT_TRUE(click(form, QStringLiteral("Gerar chave")));
    OneTimeSecretDialog* secret = nullptr;
    // The dialog comes up although the GET hangs, so showing the key cannot depend on the reload.
    ASSERT_TRUE(waitUntil([&secret] { return (secret = visibleDialog<OneTimeSecretDialog>()) != nullptr; }));
    ASSERT_EQ(service().requestsTo("POST", keysPath).size(), 1U);
    EXPECT_EQ(
        service().requestsTo("POST", keysPath).front().json()["name"].toString(), QString::fromUtf8("CRM da clínica"));
    const QString key = secret->secretText();
    EXPECT_TRUE(key.startsWith(QStringLiteral("orv_live_")));
    EXPECT_TRUE(shows(secret,
        QString::fromUtf8("Copie a chave \"CRM da clínica\" agora e guarde: por segurança ela "
                          "não aparece de novo. Se perder, é só gerar outra.")));
    // The reload is asked for while the secret is still open; it does not wait for "Concluir".
    EXPECT_TRUE(waitUntil([this] { return !service().requestsTo("GET", keysPath).empty(); }));
    grabDialogToPng(secret, "api_keys_new_key");

    // Leaving the page (another sub-tab or settings tab) rebuilds it; the key stays on screen.
    delete tab.data();
    settleLayouts();
    // Qt deletes a widget's children with it, so this holds only because the dialog does not
    // belong to the page. The pointer is compared before secret is read again.
    ASSERT_EQ(visibleDialog<OneTimeSecretDialog>(), secret);
    EXPECT_EQ(secret->secretText(), key);
    for (const QString& line : CapturedLog::texts())
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
    ASSERT_TRUE(click(secret, QStringLiteral("Concluir")));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<OneTimeSecretDialog>() == nullptr; }));
}

// Goes from a revocation that works to a reload that fails and then a retry that brings a new
// list. The error must take the place of the keys' card only, not of the whole page.
TEST_F(ApiKeysTest, RevokedKeyStaysListedAndAFailedReloadShowsTheError)
{
    ApiKeysSettingsTab* tab = openTab();
    // The answer to the confirmation is set before the click that asks for it.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_EQ(revokeButtons(tab).size(), 1);
    revokeButtons(tab).front()->click();
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("DELETE", keysPath + QStringLiteral("/901")).empty(); }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Chave desativada.")); }));
    // Both are needed: the work has ended, and the list on screen no longer offers the button.
    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy() && revokeButtons(tab).isEmpty(); }));
    settleLayouts();
    // Both keys are listed, both revoked: no "Desativar" is left.
    EXPECT_EQ(tab->keys().size(), 2);
    EXPECT_TRUE(tab->createButton()->isEnabled());

    // The next reload fails: the card gives way to the error and its retry.
    service().replace("GET", keysPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // Making a key is used here to set off a reload: the POST still works, so only the GET that
    // follows it fails.
    tab->createButton()->click();
    NewApiKeyDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<NewApiKeyDialog>()) != nullptr; }));
    type(form->nameField(), QStringLiteral("ERP"));
    ASSERT_TRUE(click(form, QStringLiteral("Gerar chave")));
    OneTimeSecretDialog* secret = nullptr;
    ASSERT_TRUE(waitUntil([&secret] { return (secret = visibleDialog<OneTimeSecretDialog>()) != nullptr; }));
    ASSERT_TRUE(click(secret, QStringLiteral("Concluir")));
    // The status is polled because the failed reload may arrive before or after the secret dialog
    // is closed.
    ASSERT_TRUE(waitUntil([tab] { return tab->keysStatus() == PageStatus::error; }));
    settleLayouts();
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Não foi possível carregar as chaves de API.")));
    // The card may be gone or merely hidden; either one counts as giving way.
    const QWidget* card = tab->findChild<QWidget*>(QStringLiteral("apiKeysCard"));
    EXPECT_FALSE(card && card->isVisible()) << "the card gives way to the error";
    // Only the keys' area fails: the manual, the create button and the webhooks stay on the page.
    EXPECT_TRUE(shows(tab, QStringLiteral("Manual da API")));
    EXPECT_TRUE(tab->createButton()->isVisible());
    EXPECT_TRUE(tab->webhooks()->isVisible());
    grabToPng(&window(), "api_keys_reload_failed");

    // The retry loads again and the new list replaces the error.
    service().replace("GET", keysPath,
        FakeAnswer::json(QJsonObject { { "api_keys",
            QJsonArray { QJsonObject { { "id", "7" }, { "name", "Planilha" }, { "key_prefix", "orv_7" },
                { "created_at", "2026-12-01T10:00:00Z" } } } } }));
    ASSERT_TRUE(click(tab, QStringLiteral("Tentar novamente")));
    // The old list had two keys and this answer has one, so the count tells the new list from the
    // old.
    ASSERT_TRUE(waitUntil([tab] { return tab->keys().size() == 1; }));
    settleLayouts();
    EXPECT_EQ(tab->keysStatus(), PageStatus::data);
    EXPECT_TRUE(shows(tab, QStringLiteral("Planilha")));
    // "Planilha" comes without a revocation time, so it counts as active and gets its button.
    EXPECT_EQ(revokeButtons(tab).size(), 1);
}

// A revocation whose answer was lost is told as unconfirmed, and the list read again shows the key as it is.
TEST_F(ApiKeysTest, ARevocationWhoseAnswerWasLostReadsTheListAgain)
{
    ApiKeysSettingsTab* tab = openTab();
    ASSERT_EQ(revokeButtons(tab).size(), 1);
    // The service does the work and only its answer is dropped. The key is therefore really
    // revoked, though the page cannot know it until it reads the list again.
    service().injectFault("DELETE", keysPath + QStringLiteral("/901"), { FakeFault::Kind::dropAfterWork });
    // Counted before the click, so that the read made on opening the page does not satisfy the
    // wait for a further one below.
    const size_t reads = service().requestsTo("GET", keysPath).size();
    answers().answerNext(confirmDialogKey, true);
    revokeButtons(tab).front()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The notices are joined because contains() on a string list matches whole entries only, while
    // this looks for a part of one.
    EXPECT_FALSE(notices().join(u'|').contains(QStringLiteral("Erro ao desativar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", keysPath).size() > reads; }));
    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy() && revokeButtons(tab).isEmpty(); }));
    settleLayouts();
    EXPECT_EQ(tab->keys().size(), 2) << "the revoked key stays listed";
}

// The new key's answers are lost after the service made it: sent again it keeps its key, and when the dialog is
// then left the list is read again, so a live key no one saw is listed and can be switched off.
TEST_F(ApiKeysTest, ANewKeyLeftAfterLostAnswersIsListed)
{
    ApiKeysSettingsTab* tab = openTab();
    // The final count is taken relative to this one, so the test does not depend on how many keys
    // the service starts with.
    const qsizetype before = tab->keys().size();
    tab->createButton()->click();
    NewApiKeyDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<NewApiKeyDialog>()) != nullptr; }));
    type(form->nameField(), QStringLiteral("ERP"));
    // The answers to both sends are lost after the service has done its work, so the form stays
    // open with no key to show.
    service().injectFault("POST", keysPath, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), form, QStringLiteral("Gerar chave"), "POST", keysPath));
    // Read after the two sends and before "Cancelar", so only a read caused by leaving the dialog
    // can raise the count.
    const size_t reads = service().requestsTo("GET", keysPath).size();
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<NewApiKeyDialog>() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", keysPath).size() > reads; }));
    // One more, not two: the second send must not have made a second key.
    ASSERT_TRUE(waitUntil([tab, before] { return tab->keys().size() == before + 1; }));
    EXPECT_FALSE(visibleDialog<OneTimeSecretDialog>()) << "no key came back to show";
    EXPECT_FALSE(tab->isBusy());
}

// Two ways of getting no key: a refused request, after which the form stays open with its text,
// and a reply with an empty key object, after which the form closes and no secret dialog follows.
TEST_F(ApiKeysTest, FailedCreationKeepsTheFormAndAReplyWithoutKeyShowsNoDialog)
{
    ApiKeysSettingsTab* tab = openTab();
    service().replace("POST", keysPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    tab->createButton()->click();
    NewApiKeyDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<NewApiKeyDialog>()) != nullptr; }));
    type(form->nameField(), QStringLiteral("ERP"));
    ASSERT_TRUE(click(form, QStringLiteral("Gerar chave")));
    ASSERT_TRUE(waitUntil([this, form] {
        QStringList shown = notices() + noticesOn(*form);
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& text) { return text.startsWith(QStringLiteral("Erro ao criar chave: ")); });
    }));
    ASSERT_EQ(visibleDialog<NewApiKeyDialog>(), form);
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("ERP"));

    // The service made the key but sent no whole key back: nothing to show, the list still reloads.
    service().replace("POST", keysPath, FakeAnswer::json(QJsonObject { { "api_key", QJsonObject {} } }));
    // The GET made on opening the page is on record; left there, it would satisfy the wait for the
    // reload at once.
    service().clearRequests();
    ASSERT_TRUE(click(form, QStringLiteral("Gerar chave")));
    // The request itself succeeded, so the form closes; staying open would invite a second key.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<NewApiKeyDialog>() == nullptr; }));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", keysPath).empty(); }));
    EXPECT_FALSE(visibleDialog<OneTimeSecretDialog>());
}

TEST_F(ApiKeysTest, ManualButtonsOpenTheApiHostAndCopyItsLink)
{
    // Stands in for the real desktop, so no browser starts. It is put in place before the page is
    // built, and the test later reads what it was asked to open and sets whether opening works.
    RecordingDesktopService desktop;
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    const QString manual = ApiManualLinks::manualAddress();
    // On the API's own host, whatever the origin setting ends with.
    EXPECT_EQ(QUrl(manual).host(), QUrl(BuildConfig::apiOrigin()).host());
    EXPECT_EQ(QUrl(manual).path(), QStringLiteral("/docs/api/"));
    // The file's name is added straight to the manual's address, which works because that path
    // ends in a slash: "/docs/api/" becomes "/docs/api/openapi.yaml".
    EXPECT_EQ(ApiManualLinks::openApiAddress(), manual + QStringLiteral("openapi.yaml"));

    ApiKeysSettingsTab* tab = openTab();
    auto* callout = tab->findChild<ApiManualCallout*>();
    ASSERT_TRUE(callout);
    EXPECT_TRUE(callout->actions()->isWide());
    // The title in the accent colour, as the book icon beside it.
    QLabel* title = nullptr;
    // Goes through every label and keeps the last one with this exact text; title stays null if
    // there is none, which the next check catches.
    for (QLabel* label : callout->findChildren<QLabel*>())
        title = label->text() == u"Manual da API" ? label : title;
    ASSERT_TRUE(title);
    // Smoothed letter edges blend into the background, so the test asks for more than ten pixels
    // near the accent colour instead of an exact picture.
    EXPECT_GT(pixelsNear(title->grab(), currentAccent().primary), 10);
    ASSERT_TRUE(click(callout, QStringLiteral("Abrir manual")));
    ASSERT_TRUE(click(callout, QStringLiteral("Baixar arquivo para o TI (OpenAPI)")));
    // Comparing whole lists checks the order too, and that each click opened one address and no
    // more.
    EXPECT_EQ(desktop.opened, (QList<QUrl> { QUrl(manual), QUrl(ApiManualLinks::openApiAddress()) }));
    ASSERT_TRUE(click(callout, QStringLiteral("Copiar link")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Link do manual copiado.")); }));
    // Reads the real clipboard of the application, so the copied text must be the address alone.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), manual);
    // A browser that could not start is said for both.
    desktop.opens = false;
    for (const char* label : { "Abrir manual", "Baixar arquivo para o TI (OpenAPI)" })
        EXPECT_TRUE(clickTells(callout, QString::fromUtf8(label), QStringLiteral("Não foi possível abrir o link.")))
            << label;
}

// Shows the actions without the page around them, so their width can be set to the pixel. The wide
// and the narrow layout each have their own label for the file button, and that tells which one is
// on screen.
TEST_F(ApiKeysTest, ManualButtonsFoldUnder560PixelsWithTheShorterFileLabel)
{
    // The manual adds 1, the file adds 10 and copying adds nothing, so a single number tells which
    // actions ran and how often: 11 is one of each, while two runs of the manual would give 2.
    int opened = 0;
    auto* actions = show(new ApiManualActions([&opened] { ++opened; }, [&opened] { opened += 10; }, [] {}));
    // 560 and 559 pin the limit from both sides: 560 is still wide, one pixel less folds.
    const struct
    {
        int width;
        bool wide;
        const char* fileLabel;
        const char* hiddenLabel;
    } cases[] = {
        { 560, true, "Baixar arquivo para o TI (OpenAPI)", "Baixar arquivo OpenAPI (TI)" },
        { 559, false, "Baixar arquivo OpenAPI (TI)", "Baixar arquivo para o TI (OpenAPI)" },
        { 320, false, "Baixar arquivo OpenAPI (TI)", "Baixar arquivo para o TI (OpenAPI)" },
    };
    for (const auto& c : cases) {
        actions->setFixedWidth(c.width);
        settleLayouts();
        EXPECT_EQ(actions->isWide(), c.wide) << c.width;
        EXPECT_TRUE(button(actions, QString::fromLatin1(c.fileLabel))) << c.width;
        // The other layout's button must not be found, or both labels would be on screen at once.
        EXPECT_FALSE(button(actions, QString::fromLatin1(c.hiddenLabel))) << c.width;
    }
    grabToPng(actions, "api_manual_narrow");
    // Whichever layout is shown, the buttons run the page's actions.
    ASSERT_TRUE(click(actions, QStringLiteral("Abrir manual")));
    // The width is still 320 from the last row, so the narrow layout's label is the one to click.
    ASSERT_TRUE(click(actions, QStringLiteral("Baixar arquivo OpenAPI (TI)")));
    EXPECT_EQ(opened, 11);

    // Squeezed, "Abrir manual" stays on one line and ends with an ellipsis; given room again, it reads whole.
    actions->setFixedWidth(230);
    settleLayouts();
    QPushButton* open = nullptr;
    // The text may be cut at this width, so the button is found by its tooltip, which keeps the
    // full words. The visibility check leaves out the hidden layout's button.
    for (QPushButton* candidate : actions->findChildren<QPushButton*>())
        if (candidate->isVisibleTo(actions) && candidate->toolTip() == QStringLiteral("Abrir manual"))
            open = candidate;
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->text().endsWith(QChar(0x2026))) << open->text().toStdString();
    // With the ellipsis taken off, what remains must be the beginning of the label: "Abrir m…"
    // would leave "Abrir m".
    EXPECT_TRUE(QStringLiteral("Abrir manual").startsWith(open->text().chopped(1)));
    grabToPng(actions, "api_manual_squeezed");
    // 400 is still below the limit of 560, so the narrow layout stays and the same button is read
    // again.
    actions->setFixedWidth(400);
    settleLayouts();
    EXPECT_EQ(open->text(), QStringLiteral("Abrir manual"));
}
