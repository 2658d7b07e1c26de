/*
 * Drives the user's own profile page, with its cards and dialogs, against a demo service and
 * checks which requests leave, which notices appear and what the page shows afterwards. A typical
 * test sets stored data, replaced answers or faults, opens the page through the fixture, acts on
 * real widgets and polls with waitUntil, because answers arrive through the event loop. The
 * fixture puts its own clock, desktop and file picker into the provider scope, so time, opened
 * addresses and picked files are under the test's control. Many tests drop an answer after the
 * service did the work: the page must then call the result unconfirmed, show what is stored, and
 * repeat a request under its first idempotency key.
 */
#include "app/route_screens.h"
#include "core/api/error_texts.h"
#include "core/auth/auth_notifier.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/cbo_field.h"
#include "features/convenios/widgets/tiss_search_field.h"
#include "features/dashboard/getting_started_card.h"
#include "features/profile/auto_save_text.h"
#include "features/profile/memed_account_dialog.h"
#include "features/profile/password_change_dialog.h"
#include "features/profile/screens/member_profile_screen.h"
#include "features/profile/screens/self_profile_screen.h"
#include "features/profile/specialties_editor.h"
#include "features/profile/stamp_field.h"
#include "features/profile/widgets/certificate_delegation_card.h"
#include "features/profile/widgets/email_change_dialog.h"
#include "features/profile/widgets/google_calendar_card.h"
#include "features/profile/widgets/profile_getting_started.h"
#include "features/profile/widgets/profile_identity_row.h"
#include "features/profile/widgets/sncr_card.h"
#include "features/team_chat/support_ticket_launcher.h"
#include "features/time_clock/time_clock_management.h"

#include "chosen_file_picker.h"
#include "dev_context.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "painted_pixels.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace oravela::tests {

namespace {

// Takes the place of the real desktop so that no browser starts during a test. Addresses are kept
// in the order they were asked for, and the answer is always true, so the calling code goes on as
// after a successful opening.
class SelfProfileDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// Shared set-up for the tests here. The overrides work on the fixture's own members: a test that
// moves `clock` or reads `desktop.opened` after the page is built acts on the same objects the
// page uses. Replaced answers that concern the first load have to be set before open().
class SelfProfileScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // These go in before a test body builds a screen, so timers and outside addresses go
        // through the fixture from the page's first moment.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        // The factory reads `pickedPath` when the provider builds the picker, not here in SetUp,
        // where the path is still empty. A test therefore sets the path in its own body, before
        // the pick.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(pickedPath));
        });
        resizeWindow(1366, 768);
    }
    void TearDown() override
    {
        // Some tests end with a dialog still open, such as the one that only measures the password
        // dialog, and a failed ASSERT can leave one too. They are closed while the window, the
        // session and the service of the base fixture still stand.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    SelfProfileScreen* open()
    {
        session();
        // Returns only once the name field holds the demo user's name, so a test types over loaded
        // values and not into a page still being filled. The check is an EXPECT because ASSERT
        // needs a function returning void: a page that never loads is reported here, yet the test
        // still gets the screen.
        auto* screen = show(new SelfProfileScreen);
        // Leaving a field is a focus move, which only an active window sees.
        window().activateWindow();
        // activateWindow() only asks the window system, which may answer late or not at all. This
        // call makes Qt itself treat the window as active at once, so the focus changes that
        // follow reach the fields.
        QApplication::setActiveWindow(&window());
        EXPECT_TRUE(waitUntil([&] { return screen->nameField()->edit()->text() == u"Ana Souza"; }));
        return screen;
    }

    void setSwitch(const char* key, bool on)
    {
        // Writes one flag into the demo service's stored switches. It stays as set until written
        // again, so a test that wants a refusal followed by a success turns the flag on and then
        // off itself.
        devService().store().update(
            QStringLiteral("demo_switches"), QStringLiteral("profile"), { { QLatin1String(key), on } });
    }

    // Focus into a field and out of it, as a user tabbing through.
    static void leave(QLineEdit* edit, QWidget* elsewhere)
    {
        // Nothing is typed between the two moves, so this exercises the exit alone: a value still
        // unsaved is sent again, and a saved one must send nothing.
        edit->setFocus(Qt::OtherFocusReason);
        elsewhere->setFocus(Qt::OtherFocusReason);
    }

    // Counts requests, not successes: refused ones and those whose answer was dropped are in the
    // list too, oldest first. Name, phone, e-mail, specialties, CBO and stamp share this address,
    // so a count covers the whole page and not one field.
    std::vector<RecordedRequest> profilePuts() { return service().requestsTo("PUT", "/v1/profile"); }

    // The file the next pick chooses: `name` in `folder`, holding `bytes`.
    void preparePick(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
    {
        // `folder` has to outlive the pick, since QTemporaryDir deletes its files when it is
        // destroyed. The QFile here closes at the end of the function, which puts the bytes on
        // disk before a picker can read them.
        pickedPath = folder.filePath(name);
        QFile file(pickedPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Whether a notice since `since` said that an answer was lost.
    bool toldLostAnswerSince(int since)
    {
        // `since` is the value of newestNotice() taken just before the action under test. Without
        // that mark, an earlier lost answer in the same test would satisfy the check at once.
        const QStringList told = noticesSince(since);
        return std::any_of(told.begin(), told.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    }

    // "Alterar senha" of the page, and the dialog it opens (null when none came).
    PasswordChangeDialog* openPasswordDialog(SelfProfileScreen* screen)
    {
        // Nothing fails in here: when the click finds no button or the wait runs out, the pointer
        // stays null and the caller's ASSERT_TRUE(dialog) stops the test. Each poll assigns the
        // pointer afresh, so it never keeps a dialog that has closed.
        PasswordChangeDialog* dialog = nullptr;
        if (click(screen, "Alterar senha"))
            waitUntil([&] { return (dialog = visibleDialog<PasswordChangeDialog>()) != nullptr; });
        return dialog;
    }

    static void typePasswords(PasswordChangeDialog* dialog, const QString& current, const QString& next)
    {
        // `next` goes into both the new password and its confirmation, so the form passes its own
        // matching check and the request really leaves. The test of a mismatch fills the three
        // fields by itself.
        type(dialog->currentField(), current);
        type(dialog->newField(), next);
        type(dialog->confirmationField(), next);
    }

    // Time for the page's delays moves only when a test advances it, which lets the specialties
    // test stop one millisecond before the delay ends.
    ManualClock clock;
    SelfProfileDesktop desktop;
    QString pickedPath;
};

} // namespace

// Two names are typed while the first save is still out. The page has to end with the second one
// in the session, although the answer to the first is held for 3000 ms, and it must count as
// saving until both are through.
TEST_F(SelfProfileScreenTest, TheSessionEndsWithTheNewestNameOnASlowService)
{
    int answered = 0;
    service().replace("PUT", "/v1/profile", [&](const RecordedRequest& request) {
        // A copy of the current user with the name from this very request, so each answer carries
        // the name it was asked to store. That makes an older answer landing last visible in the
        // session.
        QJsonObject user = *session().user();
        user.insert("name", request.json().toObject().value(u"name"));
        // The first answer is the slow one: sent together, it would land last.
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "user", user } });
        // The count is read before it is raised: the first request sees 0 and is delayed, the
        // second sees 1 and is answered at once.
        return answered++ == 0 ? answer.after(std::chrono::milliseconds(3000)) : answer;
    });
    SelfProfileScreen* screen = open();
    QLineEdit* name = screen->nameField()->edit();
    QLineEdit* phone = screen->phoneField()->edit();
    name->setFocus(Qt::OtherFocusReason);
    retype(name, QStringLiteral("Ana Souza Lima"));
    phone->setFocus(Qt::OtherFocusReason);
    // The first save must have started before the second name is typed. Otherwise both edits could
    // go out as one PUT, and the count of 2 below would fail for a reason that has nothing to do
    // with order.
    ASSERT_TRUE(waitUntil([&] { return screen->isSaving(); }));
    retype(name, QStringLiteral("Ana S. Lima"));
    phone->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(shows(screen, "Salvando…"));
    ASSERT_TRUE(waitUntil([&] { return !screen->isSaving(); }));
    ASSERT_EQ(profilePuts().size(), 2u);
    EXPECT_EQ(session().user()->value(u"name").toString(), QStringLiteral("Ana S. Lima"));
    EXPECT_TRUE(shows(screen, "As alterações salvam sozinhas"));
}

// Follows one value through refusal and retry. The first exit sends and is refused, the second
// sends the same digits without any typing, and the third sends nothing because the value is now
// saved: the count of requests goes 1, 2, 2.
TEST_F(SelfProfileScreenTest, ARefusedPhoneIsSentAgainOnTheNextExit)
{
    SelfProfileScreen* screen = open();
    QLineEdit* phone = screen->phoneField()->edit();
    QLineEdit* name = screen->nameField()->edit();
    setSwitch("fail_saves", true);
    phone->setFocus(Qt::OtherFocusReason);
    retype(phone, QStringLiteral("11912345678"));
    name->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return notices().contains("O serviço recusou a alteração do perfil agora."); }));
    // Besides the passing notice, the refusal marks the field itself, and the mark has to go once
    // the second save succeeds.
    EXPECT_FALSE(fieldFrameOf(phone)->errorText().isEmpty());
    setSwitch("fail_saves", false);
    leave(phone, name);
    // Both conditions are needed: the request is recorded before its answer is handled, so the
    // count alone could be reached while the field still shows its error.
    ASSERT_TRUE(waitUntil([&] { return profilePuts().size() == 2 && !screen->isSaving(); }));
    EXPECT_EQ(profilePuts().back().json().toObject(), (QJsonObject { { "phone", "11912345678" } }))
        << "the digits as typed, the shape the service keeps";
    EXPECT_TRUE(fieldFrameOf(phone)->errorText().isEmpty());
    leave(phone, name);
    EXPECT_EQ(profilePuts().size(), 2u);
}

// The service may have kept a change whose answer never came: that is said as unknown, not as refused.
TEST_F(SelfProfileScreenTest, AFieldSaveWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    SelfProfileScreen* screen = open();
    QLineEdit* phone = screen->phoneField()->edit();
    QLineEdit* name = screen->nameField()->edit();
    // The service stores the change and then drops the answer. The fault is used up by one
    // request, which is what lets the repeat tests further down get a normal answer the second
    // time.
    service().injectFault("PUT", "/v1/profile", { FakeFault::Kind::dropAfterWork });
    phone->setFocus(Qt::OtherFocusReason);
    retype(phone, QStringLiteral("11912345678"));
    name->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // Neither wording fits a lost answer: a refusal would say that nothing was stored, and a plain
    // connection failure would say the same in other words.
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível salvar.")));
    EXPECT_FALSE(notices().contains(ErrorTexts::connectionFailed));
    ASSERT_TRUE(waitUntil([&] { return !screen->isSaving(); }));
    EXPECT_EQ(fieldFrameOf(phone)->errorText(), u"Não confirmado. Saia do campo para enviar de novo.")
        << "the field does not say it was refused";
}

// An answer the page cannot read is not the service's refusal: the notice says what failed.
TEST_F(SelfProfileScreenTest, AFieldSaveAnsweredInAShapeThePageCannotReadSaysWhy)
{
    SelfProfileScreen* screen = open();
    QLineEdit* phone = screen->phoneField()->edit();
    // An empty array comes back where the page looks for an object holding the user. The service
    // did answer, so this is neither a refusal nor a lost answer.
    service().replace("PUT", "/v1/profile", FakeAnswer::json(QJsonArray {}));
    phone->setFocus(Qt::OtherFocusReason);
    retype(phone, QStringLiteral("11912345678"));
    screen->nameField()->edit()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && !screen->isSaving(); }));
    // Only the start of the notice is fixed. The detail after the colon comes from the reading
    // error and may change without breaking the test.
    EXPECT_TRUE(notices().last().startsWith(u"Não foi possível salvar: ")) << notices().last().toStdString();
}

// Edits to the specialties wait for 800 ms of quiet, and a new edit starts the wait again. Here
// the second edit comes at 500 ms, so the single PUT leaves at 1300 ms after the first one and not
// at 800.
TEST_F(SelfProfileScreenTest, SpecialtiesTypedInABurstGoInOnePut)
{
    SelfProfileScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->specialtiesEditor() != nullptr; }));
    SpecialtiesEditor* editor = screen->specialtiesEditor();
    // Adds an empty second row, so index 1 is the new specialty and index 0 the one the demo user
    // already has.
    ASSERT_TRUE(click(editor, "Especialidade"));
    type(editor->areaField(1), QStringLiteral("Trico"));
    clock.advance(std::chrono::milliseconds(500));
    type(editor->registrationField(1), QStringLiteral("RQE 7"));
    // 500 + 799 puts the clock at 1299 ms after the first edit. A wait that had not been started
    // again would already have sent the half-filled row.
    clock.advance(std::chrono::milliseconds(799));
    EXPECT_TRUE(profilePuts().empty());
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return profilePuts().size() == 1 && !screen->isSaving(); }));
    const QJsonArray sent = profilePuts().front().json().toObject().value(u"specialties").toArray();
    // The request holds the whole list, with the untouched first row, and not only the row that
    // was added. The service is given a replacement, so leaving a row out would mean dropping it.
    EXPECT_EQ(sent,
        (QJsonArray { QJsonObject { { "specialty", "Dermatologia" }, { "registration", "RQE 45678" } },
            QJsonObject { { "specialty", "Trico" }, { "registration", "RQE 7" } } }));
    // Leaving the editor with nothing new sends nothing.
    leave(editor->areaField(0), screen->nameField()->edit());
    EXPECT_EQ(profilePuts().size(), 1u);
}

// An address without an at sign is stopped in the dialog: the error stands at the field and no
// request leaves. With the address corrected, the same dialog sends it, and the session's user
// takes the new one.
TEST_F(SelfProfileScreenTest, AnEmailWithoutAtKeepsTheDialogOpen)
{
    SelfProfileScreen* screen = open();
    ASSERT_TRUE(click(screen, "Alterar"));
    EmailChangeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EmailChangeDialog>()) != nullptr; }));
    retype(dialog->emailField(), QStringLiteral("ana.oravela.dev"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    EXPECT_EQ(fieldFrameOf(dialog->emailField())->errorText(), QStringLiteral("Informe um e-mail válido."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(profilePuts().empty());
    retype(dialog->emailField(), QStringLiteral("ana@oravela.dev"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Pronto: agora você entra com ana@oravela.dev"); }));
    EXPECT_EQ(noticeTypeOf(window(), QStringLiteral("Pronto: agora você entra com ana@oravela.dev")),
        std::optional(AppNoticeType::info));
    // The first PUT of the test is the valid one, which shows again that the bad address never
    // travelled. It holds the e-mail alone, so other profile fields cannot be overwritten from
    // here.
    EXPECT_EQ(profilePuts().front().json().toObject(), (QJsonObject { { "email", "ana@oravela.dev" } }));
    EXPECT_EQ(session().user()->value(u"email").toString(), QStringLiteral("ana@oravela.dev"));
}

// The new address may be stored though its answer was lost: once the dialog is left, the page shows the
// address the service holds, with no word of success.
TEST_F(SelfProfileScreenTest, AnEmailChangeLeftAfterALostAnswerShowsTheStoredAddress)
{
    SelfProfileScreen* screen = open();
    auto* shown = screen->findChild<QLineEdit*>(QStringLiteral("profileEmail"));
    ASSERT_TRUE(shown);
    // If the stored address were already the new one, the check at the end would pass without any
    // change having happened.
    ASSERT_NE(shown->text(), QStringLiteral("ana@oravela.dev"));
    ASSERT_TRUE(click(screen, "Alterar"));
    EmailChangeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EmailChangeDialog>()) != nullptr; }));
    retype(dialog->emailField(), QStringLiteral("ana@oravela.dev"));
    service().injectFault("PUT", "/v1/profile", { FakeFault::Kind::dropAfterWork });
    // Taken before the click so that the checks below see only what this save said.
    const int since = newestNotice();
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return toldLostAnswerSince(since); })) << notices().join(" | ").toStdString();
    // The dialog stays open after a lost answer, since the user may want to send again. Leaving it
    // with "Cancelar" is what the test uses to bring the stored address onto the page.
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return shown->text() == u"ana@oravela.dev"; })) << shown->text().toStdString();
    EXPECT_EQ(session().user()->value(u"email").toString(), QStringLiteral("ana@oravela.dev"));
    EXPECT_FALSE(noticesSince(since).contains(QStringLiteral("Pronto: agora você entra com ana@oravela.dev")));
    // The page learned the address by reading, not by sending the change a second time.
    EXPECT_EQ(profilePuts().size(), 1u);
}

// Two different checks stop a wrong password change. A confirmation that differs is caught in the
// dialog before any request, while a wrong current password is found by the service and comes back
// as a notice in the same dialog.
TEST_F(SelfProfileScreenTest, ThePasswordNeedsAMatchingConfirmationAndTheCurrentOne)
{
    SelfProfileScreen* screen = open();
    PasswordChangeDialog* dialog = openPasswordDialog(screen);
    ASSERT_TRUE(dialog);
    type(dialog->currentField(), QStringLiteral("errada00"));
    type(dialog->newField(), QStringLiteral("novaSenha1"));
    // The only difference is a space at the end. It must count as a mismatch: with the ends
    // trimmed before the comparison, the form would accept a confirmation that is not what was
    // typed above.
    type(dialog->confirmationField(), QStringLiteral("novaSenha1 "));
    ASSERT_TRUE(click(dialog, "Alterar senha"));
    EXPECT_TRUE(noticesOn(*dialog).contains("A confirmação não corresponde à nova senha."));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/profile/password").empty());

    retype(dialog->confirmationField(), QStringLiteral("novaSenha1"));
    ASSERT_TRUE(click(dialog, "Alterar senha"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains("A senha atual não confere."); }));
    // The refusal leaves the typed values in place, so only the current password has to be
    // corrected before the next try.
    EXPECT_EQ(dialog->newField()->text(), QStringLiteral("novaSenha1"));
    retype(dialog->currentField(), QStringLiteral("demo1234"));
    ASSERT_TRUE(click(dialog, "Alterar senha"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Senha alterada."); }));
    EXPECT_FALSE(visibleDialog<PasswordChangeDialog>());
}

// "Esqueci a senha atual" is a text button at the start of its row, under the current password.
TEST_F(SelfProfileScreenTest, TheForgottenPasswordButtonStandsAtTheStartOfItsRow)
{
    SelfProfileScreen* screen = open();
    PasswordChangeDialog* dialog = openPasswordDialog(screen);
    ASSERT_TRUE(dialog);
    // Positions are read below, and a dialog just shown may not have its final geometry until
    // pending layout work has run.
    settleLayouts();
    QAbstractButton* forgot = button(dialog, QStringLiteral("Esqueci a senha atual"));
    ASSERT_TRUE(forgot);
    QWidget* field = fieldFrameOf(dialog->currentField());
    ASSERT_TRUE(field);
    // Both left edges are mapped into the dialog's coordinates, because the field frame and the
    // button can have different parents and their own x values would not compare.
    const int fieldLeft = field->mapTo(dialog, QPoint(0, 0)).x();
    const int forgotLeft = forgot->mapTo(dialog, QPoint(0, 0)).x();
    EXPECT_EQ(forgotLeft, fieldLeft);
    // For a field 400 wide the button must be narrower than 300. A button stretched by its layout
    // would be as wide as the field and fail here.
    EXPECT_LT(forgot->width(), field->width() * 3 / 4) << "not stretched across the row";
    grabToPng(dialog, "profile_password_dialog");
}

// A change or a link whose answer was lost may have been done: the user is told it is unknown, not refused.
TEST_F(SelfProfileScreenTest, APasswordRequestWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    SelfProfileScreen* screen = open();
    PasswordChangeDialog* dialog = openPasswordDialog(screen);
    ASSERT_TRUE(dialog);
    // The current password is the demo user's real one, so the service does carry out the change
    // before its answer is dropped.
    typePasswords(dialog, QStringLiteral("demo1234"), QStringLiteral("novaSenha1"));
    service().injectFault("PUT", "/v1/profile/password", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, "Alterar senha"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    EXPECT_TRUE(dialog->isVisible());

    // The second part expects the same wording as the first. Without this mark the wait below
    // would be met by the notice already on the dialog, before the link was even asked for.
    const int before = newestNoticeIdOn(*dialog);
    service().injectFault("POST", "/v1/auth/password/forgot", { FakeFault::Kind::dropAfterWork });
    // The dialog is locked while a request is out and opens again only after the answer or its
    // loss has been handled. A click before that would not start the second request.
    ASSERT_TRUE(waitUntil([&] { return dialog->currentField()->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Esqueci a senha atual"));
    ASSERT_TRUE(waitUntil([&] { return noticesSinceOn(*dialog, before).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    EXPECT_FALSE(noticesOn(*dialog).contains(QStringLiteral("Não foi possível enviar o link agora.")));
}

// Asked again after a lost answer, the change goes under its first key: done once, it is not refused for a
// current password that the first try already replaced. The same holds for the reset link.
TEST_F(SelfProfileScreenTest, APasswordRequestAskedAgainAfterALostAnswerIsDoneOnce)
{
    SelfProfileScreen* screen = open();
    PasswordChangeDialog* dialog = openPasswordDialog(screen);
    ASSERT_TRUE(dialog);
    service().injectFault("POST", "/v1/auth/password/forgot", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, "Esqueci a senha atual"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([&] { return dialog->currentField()->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Esqueci a senha atual"));
    // The repeated request gets its answer, and a link sent successfully closes the dialog. That
    // is why the password part opens a new one.
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<PasswordChangeDialog>(); }));
    const QList<QByteArray> links = idempotencyKeys(service().requestsTo("POST", "/v1/auth/password/forgot"));
    ASSERT_EQ(links.size(), 2);
    // The equal key tells the service that this is the same request, so it can give back its first
    // result and not send a second link.
    EXPECT_EQ(links.at(1), links.at(0));

    dialog = openPasswordDialog(screen);
    ASSERT_TRUE(dialog);
    typePasswords(dialog, QStringLiteral("demo1234"), QStringLiteral("novaSenha1"));
    service().injectFault("PUT", "/v1/profile/password", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, "Alterar senha"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([&] { return dialog->currentField()->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Alterar senha"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Senha alterada."); }))
        << notices().join(" | ").toStdString();
    const QList<QByteArray> changes = idempotencyKeys(service().requestsTo("PUT", "/v1/profile/password"));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(1), changes.at(0));
    // The key belongs to one action: a password change must not travel under the key used for the
    // reset link.
    EXPECT_NE(changes.at(0), links.at(0));
}

// Left while the change travels, the password would still change with nothing said; typed meanwhile, the
// fields would no longer show the password sent.
TEST_F(SelfProfileScreenTest, ThePasswordDialogStaysAndTakesNothingWhileTheChangeTravels)
{
    using namespace std::chrono_literals;
    SelfProfileScreen* screen = open();
    PasswordChangeDialog* dialog = openPasswordDialog(screen);
    ASSERT_TRUE(dialog);
    typePasswords(dialog, QStringLiteral("demo1234"), QStringLiteral("novaSenha1"));
    // Holds the answer for three seconds, which leaves time to try typing and leaving while the
    // change is out.
    service().injectFault("PUT", "/v1/profile/password", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(click(dialog, "Alterar senha"));
    // From here on the request is known to have reached the service, so what follows tests the
    // travelling state and not the moment before it.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/profile/password").empty(); }));

    type(dialog->newField(), QStringLiteral("X"));
    EXPECT_EQ(dialog->newField()->text().toStdString(), "novaSenha1");
    EXPECT_FALSE(dialog->confirmationField()->isEnabled());
    // QDialog takes Escape through reject() as well, so this call stands for the usual ways of
    // dismissing the dialog.
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible()) << "no leaving while the change travels";
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Senha alterada."); }));
    // The refused reject() must not leave the dialog stuck: once the success arrives it closes by
    // itself.
    EXPECT_FALSE(visibleDialog<PasswordChangeDialog>());
}

// Walks through the upload in its order: nothing chosen, a wrong password, a lost answer, then the
// repeat that succeeds. Only the last three reach the service, and their keys show which tries
// count as the same upload.
TEST_F(SelfProfileScreenTest, ACertificateIsTakenOnlyWithItsPassword)
{
    // The demo user starts with a stored certificate, and the card would then offer its removal.
    // Clearing it before the page opens brings up the upload form.
    devService().store().update(QStringLiteral("users"), QStringLiteral("1"), { { "certificate", QJsonValue::Null } });
    QTemporaryDir folder;
    pickedPath = folder.filePath(QStringLiteral("ana.pfx"));
    QFile file(pickedPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("demo-pfx-bytes");
    // The QFile lives until the end of the test, so it is closed by hand here. Otherwise the bytes
    // could still sit in its buffer when the picker reads the file.
    file.close();
    open();
    CertificateDelegationCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window().findChild<CertificateDelegationCard*>();
        return card && card->isVisible() && button(card, "Escolher .pfx");
    }));
    ASSERT_TRUE(click(card, "Cadastrar certificado"));
    // Read without a wait: the missing file and password are found in the card itself, before any
    // request.
    EXPECT_TRUE(notices().contains("Selecione o .pfx e informe a senha."));
    ASSERT_TRUE(click(card, "Escolher .pfx"));
    // The button that opened the picker now carries the file's name, which is the sign that the
    // pick was taken.
    ASSERT_TRUE(waitUntil([&] { return button(card, "ana.pfx"); }));
    type(card->passwordField(), QStringLiteral("errada"));
    ASSERT_TRUE(click(card, "Cadastrar certificado"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Senha do certificado incorreta."); }));
    EXPECT_TRUE(button(card, "ana.pfx")) << "the file and password stay for another try";
    retype(card->passwordField(), QStringLiteral("cert1234"));
    // Sent again after a lost answer, the upload goes under the lost try's key; the refused try had its own.
    service().injectFault("POST", "/v1/profile/certificate", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(card, "Cadastrar certificado"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([&] { return button(card, "Cadastrar certificado"); }));
    // The short delay keeps the upload out long enough for the busy state to be read straight
    // after the click.
    service().injectFault("POST", "/v1/profile/certificate", { FakeFault::Kind::late, std::chrono::milliseconds(200) });
    QAbstractButton* submit = button(card, "Cadastrar certificado");
    ASSERT_TRUE(submit);
    // The button is held by pointer and clicked directly, because its label disappears while it is
    // busy and a search by text would no longer find it.
    submit->click();
    EXPECT_TRUE(submit->text().isEmpty()) << "a ring stands in place of the label while the file travels";
    EXPECT_FALSE(submit->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Certificado cadastrado."); }));
    EXPECT_TRUE(shows(card, "ANA"));
    // After success the password is cleared, unlike after the refusal above, where it stayed for
    // another try.
    EXPECT_TRUE(card->passwordField()->text().isEmpty());
    const QJsonObject sent = service().requestsTo("POST", "/v1/profile/certificate").back().json().toObject();
    EXPECT_EQ(sent.value(u"pfx_base64").toString(), QString::fromLatin1(QByteArray("demo-pfx-bytes").toBase64()));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/profile/certificate"));
    ASSERT_EQ(keys.size(), 3);
    // Index 0 is the refused try, 1 the lost one and 2 the repeat. A refusal is a known end, so
    // the next try gets a new key. A lost answer leaves the result open, so its repeat keeps the
    // key.
    EXPECT_NE(keys.at(1), keys.at(0));
    EXPECT_EQ(keys.at(2), keys.at(1));
}

// "Remover" asks first; a refused removal says so and leaves the card usable, a done one says so.
TEST_F(SelfProfileScreenTest, TheCertificateIsRemovedOnlyOnceConfirmed)
{
    open();
    CertificateDelegationCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window().findChild<CertificateDelegationCard*>();
        return card && card->isVisible() && button(card, "Remover");
    }));
    // The stored certificate's name in semi-bold.
    const auto* name = card->findChild<QLabel*>(QStringLiteral("certificateName"));
    ASSERT_TRUE(name && name->isVisible());
    // Both the role and the resolved weight are checked: the role alone would not show whether the
    // style that belongs to it reaches the label.
    EXPECT_EQ(name->property("textRole").toString(), u"semibold");
    EXPECT_EQ(QFontInfo(name->font()).weight(), int(QFont::DemiBold));
    // The answer is laid out before the click, for the confirmation that the click will open. Here
    // it is a "no".
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(card, "Remover"));
    // The prepared answer being used up proves that the question was asked. Only then does the
    // absence of a DELETE mean that "no" was respected, and the layout pass after it gives a
    // wrongly sent request time to show.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/profile/certificate").empty());

    bool refuse = true;
    // `refuse` is captured by reference, so one handler serves both halves: it answers 500 until
    // the test clears the flag below, then an empty success.
    service().replace("DELETE", "/v1/profile/certificate", [&refuse](const RecordedRequest&) {
        return refuse ? FakeAnswer::json(QJsonObject { { "message", "Erro interno" } }, 500) : FakeAnswer::empty();
    });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(card, "Remover"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Não foi possível remover."); }));
    EXPECT_TRUE(button(card, "Remover")->isEnabled()) << "no longer busy";

    refuse = false;
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(card, "Remover"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Certificado removido."); }));
    // One refused and one done. The declined question sent nothing.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/profile/certificate").size(), 2u);
}

// The switch moves at once, before the service has answered, and has to return when the change is
// refused. The reauthentication choice follows it: shown while the switch is on, gone when it goes
// back.
TEST_F(SelfProfileScreenTest, ARefusedDelegationSwitchGoesBack)
{
    service().replace("PUT", "/v1/profile/certificate/delegation",
        FakeAnswer::json(QJsonObject { { "message", "Erro interno" } }, 500));
    open();
    CertificateDelegationCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window().findChild<CertificateDelegationCard*>();
        return card && card->isVisible() && card->delegationSwitch()->isVisible();
    }));
    // The switch ends its row, which is 420 wide at most, with the title at its start.
    const QWidget* tile = card->findChild<QWidget*>(QStringLiteral("delegationSwitchRow"));
    ASSERT_TRUE(tile);
    settleLayouts();
    EXPECT_EQ(tile->width(), 420);
    // Maps the switch's right edge into the row. With the row 420 wide the edge must also be at
    // 420, so no space is left after the switch.
    EXPECT_EQ(card->delegationSwitch()->mapTo(tile, QPoint(card->delegationSwitch()->width(), 0)).x(), 420);
    card->delegationSwitch()->click();
    // Read right after the click, with no wait, since the change on screen must not depend on the
    // answer.
    EXPECT_TRUE(card->delegationSwitch()->isChecked());
    EXPECT_TRUE(shows(card, "Reautenticação"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Não foi possível salvar."); }));
    EXPECT_FALSE(card->delegationSwitch()->isChecked());
    EXPECT_FALSE(shows(card, "Reautenticação"));
    const QJsonObject sent
        = service().requestsTo("PUT", "/v1/profile/certificate/delegation").front().json().toObject();
    // The request held the new value even though the switch has since gone back, and it carried
    // the reauthentication choice along with it.
    EXPECT_EQ(sent.value(u"allow_delegation"), QJsonValue(true));
    EXPECT_EQ(sent.value(u"delegation_reauth"), QJsonValue("each"));
}

// The signature card's writes whose answers never came may have been done: said as unknown, never as refused.
TEST_F(SelfProfileScreenTest, ASignatureChangeWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    open();
    CertificateDelegationCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window().findChild<CertificateDelegationCard*>();
        return card && card->isVisible() && card->delegationSwitch()->isVisible();
    }));
    // The service is set to do the work and drop the answer for each of the three writes below:
    // the delegation switch, the cloud window and the removal. The wording of the refusal must not
    // appear for them.
    service().injectFault("PUT", "/v1/profile/certificate/delegation", { FakeFault::Kind::dropAfterWork });
    card->delegationSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível salvar.")));

    // A cloud window stored though its answer was lost stays chosen: the session's user is read again.
    const int beforeCloud = newestNotice();
    service().injectFault("PUT", "/v1/profile", { FakeFault::Kind::dropAfterWork });
    // The option reading one hour stands for 60 minutes, the number that both the field's value
    // and the session's user hold below.
    ASSERT_TRUE(chooseOption(card->cloudSelect(), QStringLiteral("1 hora")));
    ASSERT_TRUE(waitUntil([&] { return noticesSince(beforeCloud).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The field is disabled while its change is being settled. Waiting for it to open again makes
    // the value below the final one and not the choice as first clicked.
    ASSERT_TRUE(waitUntil([&] { return card->cloudSelect()->isEnabled(); }));
    EXPECT_EQ(card->cloudSelect()->value(), QVariant(60));
    EXPECT_EQ(session().user()->value(u"cloud_sign_session_minutes").toInt(), 60);

    // A new mark, because the two earlier writes have already left the same unconfirmed notice in
    // the list.
    const int before = newestNotice();
    service().injectFault("DELETE", "/v1/profile/certificate", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(card, "Remover"));
    ASSERT_TRUE(waitUntil([&] { return noticesSince(before).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível remover.")));
    EXPECT_TRUE(waitUntil([&] {
        const QAbstractButton* upload = button(card, "Cadastrar certificado");
        return upload && upload->isVisible();
    })) << "the removal the service did shows, so it is not pressed again";
}

// Confirmed again after a lost answer, before the certificate was read again, the removal goes under its first key.
TEST_F(SelfProfileScreenTest, ACertificateRemovalConfirmedAgainAfterALostAnswerKeepsItsKey)
{
    open();
    CertificateDelegationCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window().findChild<CertificateDelegationCard*>();
        return card && card->isVisible() && button(card, "Remover");
    }));
    // Set only after the card has shown its certificate, so the first read is real. The read that
    // follows the lost answer never ends, and the card has to go on with what it last knew.
    service().replace("GET", "/v1/profile/certificate", FakeAnswer::hanging());
    service().injectFault("DELETE", "/v1/profile/certificate", { FakeFault::Kind::dropAfterWork });
    // First round: the DELETE is done and its answer dropped. Second round: the card still offers
    // the removal, it is confirmed again and a second DELETE leaves. The count equals the round,
    // so one confirmation sends exactly one request.
    for (size_t asked = 1; asked <= 2; ++asked) {
        SCOPED_TRACE(asked);
        ASSERT_TRUE(waitUntil([card] { return button(card, "Remover") && button(card, "Remover")->isEnabled(); }))
            << "the certificate not read yet is still offered";
        answers().answerNext(confirmDialogKey, true);
        ASSERT_TRUE(click(card, "Remover"));
        ASSERT_TRUE(
            waitUntil([&] { return service().requestsTo("DELETE", "/v1/profile/certificate").size() == asked; }));
    }
    const std::vector<RecordedRequest> sent = service().requestsTo("DELETE", "/v1/profile/certificate");
    // Under a new key the service would see the removal of a certificate that is already gone. The
    // same key makes it the first request over again.
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível remover.")));
}

// Colleagues approved automatically are chosen with chips that toggle, each choice sent at once.
TEST_F(SelfProfileScreenTest, AutoApprovedColleaguesAreToggledChips)
{
    open();
    CertificateDelegationCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window().findChild<CertificateDelegationCard*>();
        return card && card->isVisible() && card->delegationSwitch()->isVisible();
    }));
    // The chips come with delegation turned on. When the demo data has it off, the switch is
    // pressed first, and its request is awaited so that it cannot be counted as the chip's.
    if (!card->delegationSwitch()->isChecked()) {
        card->delegationSwitch()->click();
        ASSERT_TRUE(
            waitUntil([&] { return !service().requestsTo("PUT", "/v1/profile/certificate/delegation").empty(); }));
    }
    ConversationFilterChip* chip = nullptr;
    // The colleagues arrive after the switch, so the search is repeated until a chip is there,
    // shown and enabled.
    ASSERT_TRUE(waitUntil([&] {
        const auto chips = card->findChildren<ConversationFilterChip*>();
        chip = chips.isEmpty() ? nullptr : chips.first();
        return chip && chip->isVisible() && chip->isEnabled();
    }));
    const bool before = chip->isSelected();
    const qint64 id = chip->property("colleagueId").toLongLong();
    // Counted now because turning the switch on may have sent a request already. The chip must add
    // exactly one to it.
    const size_t sentBefore = service().requestsTo("PUT", "/v1/profile/certificate/delegation").size();
    // The mouse click goes to the middle of the chip, which has to be at its final place and size
    // first.
    settleLayouts();
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(chip->isSelected(), !before);
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("PUT", "/v1/profile/certificate/delegation").size() == sentBefore + 1; }));
    const QJsonArray ids = service()
                               .requestsTo("PUT", "/v1/profile/certificate/delegation")
                               .back()
                               .json()
                               .toObject()
                               .value(u"auto_approve_user_ids")
                               .toArray();
    // A chip that was off before must now have its id in the list, and one that was on must be
    // missing from it. The test holds for either starting state.
    EXPECT_EQ(ids.contains(QJsonValue(id)), !before);
}

namespace {

// The pixel size a shown label draws `text` in, 0 when no label shows it.
int textPixelSize(QWidget* root, const QString& text)
{
    // QFontInfo tells the size really used for drawing, also when the font was set in points. Only
    // an exact text on a visible label counts. Callers check that the size is above 0 before
    // comparing it, since a missing label would pass any "smaller than" check.
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == text)
            return QFontInfo(label->font()).pixelSize();
    return 0;
}

} // namespace

// Goes through the dialog's outcomes in order: the status unread, read on the second try, a birth
// date that does not exist, a missing one, and a link that succeeds. The task given back by
// showMemedAccountDialog ends with false after "Cancelar" and true after a link.
TEST_F(SelfProfileScreenTest, TheMemedDialogLinksOnlyWhatItCouldRead)
{
    SelfProfileScreen* screen = open();
    // The status cannot be read: no form that would send empty data.
    setSwitch("fail_memed_status", true);
    auto unread = showMemedAccountDialog(screen);
    MemedAccountDialog* dialog = nullptr;
    // The pointer is looked up again at each poll and must also have finished loading. Being
    // visible is not enough, as the dialog opens with its read still going on.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MemedAccountDialog>()) && !dialog->isLoading(); }));
    EXPECT_TRUE(shows(dialog, "Não foi possível consultar a Memed agora."));
    EXPECT_FALSE(button(dialog, "Vincular conta"));
    // Asked again once the service answers, the form comes.
    setSwitch("fail_memed_status", false);
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Tentar novamente") != nullptr; }));
    grabToPng(dialog, "memed_account_unread");
    ASSERT_TRUE(click(dialog, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Vincular conta") != nullptr; }));
    EXPECT_FALSE(shows(dialog, "Não foi possível consultar a Memed agora."));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    EXPECT_EQ(waitForTask(std::move(unread)), std::optional<bool>(false));

    // Takes the birth date out of the stored user, so the second dialog opens with that field
    // empty and the service has something to miss.
    devService().store().update(QStringLiteral("users"), QStringLiteral("1"), { { "birth_date", QJsonValue::Null } });
    auto shown = showMemedAccountDialog(screen);
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MemedAccountDialog>()) && !dialog->isLoading(); }));
    EXPECT_EQ(dialog->cpfField()->text(), QStringLiteral("529.982.247-25"));
    // The intro is small text, under the title and beside the fields' own size.
    const int introSize = textPixelSize(dialog,
        QStringLiteral("Confirme seus dados de prescritor e vincule a conta para assinar receitas pela Memed."));
    // Needed for the next line: a size of 0, meaning that the label was not found, would also be
    // smaller than the field's font.
    EXPECT_GT(introSize, 0);
    EXPECT_LT(introSize, QFontInfo(dialog->cpfField()->font()).pixelSize());
    grabToPng(dialog, "memed_account_form");
    // Reads as 31/02/1990: it has the right number of digits but names no day. The form has to
    // check the calendar and not only the length, and it stops before the link request.
    type(dialog->birthDateField(), QStringLiteral("31021990"));
    ASSERT_TRUE(click(dialog, "Vincular conta"));
    EXPECT_TRUE(noticesOn(*dialog).contains("Data de nascimento inválida — use DD/MM/AAAA."));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/profile/memed").empty());
    // Unlike a wrong date, an empty one is let through. It travels as null, and it is the service
    // that says the birth date is missing.
    retype(dialog->birthDateField(), QString());
    ASSERT_TRUE(click(dialog, "Vincular conta"));
    // The demo service lacks the birth date: "linked" false keeps the dialog open.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains("A Memed ainda não confirmou o vínculo."); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(shows(dialog, "Sua conta ainda não está vinculada. A Memed exige: birth_date."));
    // The form's data reach the profile by a PUT of their own, besides the POST that makes the
    // link. The empty field is sent as null and not as an empty text.
    EXPECT_EQ(profilePuts().back().json().toObject().value(u"birth_date"), QJsonValue(QJsonValue::Null));
    retype(dialog->birthDateField(), QStringLiteral("12041985"));
    ASSERT_TRUE(click(dialog, "Vincular conta"));
    // waitForTask waits for the dialog's own result, so the link must also have closed the dialog.
    // With the date given as 12/04/1985 nothing is missing any more.
    EXPECT_EQ(waitForTask(std::move(shown)), std::optional<bool>(true));
    EXPECT_TRUE(notices().contains("Conta Memed vinculada."));
}

TEST_F(SelfProfileScreenTest, TheMemedDialogShowsALinkedAccountUnderItsMarkAfterASpinnerAlone)
{
    SelfProfileScreen* screen = open();
    // A read that never ends keeps the dialog in its loading state for as long as the checks below
    // need.
    service().replace("GET", "/v1/profile/memed", FakeAnswer::hanging());
    auto reading = showMemedAccountDialog(screen);
    MemedAccountDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MemedAccountDialog>()) != nullptr; }));
    EXPECT_TRUE(dialog->isLoading());
    EXPECT_FALSE(dialog->dialogTitle()->isVisible()) << "nothing but the spinner while the account is read";
    EXPECT_FALSE(shows(dialog, "Vincular conta Memed"));
    dialog->reject();
    // Leaving before the status is known gives no value at all, unlike the false of "Cancelar" on
    // the form: nothing was learned about the account.
    EXPECT_EQ(waitForTask(std::move(reading)), std::nullopt);

    service().replace("GET", "/v1/profile/memed",
        FakeAnswer::json(QJsonObject { { "configured", true }, { "linked", true }, { "message", QJsonValue::Null },
            { "missing_fields", QJsonArray {} } }));
    auto shown = showMemedAccountDialog(screen);
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MemedAccountDialog>()) && !dialog->isLoading(); }));
    // The buttons of the new view show on the next turn of the loop.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Fechar") != nullptr; }));
    EXPECT_TRUE(dialog->dialogTitle()->isVisible());
    EXPECT_TRUE(shows(dialog, "Assinatura pela Memed"));
    EXPECT_TRUE(
        shows(dialog, "Sua conta Memed está vinculada. Ao prescrever, a receita abre na Memed já no seu nome."));
    auto* mark = findNamed<QLabel>(dialog, QStringLiteral("memedLinkedMark"));
    ASSERT_TRUE(mark && mark->isVisible()) << "the verified mark beside the linked account";
    const PaintedPixels painted = paintedPixels(mark->pixmap(), appColors().success);
    // Some pixels must be fully painted and none may have another colour. The first check is
    // needed because an empty picture would have no wrong pixels either.
    EXPECT_GT(painted.solid, 0);
    EXPECT_EQ(painted.offColor, 0);
    const QString hint = QStringLiteral("O acesso é reconhecido pelo CPF e pelo registro do conselho do seu perfil. "
                                        "Mudou algum deles? Vincule de novo.");
    EXPECT_GT(textPixelSize(dialog, hint), 0);
    EXPECT_LT(textPixelSize(dialog, hint),
        textPixelSize(dialog,
            QStringLiteral("Sua conta Memed está vinculada. Ao prescrever, a receita abre na Memed já no seu nome.")));
    // The dialog is as tall as the linked view, not as the form it could have shown.
    settleLayouts();
    QLabel* hintLabel = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == hint)
            hintLabel = label;
    ASSERT_TRUE(hintLabel && button(dialog, "Fechar"));
    // The lower edge of the hint and the upper edge of the button are compared in the dialog's
    // coordinates. A hint ending at 300 with the button at 360 leaves 60, which passes. Room kept
    // for the form's fields would push the gap past 80.
    const int hintBottom = hintLabel->mapTo(dialog, QPoint(0, hintLabel->height())).y();
    EXPECT_LT(button(dialog, "Fechar")->mapTo(dialog, QPoint(0, 0)).y() - hintBottom, 80);
    grabToPng(dialog, "memed_account_linked");
    ASSERT_TRUE(click(dialog, "Fechar"));
    EXPECT_EQ(waitForTask(std::move(shown)), std::optional<bool>(true));
}

// While the link is on its way the data cannot change and the dialog cannot be left; a refusal gives both
// back with what was typed and the reason.
TEST_F(SelfProfileScreenTest, TheMemedDialogIsLockedWhileItLinks)
{
    // Makes three tries in one dialog: refused, lost, then repeated. The replaced answer stays in
    // force, so the third try is refused again, and what matters there is its key.
    SelfProfileScreen* screen = open();
    service().replace("POST", "/v1/profile/memed",
        FakeAnswer::json(QJsonObject { { "message", "CRM não encontrado na Memed." } }, 422)
            .after(std::chrono::milliseconds(3500)));
    auto shown = showMemedAccountDialog(screen);
    MemedAccountDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MemedAccountDialog>()) && !dialog->isLoading(); }));
    // Another registration than the stored one, so it can be seen both in the request and in the
    // field after the refusal.
    retype(dialog->councilField(), QStringLiteral("654321/RJ"));
    ASSERT_TRUE(click(dialog, "Vincular conta"));
    const QList<QLineEdit*> fields { dialog->cpfField(), dialog->birthDateField(), dialog->councilField(),
        dialog->specialtyField() };
    // Checked straight after the click: the fields have to lock before control returns to the
    // user, not when the request leaves.
    for (QLineEdit* field : fields)
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    // The "9" must not arrive. Further down the field still reads 654321/RJ, the value that was
    // sent.
    type(dialog->councilField(), QStringLiteral("9"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());

    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains("CRM não encontrado na Memed."); }));
    EXPECT_TRUE(dialog->isVisible());
    for (QLineEdit* field : fields)
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_EQ(dialog->councilField()->text().toStdString(), "654321/RJ");
    EXPECT_EQ(profilePuts().back().json().toObject().value(u"council_registration"), QJsonValue("654321/RJ"));
    // A link whose answer was lost may have been made: said as unknown, not as refused.
    service().injectFault("POST", "/v1/profile/memed", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, "Vincular conta"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    // Linked again with the same data, it goes under the lost try's keys; the refused try had its own.
    ASSERT_TRUE(waitUntil([&] { return dialog->councilField()->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Vincular conta"));
    // Waits for the third POST to be recorded, since the key comparison below reads index 2 of the
    // list.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/profile/memed").size() == 3; }));
    ASSERT_TRUE(waitUntil([&] { return dialog->councilField()->isEnabled(); }));
    const QList<QByteArray> links = idempotencyKeys(service().requestsTo("POST", "/v1/profile/memed"));
    EXPECT_NE(links.at(1), links.at(0));
    EXPECT_EQ(links.at(2), links.at(1));
    const QList<QByteArray> updates = idempotencyKeys(profilePuts());
    // Counted from the end, because the first try's profile update is in the list too. The last
    // two belong to the lost try and its repeat, so the update keeps its key together with the
    // link.
    EXPECT_EQ(updates.at(updates.size() - 1), updates.at(updates.size() - 2));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    EXPECT_EQ(waitForTask(std::move(shown)), std::optional<bool>(false));
}

// Covers both ways out of the page: the Anvisa card's address is opened and the calendar's is
// turned down. The recording desktop shows what really went out to the browser.
TEST_F(SelfProfileScreenTest, OutsideAddressesOpenOnlyOverHttps)
{
    SelfProfileScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Conectar de novo"); }));
    EXPECT_TRUE(shows(screen,
        "Numeração do mês reservada: 12 receitas de controle especial ainda saem com o número "
        "da Anvisa. O sistema pede para conectar de novo quando acabar ou virar o mês."));
    ASSERT_TRUE(click(screen, "Conectar de novo"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front().scheme(), QStringLiteral("https"));
    EXPECT_EQ(desktop.opened.front().host(), QStringLiteral("sso.acesso.gov.br"));

    // The scheme is https, but a user name stands before the host. Such an address is refused as
    // well, so the number of opened addresses stays at 1 and the user is told instead.
    service().replace("POST", "/v1/integrations/google-calendar/connect",
        FakeAnswer::json(QJsonObject { { "url", "https://visita@accounts.google.com/auth" } }));
    ASSERT_TRUE(click(screen, "Conectar agenda do Google"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Não foi possível abrir a tela do Google."); }));
    EXPECT_EQ(desktop.opened.size(), 1);
    const QJsonObject start
        = service().requestsTo("POST", "/v1/integrations/google-calendar/connect").front().json().toObject();
    EXPECT_FALSE(start.value(u"return_to").toString().startsWith(u"file:"));
}

// The Anvisa card shows every action in a row from 420 px; narrower, a connected card folds "Atualizar" and
// "Desconectar" into "Mais ações".
TEST_F(SelfProfileScreenTest, TheAnvisaCardsActionsFoldIntoAMenuOnANarrowCard)
{
    // The card stands here without the page, so the session has to be set up by the test, which
    // open() otherwise does.
    session();
    // A window of its own, so that its width is the one given.
    const auto owned = std::make_unique<SncrCard>();
    SncrCard* card = owned.get();
    card->resize(600, 200);
    // No one calls show() here: the card makes itself visible, so this waits until it has
    // something to offer.
    ASSERT_TRUE(waitUntil([card] { return card->isVisible(); }));
    const auto visible = [card](const char* name) {
        for (QAbstractButton* button : card->findChildren<QAbstractButton*>()) {
            // The tooltip is compared as well, so that a button without a text of its own can
            // still be found by its name.
            if ((button->text() == QString::fromUtf8(name) || button->toolTip() == QString::fromUtf8(name))
                && button->isVisible())
                return true;
        }
        return false;
    };
    // 420 and 419 stand on the two sides of the limit: at 420 the row is still whole, one pixel
    // less folds it. The reconnect action is not in the table because it must be visible at all
    // three widths.
    const struct
    {
        int width;
        bool refresh, disconnect, more;
    } widths[] = { { 600, true, true, false }, { 420, true, true, false }, { 419, false, false, true } };
    for (const auto& w : widths) {
        SCOPED_TRACE(w.width);
        card->resize(w.width, card->height());
        // Lets the resize and the layout it causes take effect before visibility is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(visible("Conectar de novo"));
        EXPECT_EQ(visible("Atualizar"), w.refresh);
        EXPECT_EQ(visible("Desconectar"), w.disconnect);
        EXPECT_EQ(visible("Mais ações"), w.more);
        grabToPng(card, QStringLiteral("profile_anvisa_card_%1").arg(w.width));
    }
}

namespace {

// The own profile's Anvisa card once it shows a connected account, or null.
SncrCard* connectedAnvisaCard(SelfProfileScreen* screen)
{
    SncrCard* card = nullptr;
    // The result of the wait decides, not the pointer: a card that exists but never shows a
    // connection leaves `card` set, and the caller must still get null.
    const bool shown = waitUntil([&] {
        card = screen->findChild<SncrCard*>();
        return card && card->isVisible() && button(card, "Desconectar");
    });
    return shown ? card : nullptr;
}

} // namespace

// A disconnection whose answer was lost may have been done: said as unknown, not as refused.
TEST_F(SelfProfileScreenTest, AnAnvisaDisconnectionWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    SncrCard* card = connectedAnvisaCard(open());
    ASSERT_TRUE(card);
    // Set after the card shows its connection, so the fault meets the disconnection. The read that
    // follows the lost answer is left alone and can find the new state.
    service().injectFault("DELETE", "/v1/profile/sncr", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(card, "Desconectar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Não consegui desconectar agora.")));
    EXPECT_TRUE(waitUntil([&] {
        return button(card, "Conectar gov.br") && button(card, "Conectar gov.br")->isEnabled();
    })) << "the disconnection the service did shows, and the card is no longer busy";
    EXPECT_FALSE(button(card, "Desconectar"));
}

// Asked again after a lost answer whose re-read failed too, the disconnection goes under its first key: the
// service answers as it did, so no refusal is told for a disconnection that was made.
TEST_F(SelfProfileScreenTest, AnAnvisaDisconnectionAskedAgainAfterALostAnswerKeepsItsKey)
{
    SncrCard* card = connectedAnvisaCard(open());
    ASSERT_TRUE(card);
    // Replaced only after the connected state has been read. From here the status cannot be read,
    // so the card keeps offering a disconnection that the service has already made.
    service().replace("GET", "/v1/profile/sncr", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
    service().injectFault("DELETE", "/v1/profile/sncr", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(card, "Desconectar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return button(card, "Desconectar") && button(card, "Desconectar")->isEnabled(); }))
        << "the status could not be read again: the card still offers it";
    ASSERT_TRUE(click(card, "Desconectar"));
    std::vector<RecordedRequest> sent;
    // The list is kept by the same expression that counts it, so the keys below come from the
    // state that met the condition.
    ASSERT_TRUE(waitUntil([&] { return (sent = service().requestsTo("DELETE", "/v1/profile/sncr")).size() == 2; }));
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([&] { return button(card, "Desconectar") && button(card, "Desconectar")->isEnabled(); }));
    EXPECT_FALSE(notices().contains(QStringLiteral("Não consegui desconectar agora.")));
}

// A read asked before a disconnection and answered after it must not bring "Desconectar" back.
TEST_F(SelfProfileScreenTest, AnOlderAnvisaReadAnsweringLateDoesNotUndoTheDisconnection)
{
    SncrCard* card = connectedAnvisaCard(open());
    ASSERT_TRUE(card);
    // Shared with the handler, so the counter lives as long as the handler is installed in the
    // service.
    auto reads = std::make_shared<int>(0);
    service().replace("GET", "/v1/profile/sncr", [reads](const RecordedRequest&) {
        // The first read reports a connection with 12 numbers left and takes 800 ms. Later ones
        // report none and answer at once. The older answer therefore arrives after the newer one.
        const bool first = ++*reads == 1;
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "enabled", true }, { "numbers_left", first ? 12 : 0 },
            { "connected", first }, { "connect_url", "https://sso.acesso.gov.br/authorize" } });
        return first ? answer.after(std::chrono::milliseconds(800)) : answer;
    });
    ASSERT_TRUE(click(card, "Atualizar"));
    // The slow read must have reached the service before the disconnection starts. Otherwise the
    // second read could take its place as the first, and the order under test would not arise.
    ASSERT_TRUE(waitUntil([&] { return *reads == 1; }));
    ASSERT_TRUE(click(card, "Desconectar"));
    ASSERT_TRUE(waitUntil([&] { return *reads == 2 && !button(card, "Desconectar"); }));
    // This wait is meant to run out. Its 2500 ms cover the 800 ms of the older answer with room to
    // spare, so a card that took it in would be caught.
    EXPECT_FALSE(waitUntil([&] { return button(card, "Desconectar") != nullptr; }, std::chrono::milliseconds(2500)))
        << "the older read's answer came back over the newer one";
    EXPECT_TRUE(button(card, "Conectar gov.br"));
}

// A calendar disconnection whose answer was lost may have been done: the card reads the connection again.
TEST_F(SelfProfileScreenTest, ACalendarDisconnectionWhoseAnswerIsLostShowsWhatIsStored)
{
    session();
    // One flag stands for the stored connection: the read handler looks at it and the DELETE
    // handler clears it, so a later read sees what the disconnection did.
    auto connected = std::make_shared<bool>(true);
    service().replace("GET", "/v1/integrations/google-calendar", [connected](const RecordedRequest&) {
        const QJsonValue connection
            = *connected ? QJsonValue(QJsonObject { { "google_email", "ana@gmail.com" } }) : QJsonValue();
        return FakeAnswer::json(QJsonObject { { "available", true }, { "connection", connection } });
    });
    // Does the work first and then gives no answer, by hand, because a replaced address has no
    // demo data behind it to change.
    service().replace("DELETE", "/v1/integrations/google-calendar", [connected](const RecordedRequest&) {
        *connected = false;
        return FakeAnswer::dropped();
    });
    auto* card = show(new GoogleCalendarCard);
    ASSERT_TRUE(waitUntil([card] { return card->isVisible() && shows(card, "Conectada em ana@gmail.com."); }));
    // Marks the notices so that the check for the success wording covers only what followed this
    // disconnection.
    const int before = newestNotice();
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(card, "Desconectar"));
    ASSERT_TRUE(waitUntil([&] { return noticesSince(before).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([card] { return shows(card, "Ligue a sua agenda do Google"); }))
        << "the disconnection the service did shows";
    EXPECT_FALSE(noticesSince(before).contains(QStringLiteral("Agenda do Google desconectada.")));
}

// Confirmed again after a lost answer, before the connection was read again, the disconnection goes under its
// first key.
TEST_F(SelfProfileScreenTest, ACalendarDisconnectionConfirmedAgainAfterALostAnswerKeepsItsKey)
{
    session();
    auto reads = std::make_shared<int>(0);
    service().replace("GET", "/v1/integrations/google-calendar", [reads](const RecordedRequest&) {
        // Only the first read answers: the one after the lost answer is still on its way.
        return ++*reads == 1 ? FakeAnswer::json(QJsonObject {
                   { "available", true }, { "connection", QJsonObject { { "google_email", "ana@gmail.com" } } } })
                             : FakeAnswer::hanging();
    });
    service().injectFault("DELETE", "/v1/integrations/google-calendar", { FakeFault::Kind::dropAfterWork });
    auto* card = show(new GoogleCalendarCard);
    ASSERT_TRUE(waitUntil([card] { return card->isVisible() && shows(card, "Conectada em ana@gmail.com."); }));
    // The first round loses its answer and starts a read that never ends. The card must offer the
    // action again all the same, and the second confirmation must add one request and no more.
    for (size_t asked = 1; asked <= 2; ++asked) {
        SCOPED_TRACE(asked);
        ASSERT_TRUE(
            waitUntil([card] { return button(card, "Desconectar") && button(card, "Desconectar")->isEnabled(); }));
        answers().answerNext(confirmDialogKey, true);
        ASSERT_TRUE(click(card, "Desconectar"));
        ASSERT_TRUE(waitUntil(
            [&] { return service().requestsTo("DELETE", "/v1/integrations/google-calendar").size() == asked; }));
    }
    const std::vector<RecordedRequest> sent = service().requestsTo("DELETE", "/v1/integrations/google-calendar");
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    EXPECT_TRUE(waitUntil([card] { return shows(card, "Ligue a sua agenda do Google"); }))
        << "the second answer, the first one again, tells it is disconnected";
}

// A connected calendar card: the reading error, small and red, stands in for the last reading; "Reconectar" and
// "Desconectar" carry their icons.
TEST_F(SelfProfileScreenTest, AConnectedCalendarCardShowsItsReadingErrorInRed)
{
    session();
    // The connection has both an error and a time of the last reading. Only with both present does
    // the missing "Última leitura" show that the error takes its place.
    service().replace("GET", "/v1/integrations/google-calendar",
        FakeAnswer::json(QJsonObject { { "available", true },
            { "connection",
                QJsonObject { { "google_email", "ana@gmail.com" }, { "last_error", "Token expirado." },
                    { "last_synced_at", "2026-12-10T13:05:00Z" } } } }));
    const auto owned = std::make_unique<GoogleCalendarCard>();
    GoogleCalendarCard* card = owned.get();
    card->resize(600, 200);
    ASSERT_TRUE(waitUntil([card] { return card->isVisible(); }));
    EXPECT_TRUE(shows(card, "Conectada em ana@gmail.com."));
    EXPECT_FALSE(shows(card, "Última leitura: "));
    const QLabel* error = nullptr;
    // Walks all labels and keeps the one that is visible with exactly this text. Hidden labels are
    // passed over, so a message that is set but not shown does not count.
    for (const QLabel* label : card->findChildren<QLabel*>())
        error = label->isVisible() && label->text() == u"Token expirado." ? label : error;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->palette().color(QPalette::WindowText), appColors().danger);
    // pixelSize() gives -1 for a font set in points, so this also requires the size to be set in
    // pixels.
    EXPECT_EQ(error->font().pixelSize(), 12);
    for (const char* name : { "Reconectar", "Desconectar" }) {
        const QAbstractButton* action = button(card, QString::fromUtf8(name));
        ASSERT_TRUE(action) << name;
        EXPECT_FALSE(action->icon().isNull()) << name;
    }
    grabToPng(card, "profile_calendar_card_error");
}

// The page asks for working hours under the user's own name and shows a card when there are none.
// The card leads to the agenda tab and has to disappear once hours under that very name are
// stored.
TEST_F(SelfProfileScreenTest, WithoutSavedHoursTheCardLeadsToTheAgendaAndGoesOnceHoursExist)
{
    SelfProfileScreen* screen = open();
    ProfileGettingStarted* start = screen->gettingStarted();
    // The demo's hours are kept under "Dra. Ana Souza", not the user's own name.
    ASSERT_TRUE(waitUntil([start] { return start->card() && start->card()->isVisible(); }));
    EXPECT_TRUE(shows(start, QStringLiteral("Horários dos profissionais")));
    EXPECT_EQ(service()
                  .requestsTo("GET", "/v1/agenda/professional-work-intervals")
                  .back()
                  .queryValue(QStringLiteral("professional_name")),
        "Ana Souza");
    ASSERT_TRUE(click(start, QStringLiteral("Configurar")));
    EXPECT_EQ(screen->tabs()->currentIndex(), SelfProfileScreen::agendaTab);

    // Goes straight into the store, past the page. The name must match the one the page asks for,
    // as the demo's hours under a longer form of it did not count.
    devService().store().create(QStringLiteral("professional_work_intervals"),
        QJsonObject { { "id", "ana-own-1" }, { "professional_name", "Ana Souza" }, { "day_of_week", 1 },
            { "start_time", "08:00" }, { "end_time", "12:00" } });
    screen->tabs()->setCurrentIndex(SelfProfileScreen::infoTab);
    // Waits on the card's state first, so that the visibility below is read after the new hours
    // were found.
    ASSERT_TRUE(waitUntil([start] { return !start->hoursMissing(); }));
    EXPECT_FALSE(start->isVisible());
}

// Both steps are open at once here: no patient and no hours. The card must show the first alone,
// and each "Agora não" puts one step aside until nothing is left to show.
TEST_F(SelfProfileScreenTest, AClinicWithoutPatientsAsksForTheFirstOneBeforeTheHours)
{
    devService().store().replaceAll(QStringLiteral("patients"), {});
    // A launcher that does nothing is put in place before the page is built. The card is then
    // expected to offer the backup route along with the spreadsheet one.
    scope().read(supportTicketLauncherProvider).install([](QWidget*, const SupportTicketStart&) {});
    SelfProfileScreen* screen = open();
    ProfileGettingStarted* start = screen->gettingStarted();
    ASSERT_TRUE(waitUntil([start] { return start->noPatient() && start->card(); }));
    // Both needs must be known before the display is checked. If the hours had not been read yet,
    // their absence from the card would prove nothing.
    ASSERT_TRUE(waitUntil([start] { return start->hoursMissing(); }));
    EXPECT_TRUE(shows(start, QStringLiteral("Primeiro paciente")));
    EXPECT_FALSE(shows(start, QStringLiteral("Horários dos profissionais"))) << "one step at a time";
    EXPECT_TRUE(button(start, QStringLiteral("Tem a lista numa planilha? Importe em Pacientes")));
    EXPECT_TRUE(button(start, QStringLiteral("Vem de outro sistema? Mande o backup")));
    grabToPng(&window(), "self_profile_first_patient");
    ASSERT_TRUE(click(start, QStringLiteral("Agora não")));
    ASSERT_TRUE(waitUntil([start] { return shows(start, QStringLiteral("Horários dos profissionais")); }));
    EXPECT_FALSE(start->noPatient());
    ASSERT_TRUE(click(start, QStringLiteral("Agora não")));
    // With both steps put aside the whole block goes, although patients and hours are still
    // missing in the store.
    ASSERT_TRUE(waitUntil([start] { return !start->isVisible(); }));
}

// An empty registration means that the user is not taken as someone with hours of their own. The
// page must not even ask for them, which the absence of the request shows more firmly than the
// hidden card would.
TEST_F(SelfProfileScreenTest, WithoutACouncilRegistrationNoHoursAreAskedFor)
{
    devService().store().update(QStringLiteral("users"), QStringLiteral("1"), { { "council_registration", "" } });
    SelfProfileScreen* screen = open();
    settleLayouts();
    EXPECT_FALSE(screen->gettingStarted()->hoursMissing());
    EXPECT_TRUE(service().requestsTo("GET", "/v1/agenda/professional-work-intervals").empty());
}

TEST_F(SelfProfileScreenTest, TheCboIsTheSharedFieldAndClearingItSendsNull)
{
    SelfProfileScreen* screen = open();
    CboField* cbo = screen->cboField();
    // The page stores only the code; the text after the dot has to be looked up, so the field is
    // ready some time after open() returns.
    ASSERT_TRUE(waitUntil([cbo] { return cbo->search()->committedText().startsWith(u"225125 · "); }));
    EXPECT_EQ(cbo->code(), "225125");
    cbo->search()->clear();
    ASSERT_TRUE(waitUntil([this] { return !profilePuts().empty(); }));
    // Clearing sends an explicit null, so the service removes the value. An empty text would be a
    // different value, and leaving the key out would change nothing.
    EXPECT_EQ(profilePuts().back().json().toObject(), (QJsonObject { { "cbo", QJsonValue::Null } }));
}

// At 1366 the photo stands to the right of the name, at 700 above it. The positions are compared
// as well as the state, since the state alone does not show where the widgets ended up.
TEST_F(SelfProfileScreenTest, ThePhotoStandsAboveTheFieldsOnANarrowPage)
{
    SelfProfileScreen* screen = open();
    auto* row = screen->findChild<ProfileIdentityRow*>();
    ASSERT_TRUE(row);
    settleLayouts();
    EXPECT_FALSE(row->isStacked());
    EXPECT_GT(screen->photoPicker()->mapTo(row, QPoint()).x(), screen->nameField()->mapTo(row, QPoint()).x());
    resizeWindow(700, 700);
    settleLayouts();
    EXPECT_TRUE(row->isStacked());
    EXPECT_LT(screen->photoPicker()->mapTo(row, QPoint()).y(), screen->nameField()->mapTo(row, QPoint()).y());
    ASSERT_TRUE(waitUntil([screen] { return screen->gettingStarted()->hoursMissing(); }));
    settleLayouts();
    // Takes the second AutoSaveText in the page's child order as the display name. A field put in
    // before it would change what is measured here. The frame is used and not the bare edit,
    // because the help line belongs to the frame.
    QWidget* helper = fieldFrameOf(screen->findChildren<AutoSaveText*>().at(1)->edit());
    const QWidget* next = screen->cpfField();
    EXPECT_LE(helper->mapTo(row, QPoint(0, helper->height())).y(), next->mapTo(row, QPoint()).y())
        << "the display name's help line stays above the CPF";
    grabToPng(&window(), "self_profile_narrow");
}

// Mostly leaves pictures at two window sizes for the eye. What it checks itself is that the
// sections appear and that the card's intro is smaller than the card's own font.
TEST_F(SelfProfileScreenTest, ThePageFitsSmallWindows)
{
    SelfProfileScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Assinatura digital"); }));
    settleLayouts();
    grabToPng(&window(), "self_profile_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "self_profile_1024");
    auto* card = window().findChild<CertificateDelegationCard*>();
    ASSERT_TRUE(card);
    const int introSize = textPixelSize(card,
        QStringLiteral("Cadastre seu certificado A1 para assinar receitas e documentos de qualquer dispositivo, sem "
                       "token nem instalação."));
    EXPECT_GT(introSize, 0);
    EXPECT_LT(introSize, QFontInfo(card->font()).pixelSize()) << "the card's intro is small muted text";
    // The page can have several scroll areas, for example one per tab. Only the one whose content
    // holds the card is moved, so the picture below shows the cards.
    for (QScrollArea* scroll : screen->findChildren<QScrollArea*>())
        if (scroll->widget() && scroll->widget()->isAncestorOf(card))
            scroll->ensureWidgetVisible(card, 0, 0);
    settleLayouts();
    grabToPng(&window(), "self_profile_cards");
    screen->tabs()->setCurrentIndex(SelfProfileScreen::agendaTab);
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Programação semanal"); }));
    settleLayouts();
    grabToPng(&window(), "self_profile_agenda");
}

} // namespace oravela::tests

namespace oravela::tests {

// Follows the stamp through its states: typed text, switched to image, image sent, image removed.
// Each step sends only the keys that it changes, so the typed text is not lost by moving to an
// image.
TEST_F(SelfProfileScreenTest, TheStampImageGoesUpAndAwayAndTheModeSwitches)
{
    QTemporaryDir folder;
    // The ending in capitals is deliberate test data: further down the upload must still be
    // announced as image/webp.
    preparePick(folder, QStringLiteral("carimbo.WEBP"), "webp-bytes");
    SelfProfileScreen* screen = open();
    StampField* stamp = screen->stampField();
    ASSERT_TRUE(stamp->editor());
    EXPECT_TRUE(stamp->editor()->isVisible());
    // Leaving the typed stamp sends it even unchanged.
    stamp->editor()->textEdit()->setFocus(Qt::OtherFocusReason);
    screen->nameField()->edit()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return profilePuts().size() == 1 && !screen->isSaving(); }));
    const QJsonObject typed = profilePuts().front().json().toObject();
    EXPECT_EQ(typed.value(u"stamp_type"), QJsonValue("text"));
    EXPECT_TRUE(typed.value(u"stamp_html").toString().contains(u"Dra. Ana Souza"));

    ASSERT_TRUE(click(stamp, "Imagem"));
    ASSERT_TRUE(waitUntil([&] { return profilePuts().size() == 2 && !screen->isSaving(); }));
    // The switch sends the mode alone. At this point there is no image yet, which is why nothing
    // can be removed and the button offers a first upload.
    EXPECT_EQ(profilePuts().back().json().toObject(), (QJsonObject { { "stamp_type", "image" } }));
    EXPECT_FALSE(stamp->editor()->isVisible());
    EXPECT_FALSE(button(stamp, "Remover"));
    ASSERT_TRUE(click(stamp, "Enviar JPG ou PNG"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Carimbo atualizado"); }));
    const QJsonObject sent = profilePuts().back().json().toObject();
    // The image travels by way of the file upload. The profile is then given only the id of the
    // stored file, together with the mode.
    EXPECT_FALSE(sent.value(u"stamp_stored_file_id").toString().isEmpty());
    EXPECT_EQ(sent.value(u"stamp_type"), QJsonValue("image"));
    const auto uploads = service().requestsTo("POST", "/v1/files/upload-url");
    ASSERT_FALSE(uploads.empty());
    EXPECT_TRUE(QString::fromUtf8(uploads.back().body).contains(u"image/webp"));
    ASSERT_TRUE(waitUntil([&] { return button(stamp, "Trocar imagem"); }));

    ASSERT_TRUE(click(stamp, "Remover"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Imagem do carimbo removida"); }));
    // Removing clears the file's id and leaves the mode out, so the stamp stays in image mode and
    // offers an upload again.
    EXPECT_EQ(profilePuts().back().json().toObject(), (QJsonObject { { "stamp_stored_file_id", QJsonValue::Null } }));
    EXPECT_TRUE(button(stamp, "Enviar JPG ou PNG"));
}

TEST_F(SelfProfileScreenTest, ThePhotoGoesUpAndIsRemoved)
{
    SelfProfileScreen* screen = open();
    PickedFile photo {
        QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="),
        QStringLiteral("eu.png")
    };
    // The picker's signal is sent by hand, so no file window is involved and the test starts where
    // the page takes over. A file means a new photo; the empty value used below means removal.
    Q_EMIT screen->photoPicker()->imageSelected(photo);
    // While it goes up the photo takes no taps and turns a ring over its centre.
    auto* busy = screen->photoPicker()->findChild<QWidget*>(QStringLiteral("profilePhotoBusy"));
    ASSERT_TRUE(busy);
    // isHidden() tells whether the ring itself was hidden, whatever its parents do. It is read
    // with no wait, as the photo must be blocked from the moment it is chosen.
    EXPECT_FALSE(busy->isHidden());
    EXPECT_FALSE(screen->photoPicker()->isEnabled());
    EXPECT_EQ(busy->geometry().center(), screen->photoPicker()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Foto de perfil atualizada"); }));
    // The notice and the end of the busy state need not fall in the same turn of the loop, so each
    // has its own wait.
    ASSERT_TRUE(waitUntil([&] { return busy->isHidden(); }));
    EXPECT_TRUE(screen->photoPicker()->isEnabled());
    EXPECT_TRUE(session().user()->value(u"avatar_url").toString().startsWith(u"https://"));
    Q_EMIT screen->photoPicker()->imageSelected(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Foto de perfil removida"); }));
    EXPECT_TRUE(session().user()->value(u"avatar_url").isNull());
}

// An upload answer the program cannot use is not a refusal of the service: it is said with what failed, and
// the photo is not sent again through the service.
// A photo or stamp write whose answer was lost may be stored: it is told as unknown and the page then shows
// what the service holds, not the photo or image as they were.
TEST_F(SelfProfileScreenTest, APhotoOrStampWriteWhoseAnswerIsLostShowsWhatIsStored)
{
    SelfProfileScreen* screen = open();
    const PickedFile photo { QByteArray::fromBase64(
                                 "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQ"
                                 "GAhKmMIQAAAABJRU5ErkJggg=="),
        QStringLiteral("eu.png") };
    service().injectFault("POST", "/v1/profile/photo", { FakeFault::Kind::dropAfterWork });
    int since = newestNotice();
    Q_EMIT screen->photoPicker()->imageSelected(photo);
    ASSERT_TRUE(waitUntil([&] { return toldLostAnswerSince(since); })) << notices().join(" | ").toStdString();
    // The picker stays blocked until the lost write is settled, so once it is enabled the session
    // can be compared with what the service holds.
    ASSERT_TRUE(waitUntil([&] { return screen->photoPicker()->isEnabled(); }));
    EXPECT_TRUE(session().user()->value(u"avatar_url").toString().startsWith(u"https://"))
        << "the photo the service attached";
    EXPECT_FALSE(noticesSince(since).contains("Foto de perfil atualizada"));

    service().injectFault("DELETE", "/v1/profile/photo", { FakeFault::Kind::dropAfterWork });
    since = newestNotice();
    Q_EMIT screen->photoPicker()->imageSelected(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return toldLostAnswerSince(since); })) << notices().join(" | ").toStdString();
    // The removal was done although its answer never came. The photo address has to become null
    // from reading the user again.
    ASSERT_TRUE(waitUntil([&] { return session().user()->value(u"avatar_url").isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return screen->photoPicker()->isEnabled(); }));

    QTemporaryDir folder;
    preparePick(folder, QStringLiteral("carimbo.png"), "png-bytes");
    StampField* stamp = screen->stampField();
    ASSERT_TRUE(click(stamp, "Imagem"));
    ASSERT_TRUE(waitUntil([&] { return button(stamp, "Enviar JPG ou PNG") && !screen->isSaving(); }));
    ASSERT_TRUE(click(stamp, "Enviar JPG ou PNG"));
    ASSERT_TRUE(waitUntil([&] { return button(stamp, "Remover"); }));
    // Set only now, after the upload has gone through: switching the mode and storing the image
    // use the same PUT, and an earlier fault would have hit one of them.
    service().injectFault("PUT", "/v1/profile", { FakeFault::Kind::dropAfterWork });
    since = newestNotice();
    ASSERT_TRUE(click(stamp, "Remover"));
    ASSERT_TRUE(waitUntil([&] { return toldLostAnswerSince(since); })) << notices().join(" | ").toStdString();
    // The button changes back to a first upload, which shows that the page took the stored state
    // and did not keep the old image.
    ASSERT_TRUE(waitUntil([&] { return button(stamp, "Enviar JPG ou PNG") != nullptr; }))
        << "the image the service removed is gone";
    EXPECT_FALSE(button(stamp, "Remover"));
}

TEST_F(SelfProfileScreenTest, AnUnusableUploadAnswerSaysWhatFailed)
{
    QTemporaryDir folder;
    pickedPath = folder.filePath(QStringLiteral("carimbo.png"));
    QFile file(pickedPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png-bytes");
    file.close();
    // The answer has headers and a file id but no address to send the bytes to. It must be told as
    // an unusable answer, both for the photo and for the stamp.
    service().replace("POST", "/v1/files/upload-url",
        FakeAnswer::json(
            QJsonObject { { "headers", QJsonObject { { "x", "y" } } }, { "file", QJsonObject { { "id", "sf-1" } } } }));
    SelfProfileScreen* screen = open();
    Q_EMIT screen->photoPicker()->imageSelected(PickedFile { QByteArray("png-bytes"), QStringLiteral("eu.png") });
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Erro ao enviar foto: Resposta de upload inválida."); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/files/upload").empty()) << "not a refusal: no second road";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/profile/photo").empty());

    StampField* stamp = screen->stampField();
    ASSERT_TRUE(click(stamp, "Imagem"));
    ASSERT_TRUE(waitUntil([&] { return button(stamp, "Enviar JPG ou PNG") && !screen->isSaving(); }));
    ASSERT_TRUE(click(stamp, "Enviar JPG ou PNG"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Erro ao enviar carimbo: Resposta de upload inválida."); }));
    // The last PUT is the one that switched the mode. No file id went into the profile for an
    // image that was never stored.
    EXPECT_FALSE(profilePuts().back().json().toObject().contains(u"stamp_stored_file_id"));
}

// A photo the service refuses to attach is said once; it is not stored again through the other road.
TEST_F(SelfProfileScreenTest, ARefusedPhotoIsUploadedOnceAndSaid)
{
    // Only the attaching is refused; the upload before it works. This tells a refusal at the last
    // step apart from an upload that fails, where another way of sending could make sense.
    service().replace("POST", "/v1/profile/photo",
        FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Imagem recusada.") } }, 422));
    SelfProfileScreen* screen = open();
    PickedFile photo {
        QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="),
        QStringLiteral("eu.png")
    };
    Q_EMIT screen->photoPicker()->imageSelected(photo);
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Imagem recusada."); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/profile/photo").size(), 1u);
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload-url").size(), 1u);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/files/upload").empty()) << "no second copy through the service";
}

} // namespace oravela::tests

namespace oravela::tests {

// An edit still waiting for its delay must not be lost when the page goes. Destroying the page has
// to send it, and the answer must reach the session although the page no longer exists to take it.
TEST_F(SelfProfileScreenTest, ClosingThePageStillSendsAPendingSpecialtiesChange)
{
    SelfProfileScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->specialtiesEditor() != nullptr; }));
    retype(screen->specialtiesEditor()->registrationField(0), QStringLiteral("RQE 1"));
    // 300 ms is short of the 800 ms of quiet that sending needs, so the change is still pending
    // when the page is deleted.
    clock.advance(std::chrono::milliseconds(300));
    delete screen;
    ASSERT_TRUE(waitUntil([&] { return profilePuts().size() == 1; }));
    EXPECT_EQ(profilePuts().front().json().toObject().value(u"specialties"),
        QJsonValue(QJsonArray { QJsonObject { { "specialty", "Dermatologia" }, { "registration", "RQE 1" } } }));
    // The session outlives the page. Without this step a reopened page would start from the old
    // registration.
    ASSERT_TRUE(waitUntil([&] {
        return session().user()->value(u"specialties").toArray().first().toObject().value(u"registration").toString()
            == u"RQE 1";
    }));
}

TEST_F(SelfProfileScreenTest, ACertificateStatusThatCannotBeReadIsSaid)
{
    // In place before open(), so that the card's very first read fails.
    service().replace("GET", "/v1/profile/certificate", FakeAnswer::json(QJsonObject {}, 503));
    open();
    CertificateDelegationCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window().findChild<CertificateDelegationCard*>();
        return card && card->isVisible();
    }));
    EXPECT_TRUE(shows(card, "Não foi possível ler o seu certificado agora. Nada foi alterado."));
    EXPECT_FALSE(button(card, "Cadastrar certificado")) << "a failed read is not taken as no certificate";
    EXPECT_FALSE(card->passwordField()->isVisible());
    // The status now says plainly that there is no certificate. Only such an answer may bring up
    // the upload form, and the card gets there from its own retry without the page being opened
    // again.
    service().replace("GET", "/v1/profile/certificate",
        FakeAnswer::json(QJsonObject { { "has_certificate", false }, { "certificate", QJsonValue::Null } }));
    ASSERT_TRUE(click(card, "Tentar de novo"));
    ASSERT_TRUE(waitUntil([&] { return button(card, "Cadastrar certificado"); }));
}

} // namespace oravela::tests

namespace oravela::tests {

// The route decides between the user's own page and another member's. An id that is not a whole
// number, as in /perfil/ana, falls back to the own page, while /perfil/5 opens the member's.
TEST_F(SelfProfileScreenTest, OnlyAWholeNumberIdOpensAMembersProfile)
{
    session();
    AppRouter& router = readProvider(appRouterProvider);
    const std::pair<const char*, bool> cases[]
        = { { "/meu-perfil", true }, { "/perfil/ana", true }, { "/perfil/5", false } };
    for (const auto& [location, own] : cases) {
        router.go(QString::fromUtf8(location));
        QWidget* page = buildRoutePage(
            router.current(), [](const QString&) {}, nullptr);
        EXPECT_EQ(qobject_cast<SelfProfileScreen*>(page) != nullptr, own) << location;
        // Checked as the exact opposite of the line before, so a page of neither type fails as
        // well.
        EXPECT_EQ(qobject_cast<MemberProfileScreen*>(page) != nullptr, !own) << location;
        // The page was built without being shown or given to a window, so the test owns it and
        // deletes it before the next route.
        delete page;
    }
}

} // namespace oravela::tests

namespace oravela::tests {

// The summary is read on demand: opening the profile must not cost a request for a tab that may
// never be looked at. The first visit builds the tab and asks for the signed-in user's own id.
TEST_F(SelfProfileScreenTest, TheJourneyTabReadsTheMonthOnlyOnceOpened)
{
    SelfProfileScreen* screen = open();
    EXPECT_TRUE(service().requestsTo("GET", "/v1/time-clock/summary").empty());
    screen->tabs()->setCurrentIndex(SelfProfileScreen::journeyTab);
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<JornadaTab*>() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/time-clock/summary").empty(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/time-clock/summary").front().query.queryItemValue("user_id"), u"1");
    screen->tabs()->setCurrentIndex(SelfProfileScreen::agendaTab);
    screen->tabs()->setCurrentIndex(SelfProfileScreen::journeyTab);
    // Going away and coming back finds the tab already built. A second instance would repeat its
    // reads and lose whatever the first one held.
    EXPECT_EQ(screen->findChildren<JornadaTab*>().size(), 1);
}

} // namespace oravela::tests
