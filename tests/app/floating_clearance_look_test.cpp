// What floats over the program keeps off its controls, on a 1366×768 screen and in a 1024×700 window: the
// support chip in the dialogs whose buttons it hid (the appointment detail, the income wizard, the clinic
// choice, a date picker), the team chat's button over a conversation's send button, and the update card over
// the login's "Entrar". The pictures are looked at by hand; the assertions are what a picture cannot be
// trusted to show.

#include "app/router_view.h"
#include "core/async/while_alive.h"
#include "core/routing/app_router.h"
#include "core/time/app_clock.h"
#include "core/update/update_settings.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "core/widgets/select/app_select_field.h"
#include "features/appointment_detail/appointment_detail_dialog.h"
#include "features/atendimento/screens/atendimento_conversas_screen.h"
#include "features/atendimento/widgets/inbox_list_column.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/auth/login_screen.h"
#include "features/revenue/revenue_creation_flow.h"
#include "features/revenue/widgets/standalone_revenue_wizard_dialog.h"
#include "features/support_tickets/support_ticket_overlay.h"
#include "features/team_chat/team_chat_dock.h"
#include "features/team_chat/widgets/team_chat_button.h"
#include "features/update/update_banner.h"
#include "features/update/update_controller_provider.h"
#include "features/update/update_scope.h"

#include "keyboard_focus.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

struct ShownSize
{
    const char* name;
    int width;
    int height;
};

constexpr ShownSize shownSizes[] = { { "1366", 1366, 768 }, { "1024", 1024, 700 } };

// `widget`'s rectangle in `window`'s coordinates.
QRect inWindow(const QWidget* widget, const QWidget* window)
{
    // mapTo needs `window` to be an ancestor of `widget`, or the widget itself. Callers therefore
    // make sure that both are in the same window before they compare rectangles.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The buttons of `dialog` that the floating `thing` lies over (none expected).
QStringList coveredButtons(QWidget* dialog, const QWidget* thing)
{
    QStringList covered;
    const QRect over = inWindow(thing, dialog);
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // The chip is a button inside the dialog too, so it and anything within it are left out,
        // or it would be reported as covering itself. Hidden buttons keep an old rectangle that
        // nobody can click.
        if (!button->isVisible() || button == thing || thing->isAncestorOf(button))
            continue;
        // Icon-only buttons are named by their tooltip. A covered button with neither text nor
        // tooltip still adds an empty entry, so the list is not empty and the check fails as it
        // should.
        if (inWindow(button, dialog).intersects(over))
            covered.append(button->text().isEmpty() ? button->toolTip() : button->text());
    }
    return covered;
}

class FloatingClearanceLookTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
    }

    void TearDown() override
    {
        // Open dialogs go first, while the window and the scope they use are still there; only
        // then does the base class take its part down.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The support layer as the program mounts it, over a plain page.
    void mountSupportOverlay()
    {
        auto* page = show(new QWidget);
        (new QVBoxLayout(page))->addStretch();
        m_overlay = new SupportTicketOverlay(&window());
        m_overlay->show();
    }

    // Owned by the window, its parent, and null until mountSupportOverlay has run.
    SupportTicketOverlay* m_overlay = nullptr;
};

} // namespace

TEST_F(FloatingClearanceLookTest, TheSupportChipCoversNoButtonOfTheDialogsItHid)
{
    mountSupportOverlay();
    struct Case
    {
        const char* name;
        // Opens the dialog, brings it to the state worth checking and answers it, or null when it
        // never appeared, which the loop below turns into a failure.
        std::function<QDialog*(QWidget* window)> open;
    };
    const Case cases[] = {
        { "appointment_detail",
            [](QWidget* window) -> QDialog* {
                // The answer is not awaited: it comes only when the dialog closes, and the dialog
                // has to stay open for the checks. The handler is empty because the choice does
                // not matter here.
                whileAlive(window, AppointmentDetailDialog::showById(window, QStringLiteral("60")),
                    [](const std::optional<AppointmentDetailChoice>&) {});
                AppointmentDetailDialog* dialog = nullptr;
                // A compact window shows "Editar" as an icon with its name in the tooltip.
                waitUntil([&] {
                    // The assignment inside the condition is meant: the dialog is looked up at
                    // every poll, and the wait ends only when its "Editar" button is there and not
                    // as soon as the window appears.
                    return (dialog = visibleDialog<AppointmentDetailDialog>())
                        && (button(dialog, "Editar") || buttonWithTip(dialog, "Editar"));
                });
                return dialog;
            } },
        { "income_wizard",
            [](QWidget* window) -> QDialog* {
                whileAlive(window,
                    runRevenueWizard(window, revenueKindStandalone, QStringLiteral("3"), QStringLiteral("Ana")),
                    [](RevenueOutcome) {});
                StandaloneRevenueWizardDialog* wizard = nullptr;
                waitUntil(
                    [&] { return (wizard = visibleDialog<StandaloneRevenueWizardDialog>()) && !wizard->isLoading(); });
                // The wait can end without a wizard, and the steps below use the pointer at once.
                if (!wizard)
                    return nullptr;
                // The service and the name are filled in so that the wizard moves on. The check is
                // made on the following step, where the back button is shown as well and the row
                // of buttons is at its fullest.
                chooseOption(wizard->serviceField(), QStringLiteral("Consulta de avaliação"));
                type(wizard->nameField(), QStringLiteral("Avaliação inicial"));
                QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
                waitUntil([&] { return wizard->backButton()->isVisible(); });
                return wizard;
            } },
        { "clinic_choice",
            [](QWidget* window) -> QDialog* {
                const JsonList clinics { { { "id", 1 }, { "name", "Clínica Demonstração" } },
                    { { "id", 2 }, { "name", "Clínica Jardins" } }, { { "id", 3 }, { "name", "Clínica Moema" } } };
                auto* dialog = new ChooseClinicDialog(window, clinics, QStringLiteral("1"));
                whileAlive(window, runAppDialog(dialog, QStringLiteral("look_clinic_choice")),
                    [](const std::optional<QVariant>&) {});
                waitUntil([dialog] { return dialog->isVisible(); });
                return dialog;
            } },
        { "date_picker",
            [](QWidget* window) -> QDialog* {
                const QDate today(2026, 12, 16);
                whileAlive(window, showAppDatePicker(window, today, today, today.addYears(2)),
                    [](const std::optional<QDate>&) {});
                QDialog* dialog = nullptr;
                // Any visible QDialog matches this lookup, so it relies on the case before having
                // closed its own; the "Cancelar" button shows that the contents are built.
                waitUntil([&] { return (dialog = visibleDialog<QDialog>()) && button(dialog, "Cancelar"); });
                return dialog;
            } },
    };
    for (const ShownSize& size : shownSizes) {
        // Resized before the dialog opens, so the dialog lays itself out for this window size from
        // the start.
        resizeWindow(size.width, size.height);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + size.name);
            QDialog* dialog = c.open(&window());
            ASSERT_TRUE(dialog);
            QPushButton* chip = nullptr;
            // The chip is asked for again at each poll and must already be in this dialog's
            // window: a chip left over another window would make the mapping in coveredButtons
            // invalid.
            ASSERT_TRUE(waitUntil(
                [&] { return (chip = m_overlay->overDialogChip()) && chip->isVisible() && chip->window() == dialog; }));
            settleLayouts();
            // Waits instead of checking once, since the chip may still have to step aside after
            // the layout has settled. On failure the names of the covered buttons are printed.
            ASSERT_TRUE(waitUntil([&] { return coveredButtons(dialog, chip).isEmpty(); }))
                << coveredButtons(dialog, chip).join(u", ").toStdString();
            // Keeping clear of the buttons must not push the chip out of the dialog.
            EXPECT_TRUE(dialog->rect().contains(chip->geometry()));
            grabToPng(dialog, QStringLiteral("floating_chip_%1_%2").arg(c.name, size.name));
            // Left without the question a guarded dialog (the wizard) would ask.
            if (auto* guarded = qobject_cast<AppDialog*>(dialog))
                guarded->forceReject();
            // Leaves no dialog open for the next case, whose lookup goes by type and could
            // otherwise find this one.
            closeDialogsAndWait(&window());
        }
    }
}

TEST_F(FloatingClearanceLookTest, TheTeamChatButtonLeavesAConversationsSendButtonFree)
{
    // Queued before the route is opened, so that a clinic choice asked for on the way is answered
    // as dismissed and does not wait for a user.
    answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
    resizeWindow(1366, 768);
    auto* view = show(new RouterView);
    scope().read(appRouterProvider).go(QStringLiteral("/atendimento/conversas"));
    AtendimentoConversasScreen* screen = nullptr;
    // Three things must hold before a conversation can be clicked: the router has put up its page,
    // the fade between pages is gone so that it cannot cover the list, and the list has rows.
    // Without the last, first() below would be called on an empty list.
    ASSERT_TRUE(waitUntil([&] {
        return view->page() && !window().findChild<FadeThroughOverlay*>()
            && (screen = view->page()->findChild<AtendimentoConversasScreen*>())
            && !listedTitles(screen->listColumn()->list()).isEmpty();
    }));
    // The first page's duties offer what is new: on a narrow window the chat steps aside for a dialog.
    closeDialogsAndWait(&window());
    // Opening a conversation brings up the composer, whose send button is the one that must stay
    // free.
    ASSERT_TRUE(clickListed(screen->listColumn()->list(), listedTitles(screen->listColumn()->list()).first()));
    for (const ShownSize& size : shownSizes) {
        SCOPED_TRACE(size.name);
        resizeWindow(size.width, size.height);
        QAbstractButton* send = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Looked up again for each size, so a button rebuilt by the resize is found and an old
            // pointer is not used.
            send = screen->findChild<QAbstractButton*>(QStringLiteral("composerSend"));
            return send && send->isVisible();
        }));
        auto* dock = window().findChild<TeamChatDock*>();
        ASSERT_TRUE(dock);
        settleLayouts();
        // Both rectangles are in the window's coordinates, since the chat button and the send
        // button sit in different parents and their own geometries could not be compared.
        ASSERT_TRUE(waitUntil([&] {
            return dock->button()->isVisible()
                && !inWindow(dock->button(), &window()).intersects(inWindow(send, &window()));
        }));
        // A click where the send button shows reaches it.
        const QPoint onSend = send->mapTo(&window(), send->rect().center());
        // childAt answers the topmost visible child at that point, so this also catches something
        // other than the chat button lying over the send button.
        EXPECT_EQ(window().childAt(onSend), send);
        grabToPng(&window(), QStringLiteral("floating_team_chat_conversas_%1").arg(size.name));
    }
}

TEST_F(FloatingClearanceLookTest, TheUpdateCardLeavesTheLoginsEntrarFree)
{
    ManualClock clock;
    // Overridden before UpdateScope is created below, so its waiting runs on the hand-moved clock
    // and the test need not wait in real time.
    scope().overrideWithValue<AppClock>(appClockProvider, clock);
    QTemporaryDir folder;
    // The releases come from the local test service, and the update program and the downloads are
    // placed in a temporary folder, so the test neither reaches a real server nor touches an
    // installed program.
    const UpdateSettings settings { .releaseBase
        = QStringLiteral("http://127.0.0.1:%1/releases/win").arg(service().port()),
        .installedVersion = QStringLiteral("1.0.53"),
        .updateProgram = folder.filePath(QStringLiteral("update-stand-in.sh")),
        .downloadFolder = folder.filePath(QStringLiteral("packages")) };
    scope().overrideWith(
        updateSettingsProvider, [settings](ProviderScope&) { return std::make_unique<UpdateSettings>(settings); });
    auto* host = show(new QWidget);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* login = new LoginScreen(host);
    column->addWidget(login);
    // Given to the host as a child but not added to the column, so it takes no space from the
    // login and the banner can float over it.
    new UpdateScope(host);
    // The clock is moved only after both timers are set. A timer set after the advance would count
    // from the later time and would not have fired, and the banner would never come.
    ASSERT_TRUE(waitUntil([&clock] { return clock.pendingTimers() == 2; }));
    clock.advance(5s);
    UpdateBanner* banner = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        banner = host->findChild<UpdateBanner*>(QStringLiteral("updateBanner"));
        return banner && banner->isVisible();
    }));
    for (const ShownSize& size : shownSizes) {
        SCOPED_TRACE(size.name);
        resizeWindow(size.width, size.height);
        settleLayouts();
        QAbstractButton* entrar = button(login, QStringLiteral("Entrar"));
        ASSERT_TRUE(entrar);
        // Asks more than the button named above: no visible button or text field of the login may
        // lie under the banner. It is repeated until it holds, because the banner moves after a
        // resize.
        ASSERT_TRUE(waitUntil([&] {
            for (QAbstractButton* control : login->findChildren<QAbstractButton*>()) {
                if (control->isVisible() && inWindow(control, host).intersects(banner->geometry()))
                    return false;
            }
            for (QLineEdit* field : login->findChildren<QLineEdit*>()) {
                if (field->isVisible() && inWindow(field, host).intersects(banner->geometry()))
                    return false;
            }
            return true;
        }));
        // A banner that left the form free by sliding out of view would pass the wait above, so it
        // must also lie wholly inside the host.
        EXPECT_TRUE(host->rect().contains(banner->geometry()));
        grabToPng(&window(), QStringLiteral("floating_update_login_%1").arg(size.name));
    }
}
