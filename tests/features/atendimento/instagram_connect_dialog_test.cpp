// The Instagram dialog opened from the inbox against the development service, status reads moved by hand:
// a login that asks for a code (too short, refused, then accepted), one that ends in "error", the password
// sent once and cleared, one status read at a time and a late one after the code changing nothing, a read
// keeping the account rows, closing during a login, the channel not offered, and disconnecting.

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/atendimento/screens/atendimento_conversas_screen.h"
#include "features/atendimento/screens/inbox_state.h"
#include "features/atendimento/widgets/inbox_board_page.h"
#include "features/atendimento/widgets/inbox_list_column.h"
#include "features/atendimento/widgets/instagram_connect_dialog.h"

#include "dev_context.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The base of the paths used here: GET lists the accounts and POST starts a login, while an id
// added to it addresses one account, for reading its status or for DELETE, and "/code" after the
// id takes the code.
const QString accountsPath = QStringLiteral("/v1/atendimento/instagram");

// The fixture opens the dialog as a user would, from a header's button, and puts a manual clock in
// the app clock's place. Status reads then come when a test advances that clock, so a test decides
// what happens between two of them.
class InstagramConnectDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Set before a test opens the dialog, so that its status reads are timed by the manual
        // clock from the start.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
    }

    // Takes the widget that holds the button, as both the list column and the board have one. It
    // returns a value, so it can't use ASSERT, which needs a void function; the result may be null
    // and callers have to assert on it.
    InstagramConnectDialog* open(QWidget* header)
    {
        QTest::mouseClick(findNamed<QWidget>(header, QStringLiteral("inboxInstagramButton")), Qt::LeftButton);
        InstagramConnectDialog* dialog = nullptr;
        // The condition stores the dialog it finds, so the pointer is set once the wait succeeds.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<InstagramConnectDialog>()) != nullptr; }));
        // The null check comes first so that a dialog that never opened fails the test instead of
        // crashing it.
        EXPECT_TRUE(dialog && waitUntil([dialog] { return !dialog->isLoading(); }));
        return dialog;
    }

    InstagramConnectDialog* openFromList()
    {
        auto* screen = show(new AtendimentoConversasScreen(std::nullopt));
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        return open(screen->listColumn());
    }

    // Matches the path of a single account, so reads of the list are not counted. Tests take the
    // size before and after a step.
    std::vector<RecordedRequest> statusReads(const QString& id)
    {
        return service().requestsTo("GET", accountsPath + u'/' + id);
    }

    // Starts a login and waits until the service has taken it; the new account's id.
    QString logIn(InstagramConnectDialog* dialog, const QString& username, const QString& password)
    {
        retype(dialog->usernameField(), username);
        retype(dialog->passwordField(), password);
        // Counted just before the click, so the helper also works in a test that has logged in
        // before, and a doubled request would show.
        const std::size_t before = service().requestsTo("POST", accountsPath).size();
        dialog->connectButton()->click();
        // The result of the wait is not checked here: if no login gets under way, the id returned
        // below is empty.
        waitUntil([&] { return dialog->pending().has_value(); });
        EXPECT_EQ(service().requestsTo("POST", accountsPath).size(), before + 1);
        // Going through a variant keeps an id that came as a number; toString() on the JSON value
        // itself would give an empty text for it.
        return dialog->pending() ? dialog->pending()->value(u"id").toVariant().toString() : QString();
    }

    // One status tick, waited for until its answer is in.
    void tick(InstagramConnectDialog* dialog, const QString& id)
    {
        const std::size_t before = statusReads(id).size();
        clock.advance(3s);
        // A new request alone is not enough, because its answer may still be on the way; the
        // second condition waits until the dialog has dealt with it. A failing ASSERT here leaves
        // the helper, not the calling test.
        ASSERT_TRUE(waitUntil([&] { return statusReads(id).size() > before && !dialog->isReadingStatus(); }));
    }

    // The texts of the rows in order, the user name followed by its state, so a whole list can be
    // compared at once.
    static QStringList accountLines(InstagramConnectDialog* dialog) { return shownTexts(dialog->accountsList()); }

    ManualClock clock;
};

} // namespace

TEST_F(InstagramConnectDialogTest, ALoginThatAsksForACodeEndsConnected)
{
    InstagramConnectDialog* dialog = openFromList();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(accountLines(dialog), (QStringList { "@clinicasol", "Conectado" }));
    // Layouts are settled before the picture is taken, so it shows the final sizes.
    settleLayouts();
    grabToPng(dialog, "instagram_connect");

    // Empty fields: the messages, nothing sent.
    dialog->connectButton()->click();
    EXPECT_EQ(fieldFrameOf(dialog->usernameField())->errorText(), QStringLiteral("Informe o usuário"));
    EXPECT_EQ(fieldFrameOf(dialog->passwordField())->errorText(), QStringLiteral("Informe a senha"));
    EXPECT_TRUE(service().requestsTo("POST", accountsPath).empty());

    // Both texts carry outer spaces on purpose: they are trimmed from the user name but belong to
    // the password.
    const QString id = logIn(dialog, QStringLiteral("  ana.clinica "), QStringLiteral(" s3nha secreta"));
    const QJsonObject sent = service().requestsTo("POST", accountsPath).back().json().toObject();
    EXPECT_EQ(sent.value(u"username").toString(), QStringLiteral("ana.clinica"));
    EXPECT_EQ(sent.value(u"password").toString(), QStringLiteral(" s3nha secreta")) << "the password as typed";
    EXPECT_TRUE(dialog->passwordField()->text().isEmpty());
    EXPECT_TRUE(shows(dialog, QStringLiteral("Entrando no Instagram, pode levar até um minuto…")));
    EXPECT_FALSE(dialog->connectButton()->isVisible());

    // The first status read reports that a code is wanted; the form then changes to the code field
    // and gives it the focus.
    tick(dialog, id);
    ASSERT_TRUE(dialog->sendCodeButton()->isVisible());
    EXPECT_TRUE(dialog->codeField()->isVisible());
    EXPECT_TRUE(dialog->codeField()->hasFocus());
    const QString codePath = accountsPath + u'/' + id + QStringLiteral("/code");

    // Fewer than 4 digits: nothing sent, nothing said.
    type(dialog->codeField(), QStringLiteral("1-2 3"));
    // The text is five characters long but holds three digits, so the minimum is counted on the
    // digits.
    dialog->sendCodeButton()->click();
    // Lets a request that was merely queued go out, so that finding none means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("POST", codePath).empty());

    // A refused code keeps the code and the request for it; Enter pressed twice sends it once.
    retype(dialog->codeField(), QStringLiteral("654321"));
    QTest::keyClick(dialog->codeField(), Qt::Key_Return);
    QTest::keyClick(dialog->codeField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Código de confirmação inválido."); }));
    EXPECT_EQ(dialog->codeField()->text(), QStringLiteral("654321"));
    EXPECT_TRUE(dialog->sendCodeButton()->isVisible());

    // Signs between the digits are dropped; the spinner shows before the next status read.
    retype(dialog->codeField(), QStringLiteral("123 45-6"));
    dialog->sendCodeButton()->click();
    // Two in all: the refused code, sent once in spite of two Enters, and this one.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", codePath).size() == 2; }));
    EXPECT_EQ(service().requestsTo("POST", codePath).back().json().toObject().value(u"code").toString(),
        QStringLiteral("123456"));
    // The clock has not been advanced since the code was sent, so the spinner here comes from the
    // accepted code and not from a status read.
    ASSERT_TRUE(
        waitUntil([&] { return shows(dialog, QStringLiteral("Entrando no Instagram, pode levar até um minuto…")); }));
    EXPECT_TRUE(dialog->codeField()->text().isEmpty());

    tick(dialog, id);
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Instagram conectado. As mensagens chegam aqui em Conversas."); }));
    // Waited for apart from the notice, so the test does not depend on the two appearing in the
    // same moment.
    ASSERT_TRUE(waitUntil([&] { return accountLines(dialog).contains(u"@ana.clinica"); }));
    EXPECT_EQ(accountLines(dialog), (QStringList { "@clinicasol", "Conectado", "@ana.clinica", "Conectado" }));
    EXPECT_FALSE(dialog->isTracking());
    EXPECT_TRUE(dialog->usernameField()->text().isEmpty());
    EXPECT_TRUE(dialog->connectButton()->isVisible() && dialog->connectButton()->isEnabled());
    EXPECT_EQ(service().requestsTo("POST", accountsPath).size(), 1u) << "the password went out once";
    // The login is over: 9 seconds would be time for three more reads at 3 seconds apart, and the
    // count has to stay where it is.
    const std::size_t reads = statusReads(id).size();
    clock.advance(9s);
    QCoreApplication::processEvents();
    EXPECT_EQ(statusReads(id).size(), reads);
}

TEST_F(InstagramConnectDialogTest, AFailedLoginKeepsTheUserNameAndClosingStopsTheReads)
{
    auto* screen = show(new AtendimentoConversasScreen(std::nullopt));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    // This test enters from the board, so the button in that header is covered as well as the one
    // in the list column.
    screen->state().setBoardView(true);
    ASSERT_TRUE(waitUntil([screen] { return screen->boardPage()->isVisible(); }));
    InstagramConnectDialog* dialog = open(screen->boardPage());
    ASSERT_TRUE(dialog);

    // The service ends a login under this user name in an error, which the next status read
    // brings.
    const QString failing = logIn(dialog, QStringLiteral("erro"), QStringLiteral("x"));
    tick(dialog, failing);
    ASSERT_TRUE(waitUntil([&] { return accountLines(dialog).contains(u"@erro"); }));
    // The reason is shown in the account's own row, in the place of its state.
    EXPECT_TRUE(accountLines(dialog).contains(u"Usuário ou senha do Instagram incorretos."));
    // The name stays in the field, so another try needs just the password.
    EXPECT_EQ(dialog->usernameField()->text(), QStringLiteral("erro"));
    EXPECT_FALSE(dialog->isTracking());

    // After a failure "Conectar" is usable again, but the next attempt on its way is sent once, by the
    // button and by Enter alike.
    EXPECT_TRUE(dialog->connectButton()->isEnabled());
    // An answer that never comes keeps the next login under way, so the repeated presses below
    // meet a busy dialog.
    service().replace("POST", accountsPath, FakeAnswer::hanging());
    const std::size_t sent = service().requestsTo("POST", accountsPath).size();
    // The earlier login emptied this field, and an empty one would stop the attempt before it was
    // sent.
    type(dialog->passwordField(), QStringLiteral("outra"));
    QTest::mouseClick(dialog->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->isBusy(); }));
    QTest::mouseClick(dialog->connectButton(), Qt::LeftButton);
    // Enter reaches the dialog through the field, so a disabled button alone would not hold it
    // back.
    QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
    EXPECT_FALSE(dialog->connectButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", accountsPath).size() == sent + 1; }));
    // Gives a second request the chance to be recorded before the count is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("POST", accountsPath).size(), sent + 1) << "the password went out once";
    dialog->reject();
}

TEST_F(InstagramConnectDialogTest, OneStatusReadAtATimeAndALateOneChangesNothing)
{
    InstagramConnectDialog* dialog = openFromList();
    ASSERT_TRUE(dialog);
    const QString id = logIn(dialog, QStringLiteral("ana.clinica"), QStringLiteral("segredo"));
    // Brings the dialog to the code step with a normal quick answer; the slow one is put in place
    // afterwards.
    tick(dialog, id);
    ASSERT_TRUE(dialog->sendCodeButton()->isVisible());

    // A read still on its way when the code is accepted: its "code_required" is older than the code.
    const QString onePath = accountsPath + QStringLiteral("/{id}");
    // Replaced for whatever id is asked; the delay leaves time to send the code before this answer
    // arrives.
    service().replace("GET", onePath,
        FakeAnswer::json(
            QJsonObject { { "account",
                QJsonObject { { "id", id }, { "username", "ana.clinica" }, { "status", "code_required" } } } })
            .after(1500ms));
    const std::size_t reads = statusReads(id).size();
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return dialog->isReadingStatus(); }));
    // Two more intervals pass while the slow read is open. Without the limit of one at a time they
    // would start two more reads.
    clock.advance(3s);
    clock.advance(3s);
    type(dialog->codeField(), QStringLiteral("123456"));
    dialog->sendCodeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->pending()->value(u"status").toString() == u"logging_in"; }));
    // The late answer has to be in before the checks below, or they would pass without having
    // tested it.
    ASSERT_TRUE(waitUntil([&] { return !dialog->isReadingStatus(); }));
    EXPECT_EQ(statusReads(id).size(), reads + 1) << "no second read while one is on its way";
    // Taking over the late "code_required" would bring the code step back after the code was
    // accepted.
    EXPECT_EQ(dialog->pending()->value(u"status").toString(), QStringLiteral("logging_in"));
    EXPECT_FALSE(dialog->sendCodeButton()->isVisible());

    // Closed during a login: the field is emptied and no read follows.
    const QPointer<InstagramConnectDialog> closing(dialog);
    type(dialog->passwordField(), QStringLiteral("resto"));
    const std::size_t before = statusReads(id).size();
    // What was typed is given up when asked.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    dialog->reject();
    // Either outcome counts as closed, deleted or merely hidden; the field can be looked at in the
    // second case alone.
    ASSERT_TRUE(waitUntil([&] { return !closing || !closing->isVisible(); }));
    if (closing) {
        EXPECT_TRUE(closing->passwordField()->text().isEmpty());
    }
    // Time for three reads, had the closed dialog still been following the login.
    clock.advance(9s);
    QCoreApplication::processEvents();
    EXPECT_EQ(statusReads(id).size(), before);
}

// A status read that leaves the accounts as they were keeps their rows: the keyboard stays on a
// "Desconectar" and a press that straddles the read still disconnects.
TEST_F(InstagramConnectDialogTest, AStatusReadKeepsTheAccountRows)
{
    InstagramConnectDialog* dialog = openFromList();
    ASSERT_TRUE(dialog);
    const QString id = logIn(dialog, QStringLiteral("ana.clinica"), QStringLiteral("segredo"));
    // The status stays "logging_in", so the login goes on being followed and nothing in the
    // account list has a reason to change.
    service().replace("GET", accountsPath + QStringLiteral("/{id}"),
        FakeAnswer::json(QJsonObject {
            { "account", QJsonObject { { "id", id }, { "username", "ana.clinica" }, { "status", "logging_in" } } } }));
    // If a read rebuilt the rows this pointer would turn null, which is how the test notices it.
    const QPointer<QAbstractButton> remove = button(dialog->accountsList(), QStringLiteral("Desconectar"));
    ASSERT_TRUE(remove);
    remove->setFocus(Qt::TabFocusReason);
    // Asks the dialog which child holds its focus; hasFocus() would also depend on the window
    // being the active one.
    ASSERT_EQ(dialog->focusWidget(), remove.data());

    tick(dialog, id);
    EXPECT_TRUE(dialog->isTracking());
    EXPECT_EQ(accountLines(dialog), (QStringList { "@clinicasol", "Conectado" }));
    ASSERT_FALSE(remove.isNull());
    EXPECT_EQ(dialog->focusWidget(), remove.data());

    const auto deletions = [this] {
        const std::vector<RecordedRequest>& all = service().requests();
        return std::count_if(all.begin(), all.end(), [](const RecordedRequest& one) { return one.method == "DELETE"; });
    };
    // A click needs press and release on the same button. The status read falls between the two,
    // so a rebuilt row would lose the click.
    QTest::mousePress(remove, Qt::LeftButton);
    tick(dialog, id);
    ASSERT_FALSE(remove.isNull());
    QTest::mouseRelease(remove, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return deletions() == 1; }));
}

TEST_F(InstagramConnectDialogTest, TheChannelNotOfferedShowsTheAccountsAndOnlyClose)
{
    // One account for each way a state can be told: connected, an error with its reason, an error
    // without one, which reads "Desconectado", and a status the dialog has no text for, which
    // reads as still logging in.
    const QJsonArray accounts {
        QJsonObject { { "id", "a" }, { "username", "um" }, { "status", "connected" } },
        QJsonObject { { "id", "b" }, { "username", "dois" }, { "status", "error" }, { "error", "Senha trocada" } },
        QJsonObject { { "id", "c" }, { "username", "tres" }, { "status", "error" } },
        QJsonObject { { "id", "d" }, { "username", "quatro" }, { "status", "checkpoint" } },
    };
    service().replace(
        "GET", accountsPath, FakeAnswer::json(QJsonObject { { "available", false }, { "accounts", accounts } }));
    InstagramConnectDialog* dialog = openFromList();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(accountLines(dialog),
        (QStringList {
            "@um", "Conectado", "@dois", "Senha trocada", "@tres", "Desconectado", "@quatro", "Entrando…" }));
    const QList<QLabel*> logos = dialog->accountsList()->findChildren<QLabel*>(QStringLiteral("instagramLogo"));
    ASSERT_EQ(logos.size(), 4);
    // Compared as images because QPixmap has no equality of its own; size and colour have to match
    // too.
    EXPECT_EQ(logos.first()->pixmap().toImage(), iconPixmap(u"instagram", appColors().sage600, 20).toImage())
        << "each account marked with the Instagram logo";
    EXPECT_TRUE(shows(dialog, QStringLiteral("O Instagram ainda não está disponível.")));
    EXPECT_FALSE(dialog->connectButton()->isVisible());
    EXPECT_FALSE(dialog->sendCodeButton()->isVisible());
    EXPECT_TRUE(button(dialog, QStringLiteral("Fechar")));
    EXPECT_FALSE(dialog->usernameField()->isVisible());
    // The window is made smaller for the picture, and the layouts have to follow before it is
    // taken.
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(dialog, "instagram_unavailable_1024");
}

TEST_F(InstagramConnectDialogTest, DisconnectingAndRefusals)
{
    InstagramConnectDialog* dialog = openFromList();
    ASSERT_TRUE(dialog);

    // A refused login: told, and "Conectar" is usable again.
    service().replace("POST", accountsPath, FakeAnswer::json(QJsonObject(), 422));
    retype(dialog->usernameField(), QStringLiteral("ana"));
    retype(dialog->passwordField(), QStringLiteral("segredo"));
    dialog->connectButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Não consegui conectar agora."); }));
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(dialog->connectButton()->isEnabled());
    EXPECT_EQ(dialog->passwordField()->text(), QStringLiteral("segredo")) << "kept for another try";

    // A refused disconnection keeps the account; an accepted one reloads the list without it.
    auto refuse = std::make_shared<bool>(true);
    service().replace("DELETE", accountsPath + QStringLiteral("/{id}"), [this, refuse](const RecordedRequest& request) {
        if (*refuse)
            return FakeAnswer::json(QJsonObject(), 422);
        // The account leaves the stored data, so the list read after the disconnection comes
        // without it.
        devService().store().remove(QStringLiteral("instagram_accounts"), request.params.value(QStringLiteral("id")));
        return FakeAnswer::empty();
    });
    ASSERT_TRUE(click(dialog->accountsList(), QStringLiteral("Desconectar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Não consegui desconectar."); }));
    EXPECT_TRUE(accountLines(dialog).contains(u"@clinicasol"));
    *refuse = false;
    const auto deletions = [this] {
        return std::count_if(service().requests().cbegin(), service().requests().cend(),
            [](const RecordedRequest& request) { return request.method == "DELETE"; });
    };
    // Taken after the refused attempt, so that one does not count against the limit below.
    const auto before = deletions();
    ASSERT_TRUE(click(dialog->accountsList(), QStringLiteral("Desconectar")));
    // Follows the first click with no wait between, so it comes while that disconnection is still
    // under way.
    ASSERT_TRUE(click(dialog->accountsList(), QStringLiteral("Desconectar")));
    ASSERT_TRUE(waitUntil([&] { return accountLines(dialog).isEmpty(); }));
    EXPECT_EQ(deletions(), before + 1) << "a double press disconnects once";
    // Still the single notice from the refused attempt: the second press raises no message either.
    EXPECT_EQ(notices().count(u"Não consegui desconectar."), 1);
}

// A login and a code whose answers were lost: told as unknown, the list read again showing the login under
// way, and each asked again under its first key, so the service starts one login and takes the code once.
TEST_F(InstagramConnectDialogTest, ALoginAndACodeWhoseAnswersWereLostAreSentAgainOnce)
{
    InstagramConnectDialog* dialog = openFromList();
    ASSERT_TRUE(dialog);
    // The service does the work and then loses the answer, so the login exists while the dialog
    // cannot know it.
    service().injectFault("POST", accountsPath, FakeFault { FakeFault::Kind::dropAfterWork });
    retype(dialog->usernameField(), QStringLiteral("ana.clinica"));
    retype(dialog->passwordField(), QStringLiteral("segredo"));
    dialog->connectButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The row shows that the first attempt got through, although the dialog was given no id to
    // follow.
    ASSERT_TRUE(waitUntil([&] { return accountLines(dialog).contains(u"@ana.clinica"); }));
    EXPECT_FALSE(dialog->pending().has_value());
    EXPECT_EQ(dialog->passwordField()->text(), QStringLiteral("segredo")) << "kept for the retry";

    dialog->connectButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->pending().has_value(); }));
    const std::vector<RecordedRequest> logins = service().requestsTo("POST", accountsPath);
    ASSERT_EQ(logins.size(), 2u);
    // The same key on both requests is what lets the service see the second as a repeat and not as
    // a new login.
    EXPECT_EQ(idempotencyKeys(logins).at(0), idempotencyKeys(logins).at(1));
    // Looked up in the stored data, since the rows on screen could hide a doubled account.
    const QJsonArray stored = devService().store().all(QStringLiteral("instagram_accounts"));
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                  [](const QJsonValue& account) {
                      return account.toObject().value(u"username").toString() == u"ana.clinica";
                  }),
        1);
    EXPECT_TRUE(dialog->passwordField()->text().isEmpty());

    const QString id = dialog->pending()->value(u"id").toVariant().toString();
    tick(dialog, id);
    ASSERT_TRUE(dialog->sendCodeButton()->isVisible());
    const QString codePath = accountsPath + u'/' + id + QStringLiteral("/code");
    service().injectFault("POST", codePath, FakeFault { FakeFault::Kind::dropAfterWork });
    retype(dialog->codeField(), QStringLiteral("123456"));
    dialog->sendCodeButton()->click();
    // The button was enabled before the click too, so the request count is needed as well:
    // together they mean the code went out and the attempt is over.
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("POST", codePath).size() == 1 && dialog->sendCodeButton()->isEnabled(); }));
    EXPECT_EQ(dialog->codeField()->text(), QStringLiteral("123456"));
    dialog->sendCodeButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return shows(dialog, QStringLiteral("Entrando no Instagram, pode levar até um minuto…")); }));
    const std::vector<RecordedRequest> codes = service().requestsTo("POST", codePath);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(idempotencyKeys(codes).at(0), idempotencyKeys(codes).at(1));
    // The first attempt was already taken by the service, so the repeat must not be told that the
    // login no longer waits for a code.
    EXPECT_FALSE(notices().contains(u"Este login não está esperando um código."));
    // The login goes on from the repeated code as usual, and the next status read ends it
    // connected.
    tick(dialog, id);
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Instagram conectado. As mensagens chegam aqui em Conversas."); }));
    dialog->reject();
}
