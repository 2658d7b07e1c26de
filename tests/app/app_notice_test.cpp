// Notices on the root overlay: kinds and durations (on a clock moved by hand), the stack limit, the
// action and close buttons, and where a notice goes from a dialog.

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_theme.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/app_notice_card.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"

#include "manual_notice_clock.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>

using namespace oravela;
using namespace std::chrono_literals;
using oravela::tests::ManualNoticeClock;
using oravela::tests::waitUntil;

namespace {

// A file dialog during which the page that opened it closes; it "chooses" a file that cannot be read.
class PageClosingPicker : public FilePicker
{
public:
    explicit PageClosingPicker(QString path)
        : m_path(std::move(path))
    {
    }

    // Destroys the caller's widget before giving the answer, so pickFiles goes on with a context
    // pointer that no longer points to a widget and has to report the failure some other way.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget* context, FilePickOptions) override
    {
        // Deleting a child widget also takes it out of its parent's children, so the fixture's
        // page does not delete it a second time.
        delete context;
        co_return QStringList { m_path };
    }

private:
    QString m_path;
};

// A 900×600 window holding the root overlay and an empty page, with notice times on a hand-moved
// clock and preferences in a temporary folder. Time passes for a notice only when a test advances
// m_clock, so waiting for an animation in real time cannot make a notice expire.
class NoticeTest : public ::testing::Test
{
protected:
    NoticeTest()
    {
        // Both overrides are in place before the overlay is built and before a notice is raised,
        // so no notice here is timed on the real clock and no preferences are read from the user's
        // own file.
        m_scope.overrideWithValue(appNoticeClockProvider, static_cast<AppNoticeClock&>(m_clock));
        const QString preferences = preferencesFilePath(m_folder.path());
        m_scope.overrideWith(
            preferencesProvider, [preferences](ProviderScope&) { return std::make_unique<Preferences>(preferences); });
        m_window.resize(900, 600);
        m_overlay = new AppOverlay(&m_window);
        m_overlay->resize(900, 600);
        m_page = new QWidget();
        m_overlay->setContent(m_page);
        m_window.show();
    }

    // Looked up again on each call, and null while the overlay has no host. notices() reads that
    // as an empty list; tests that use host() directly raise a notice first.
    AppNoticeHost* host() const { return m_overlay->findChild<AppNoticeHost*>(); }
    std::vector<AppNoticeHost::Notice> notices() const
    {
        return host() ? host()->notices() : std::vector<AppNoticeHost::Notice> {};
    }

    // Members are destroyed from the last to the first: the window with its overlay and cards goes
    // before the scope, and the scope before the clock it refers to and the folder its preferences
    // live in. Moving the clock below the scope would leave the scope holding a reference to a
    // destroyed object.
    ManualNoticeClock m_clock;
    QTemporaryDir m_folder;
    ProviderScope m_scope;
    // Makes m_scope the installed one for the fixture's lifetime. It is initialised after the
    // scope and so is destroyed before it.
    ProviderScope::Installed m_installed { m_scope };
    QWidget m_window;
    AppOverlay* m_overlay = nullptr;
    QWidget* m_page = nullptr;
};

} // namespace

// Checks both edges of the two periods to the millisecond. For an info notice: still visible at
// 3999 ms, leaving but still listed at 4000 ms, listed until 1 ms before removalDelay has passed,
// and gone at removalDelay.
TEST_F(NoticeTest, KindsStayTheirTimeThenLeaveAfterTheExit)
{
    struct Case
    {
        const char* name;
        std::function<void(QWidget*)> show;
        AppNoticeType type;
        // Time from being raised to the start of the exit; removalDelay comes on top of it.
        std::chrono::milliseconds stays;
    };
    const Case cases[] = {
        { "info", [](QWidget* c) { AppNotice::info(c, QStringLiteral("Info")); }, AppNoticeType::info, 4s },
        { "success", [](QWidget* c) { AppNotice::success(c, QStringLiteral("Ok")); }, AppNoticeType::success, 4s },
        { "warning", [](QWidget* c) { AppNotice::warning(c, QStringLiteral("Atenção")); }, AppNoticeType::warning, 4s },
        { "error", [](QWidget* c) { AppNotice::error(c, QStringLiteral("Erro")); }, AppNoticeType::error, 6s },
        { "explicit", [](QWidget* c) { AppNotice::success(c, QStringLiteral("Ok"), { .duration = 1500ms }); },
            AppNoticeType::success, 1500ms },
        { "show",
            [](QWidget* c) { AppNotice::show(c, QStringLiteral("Erro"), AppNoticeType::error, { .duration = 10s }); },
            AppNoticeType::error, 10s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list, because the one before ended by waiting until its
        // notice was removed. That is why a size of one is enough to know which notice is being
        // looked at.
        c.show(m_page);
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_EQ(notices().front().type, c.type);
        m_clock.advance(c.stays - 1ms);
        EXPECT_TRUE(notices().front().visible);
        m_clock.advance(1ms);
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_FALSE(notices().front().visible);
        m_clock.advance(AppNoticeHost::removalDelay - 1ms);
        EXPECT_EQ(notices().size(), 1u);
        m_clock.advance(1ms);
        EXPECT_TRUE(notices().empty());
    }
}

TEST_F(NoticeTest, FifthNoticePushesTheOldestOutAtOnce)
{
    for (int i = 1; i <= 5; ++i)
        AppNotice::info(m_page, QStringLiteral("Aviso %1").arg(i));
    // The clock has not moved since the first notice, so the fall from five to four comes from the
    // limit and not from a notice running out. The front is the oldest left and the back the
    // newest.
    const auto shown = notices();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.front().message, u"Aviso 2");
    EXPECT_EQ(shown.back().message, u"Aviso 5");
    // The timer of the notice pushed out finds nothing.
    m_clock.advance(4s);
    // The advance before this one starts the exit of the four notices left, and this one ends it.
    m_clock.advance(AppNoticeHost::removalDelay);
    EXPECT_TRUE(notices().empty());
}

TEST_F(NoticeTest, ActionClosesThenRunsAndCloseOnlyCloses)
{
    // Styled as the program is: the style sheet must not shrink the buttons' targets.
    m_scope.read(appThemeProvider);
    // Counts the runs of the action, so a second run would show as 2 and not merely as "it ran".
    int undone = 0;
    AppNotice::success(m_page, QStringLiteral("Paciente arquivado"),
        { .actionLabel = QStringLiteral("Desfazer"), .onAction = [&undone] { ++undone; } });
    AppNotice::info(m_page, QStringLiteral("Outro"));
    // The ids are taken while both notices are listed, oldest first, so the cards can still be
    // found by id after one of them has begun to leave.
    const int actionId = notices().front().id;
    const int otherId = notices().back().id;

    auto* action = host()->cardOf(actionId)->findChild<QPushButton*>(QStringLiteral("appNoticeAction"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), u"Desfazer");
    // Both buttons keep a 48 px square target.
    EXPECT_GE(action->minimumHeight(), 48);
    EXPECT_GE(action->minimumWidth(), 48);
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(notices().front().visible);
    // The pointer is still good here: the clock stands still, so the card stays in the list for
    // the whole of its exit and its button can receive a second click.
    QTest::mouseClick(action, Qt::LeftButton); // pressed again while the card leaves
    EXPECT_EQ(undone, 1) << "the action runs once";

    auto* close = host()->cardOf(otherId)->findChild<QPushButton*>(QStringLiteral("appNoticeClose"));
    EXPECT_EQ(close->size(), QSize(48, 48));
    QTest::mouseClick(close, Qt::LeftButton);
    QTest::mouseClick(close, Qt::LeftButton); // already leaving: nothing more
    // Both cards began to leave at the same clock time, so a single removalDelay clears them. The
    // second click on close must not have started another wait that would keep its card longer.
    m_clock.advance(AppNoticeHost::removalDelay);
    EXPECT_TRUE(notices().empty());
    // Closing the other notice and removing both must not run the first one's action again.
    EXPECT_EQ(undone, 1);
}

// Equal texts alone do not merge; replacement needs a shared topic. A context without an overlay,
// or no context at all, is accepted and shows nothing.
TEST_F(NoticeTest, SameTextTwiceGivesTwoCardsAndNoOverlayGivesNone)
{
    AppNotice::info(m_page, QStringLiteral("Salvo"));
    AppNotice::info(m_page, QStringLiteral("Salvo"));
    EXPECT_EQ(notices().size(), 2u);

    // A top-level widget with no parent and no overlay around it, so there is nowhere to put the
    // card.
    QWidget orphan;
    AppNotice::error(&orphan, QStringLiteral("Sem onde mostrar"));
    AppNotice::error(nullptr, QStringLiteral("Sem contexto"));
    EXPECT_EQ(orphan.findChildren<AppNoticeHost*>().size(), 0);
    // Still the two from before: neither of the homeless errors was sent to the fixture's overlay
    // instead.
    EXPECT_EQ(notices().size(), 2u);
}

TEST_F(NoticeTest, EveryWayInShowsARawTransportFailureAsItsUserText)
{
    // The raw text a timed-out request describes itself with. It is put after a prefix because
    // callers join their own words to it: the prefix must survive and only the dump be replaced.
    const QString dump = RequestFailure(RequestFailure::Kind::ReceiveTimeout, ApiRequest {}).describe();
    const QString message = QStringLiteral("Erro ao salvar: ") + dump;
    // One entry for each way of raising a notice used here, so an entry point that skipped the
    // shared clean-up of the text would fail under its own name.
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "show", [&] { AppNotice::show(m_page, message, AppNoticeType::warning); } },
        { "error", [&] { AppNotice::error(m_page, message); } },
        { "success", [&] { AppNotice::success(m_page, message); } },
        { "warning", [&] { AppNotice::warning(m_page, message); } },
        { "info", [&] { AppNotice::info(m_page, message); } },
        { "showOnOverlay", [&] { AppNotice::showOnOverlay(m_overlay, message, AppNoticeType::info); } },
        { "errorOnOverlay", [&] { AppNotice::errorOnOverlay(m_overlay, message); } },
    };
    for (const auto& [name, show] : ways) {
        SCOPED_TRACE(name);
        show();
        ASSERT_FALSE(notices().empty());
        // Only the newest notice is read. Seven are raised without moving the clock, so from the
        // fifth on the oldest is pushed out and the size stays at four.
        EXPECT_EQ(
            notices().back().message, QStringLiteral("Erro ao salvar: A API demorou para responder. Tente novamente."));
        const AppNoticeCard* card = m_overlay->findChildren<AppNoticeCard*>().last();
        // The labels are checked as well as the stored message, since the card could still draw
        // the raw text somewhere the list does not show.
        for (const QLabel* label : card->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(u"RequestFailure")) << label->text().toStdString();
    }
}

TEST_F(NoticeTest, DialogNoticeLandsOnTheRootOverlayAndOutlivesTheDialog)
{
    auto* inner = new AppOverlay(m_page); // an overlay inside a page does not take the notice
    auto* dialog = new QDialog(inner);
    dialog->show();
    AppNotice::success(dialog, QStringLiteral("Salvo pelo diálogo"));
    // Deleted straight after the notice was raised. The card must not belong to the dialog by now,
    // or it would be destroyed with it and the list would be empty.
    delete dialog;
    EXPECT_EQ(inner->findChildren<AppNoticeHost*>().size(), 0);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices().front().message, u"Salvo pelo diálogo");

    // The kit's dialogs are windows over the main window, whose overlay sits below its top widget.
    auto* overWindow = new QDialog(&m_window);
    // This dialog's parent is the window itself, so going up from it meets no overlay; it has to
    // be found by looking down from the window. The first dialog above has overlays among its
    // ancestors and tests the other direction.
    overWindow->show();
    AppNotice::error(overWindow, QStringLiteral("Erro ao salvar"));
    delete overWindow;
    ASSERT_EQ(notices().size(), 2u);
    EXPECT_EQ(notices().back().message, u"Erro ao salvar");
}

TEST_F(NoticeTest, AFileThatCannotBeReadIsToldOnTheMainWindowEvenWhenItsPageHasClosed)
{
    // Nothing writes this file into the temporary folder, so the path is well formed but reading
    // it fails.
    SafeFilePicker picker(std::make_unique<PageClosingPicker>(m_folder.filePath(QStringLiteral("sumiu.pdf"))));
    // A page of its own inside m_page, because the picker deletes it. Passing m_page would destroy
    // the overlay's content and leave the fixture with a dangling pointer.
    auto* page = new QWidget(m_page);
    const std::optional<QList<ChosenFile>> files = tests::waitForTask(picker.pickFiles(page, {}));
    // An empty optional, not an empty list: the caller takes the same path as for a cancelled
    // dialog, while the notice tells the user what happened.
    EXPECT_FALSE(files) << "answered as if cancelled";
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices().front().message, SafeFilePicker::unreadableMessage);
    EXPECT_EQ(notices().front().type, AppNoticeType::error);
}

TEST_F(NoticeTest, CardsSitAtTheTopCentreAndEnterAnimated)
{
    AppNotice::info(m_page, QStringLiteral("Primeiro"));
    AppNoticeCard* card = host()->cardOf(notices().front().id);
    // Read before the event loop runs again, so the animation has not had a step yet.
    EXPECT_EQ(card->progress(), 0.0); // enters from the next frame on
    // The entrance runs in real time while waitUntil waits; m_clock is not advanced, so the notice
    // cannot run out meanwhile.
    ASSERT_TRUE(waitUntil([card] { return card->progress() == 1.0; }));
    // Measures the visible frame inside the card, moved into the overlay's coordinates. The card
    // widget itself is larger by the margin its shadow needs, and its top would not be 16.
    const QRect frame = card->findChild<QFrame*>(QStringLiteral("appNoticeCard"))
                            ->geometry()
                            .translated(card->mapTo(m_overlay, QPoint()));
    EXPECT_EQ(frame.top(), 16);
    EXPECT_EQ(frame.width(), 460);
    // One pixel of tolerance for whole-number centres: a 460 px frame in a 900 px overlay spans
    // 220 to 679, whose centre comes out as 449 and not 450.
    EXPECT_NEAR(frame.center().x(), m_overlay->width() / 2, 1);
}

// A control the page shows under a notice already up (a page that loads after the notice) moves the notice
// off it.
TEST_F(NoticeTest, ANoticeMovesOffAControlThePageShowsUnderIt)
{
    // Styled, the card has its real height.
    readProvider(appThemeProvider);
    AppNotice::info(m_page, QStringLiteral("Recuperei o que você tinha escrito aqui"));
    AppNoticeCard* card = host()->cardOf(notices().front().id);
    ASSERT_TRUE(waitUntil([card] { return card->progress() == 1.0; }));
    // The card without its shadow margin, worked out anew on each call because the card moves
    // during the test. Only this part counts as covering a control; the shadow may lie over one.
    const auto cardRect = [card, this] {
        const int shadow = AppNoticeCard::shadowMargin;
        return QRect(card->mapTo(m_overlay, QPoint()), card->size()).adjusted(shadow, shadow, -shadow, -shadow);
    };
    ASSERT_EQ(cardRect().top(), 16);
    ASSERT_GT(cardRect().height(), 20);
    auto* button = new QPushButton(QStringLiteral("Agendar"), m_page);
    // Placed to overlap for certain: the button covers rows 20 to 55, while the card starts at 16
    // and is more than 20 px high, so it reaches at least row 36.
    button->setGeometry(QRect(cardRect().left() + 40, 20, 160, 36));
    button->show();
    const auto buttonRect = [button, this] { return QRect(button->mapTo(m_overlay, QPoint()), button->size()); };
    EXPECT_TRUE(waitUntil([&] { return !cardRect().intersects(buttonRect()); }));
    // No overlap could also mean the card went sideways or up; this asks that it went below the
    // button, past row 55.
    EXPECT_GT(cardRect().top(), buttonRect().bottom());
}

TEST_F(NoticeTest, EachKindLooksRight)
{
    m_scope.read(appThemeProvider);
    m_page->setAutoFillBackground(true);
    AppNotice::info(m_page, QStringLiteral("Sua agenda foi sincronizada."));
    AppNotice::success(m_page, QStringLiteral("Paciente salvo com sucesso."),
        { .actionLabel = QStringLiteral("Desfazer"), .onAction = [] {} });
    AppNotice::warning(m_page, QStringLiteral("O horário escolhido está fora do expediente da clínica."));
    AppNotice::error(m_page,
        QStringLiteral("Erro ao salvar paciente: Sem conexão com o servidor. Verifique sua "
                       "internet e tente novamente em alguns instantes."));
    ASSERT_TRUE(waitUntil([this] {
        for (const auto& notice : notices()) {
            // The picture is taken only once all the cards have finished entering, or it would
            // catch some of them half faded. Four notices are exactly the limit, so none is pushed
            // out before the picture.
            if (host()->cardOf(notice.id)->progress() < 1.0)
                return false;
        }
        return true;
    }));
    oravela::tests::grabToPng(&m_window, QStringLiteral("notices_each_kind"));
}

// The kit's dialogs are windows of their own over the main one: a notice raised from an open dialog shows at
// its top, over its contents, and goes back to the main window, still showing, when the dialog closes.
TEST_F(NoticeTest, ANoticeFromAnOpenDialogShowsAboveThatDialog)
{
    m_scope.read(appThemeProvider);
    auto* dialog = new QDialog(&m_window);
    dialog->resize(520, 360);
    auto* form = new QVBoxLayout(dialog);
    for (int row = 0; row < 6; ++row)
        form->addWidget(new QLineEdit(QStringLiteral("Campo %1").arg(row + 1)));
    dialog->show();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isVisible(); }));
    AppNotice::error(dialog, QStringLiteral("Erro ao salvar paciente: Verifique os dados informados."));
    AppNoticeCard* card = host()->cardOf(notices().back().id);
    ASSERT_TRUE(card);
    ASSERT_TRUE(waitUntil([card] { return card->progress() == 1.0; }));
    // The card is still listed by the root overlay's host, yet its widget now lives in the
    // dialog's window. A card left in the main window would be hidden behind the dialog.
    EXPECT_EQ(card->window(), dialog) << "drawn inside the dialog, not beneath it";
    EXPECT_TRUE(card->isVisible());
    // The card's rectangle in the dialog's coordinates. mapTo needs the dialog to be an ancestor
    // of the card, which the check on window() has just shown.
    const QRect inDialog(card->mapTo(dialog, QPoint()), card->size());
    EXPECT_TRUE(dialog->rect().contains(inDialog));
    // Above every field the card covers: the topmost widget at its centre belongs to the card.
    QWidget* atCentre = dialog->childAt(inDialog.center());
    EXPECT_TRUE(atCentre && (atCentre == card || card->isAncestorOf(atCentre)));
    oravela::tests::grabToPng(dialog, QStringLiteral("notice_over_dialog"));

    // Hidden first and deleted later, so the card's return is seen while the dialog still exists.
    // If the card were still the dialog's child, the delete below would take it along.
    dialog->hide();
    EXPECT_EQ(card->window(), &m_window) << "back on the main window when the dialog closes";
    EXPECT_TRUE(card->isVisible());
    delete dialog;
    // A notice raised from the page after the dialog is gone must go to the main window, with
    // nothing left pointing at the deleted dialog.
    AppNotice::info(m_page, QStringLiteral("Depois"));
    EXPECT_EQ(host()->cardOf(notices().back().id)->window(), &m_window);
}

// A newer notice of the same action takes the older one's place at once; other notices stay; a topic can
// be put away when the action was done after all.
TEST_F(NoticeTest, ANewerNoticeOfTheSameActionReplacesTheOlder)
{
    const AppNoticeOptions save {
        .actionLabel = QStringLiteral("Tentar de novo"), .onAction = [] {}, .topic = QStringLiteral("save-1")
    };
    AppNotice::warning(m_page, QStringLiteral("Não foi possível confirmar…"), save);
    AppNotice::info(m_page, QStringLiteral("Outra coisa"));
    // Shares only the topic with the first notice; its kind, text and lack of an action all
    // differ, so the topic alone decides what is replaced.
    AppNotice::success(m_page, QStringLiteral("Paciente cadastrado"), { .topic = QStringLiteral("save-1") });
    // Two at once, without moving the clock: the older notice is dropped without its exit. The
    // replacement joins at the back, behind the unrelated notice, instead of taking the old
    // position.
    ASSERT_EQ(notices().size(), 2u);
    EXPECT_EQ(notices().front().message, u"Outra coisa");
    EXPECT_EQ(notices().back().message, u"Paciente cadastrado");

    // Unlike a replacement, a withdrawn notice is given its removalDelay here before the list is
    // checked.
    AppNotice::withdraw(m_page, QStringLiteral("save-1"));
    m_clock.advance(AppNoticeHost::removalDelay);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices().front().message, u"Outra coisa");
}

// A notice that tells of a lost answer is a result not yet known: whichever way it is raised, a warning,
// never red nor told as done.
TEST_F(NoticeTest, ALostAnswerIsNeverShownAsAnError)
{
    AppNotice::error(m_page, ErrorTexts::unconfirmedSave);
    AppNotice::info(m_page, ErrorTexts::unconfirmedSave);
    AppNotice::success(m_page, ErrorTexts::unconfirmedSave);
    // The counterpart: an ordinary failure raised the same way keeps its red, so the change to a
    // warning depends on the text and not on the entry point.
    AppNotice::error(m_page, QStringLiteral("Erro ao salvar: Sem conexão com o servidor."));
    // Four is the limit, so the first notice is still at index 0 and the loop below looks at the
    // three lost answers.
    ASSERT_EQ(notices().size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(notices().at(i).type, AppNoticeType::warning) << i;
    EXPECT_EQ(notices().back().type, AppNoticeType::error);
}
