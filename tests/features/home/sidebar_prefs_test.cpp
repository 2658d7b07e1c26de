// The user's menu and quick slots: what the customiser and the top bar send, what comes back from the
// development service, and that nothing is saved over preferences that could not be read.

#include "app/router_view.h"
#include "core/api/sidebar/sidebar_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/nav_catalogue.h"
#include "core/navigation/quick_slots_notifier.h"
#include "core/navigation/sidebar_collapsed_notifier.h"
#include "core/navigation/sidebar_prefs_notifier.h"
#include "core/routing/app_router.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/home/home_shell.h"
#include "features/home/menu_customizer_dialog.h"
#include "features/home/menu_customizer_list.h"
#include "features/home/models/menu_customizer_order.h"
#include "features/home/navigation_panel.h"
#include "features/home/navigation_rail.h"
#include "features/home/quick_slot_button.h"
#include "features/home/quick_slot_buttons.h"
#include "features/home/shell_top_bar.h"

#include "keyboard_focus.h"
#include "lost_save_retry.h"
#include "manual_clock.h"
#include "painted_pixels.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <exception>

using namespace oravela;
using namespace oravela::tests;

namespace {

class SidebarPrefsTest : public ScreenTest
{
protected:
    QList<RecordedRequest> requestsTo(const QByteArray& method, const QString& path)
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }

    HomeShell* showShell(const QString& location)
    {
        session();
        answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt); // the login's clinic question
        scope().read(appRouterProvider).go(location);
        HomeShell* shell = show(new HomeShell);
        resizeWindow(1400, 900);
        return shell;
    }
};

QStringList sidebarPrefsKeys(const QList<AppNavItem>& items)
{
    QStringList keys;
    for (const AppNavItem& item : items)
        keys.append(sidebarKeyOf(item));
    return keys;
}

void sidebarPrefsTick(QListWidget* list, const QString& label, Qt::CheckState state)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == label)
            list->item(row)->setCheckState(state);
    }
}

} // namespace

TEST(SidebarPrefsRules, SanitizeKeepsManagedKeysOnceAndMovesStayInTheirSection)
{
    const QJsonArray answer { "agenda", "agenda", "copiloto", 7, "pacientes" };
    EXPECT_EQ(SidebarPrefsNotifier::sanitize(answer), QStringList({ "agenda", "pacientes" }));
    EXPECT_EQ(SidebarPrefsNotifier::sanitize(QJsonValue()), QStringList());

    const QList<AppNavItem> ordered = menuCustomizerOpeningOrder(buildPrimaryNav(), {});
    const int stock = int(sidebarPrefsKeys(ordered).indexOf("estoque"));
    const int financial = int(sidebarPrefsKeys(ordered).indexOf("financeiro"));
    ASSERT_GE(stock, 0);
    const QList<AppNavItem> moved = moveMenuCustomizerEntry(ordered, stock, financial);
    const QStringList movedKeys = sidebarPrefsKeys(moved);
    EXPECT_EQ(moved.at(int(movedKeys.indexOf("estoque"))).section, "gestao");
    EXPECT_EQ(sortSidebarItemsByGroup(moved), moved);

    EXPECT_EQ(QuickSlotsNotifier::normalize({ QString("/agenda") }),
        QuickSlotList({ QString("/agenda"), std::nullopt, std::nullopt }));
    EXPECT_EQ(QuickSlotsNotifier::normalize({ QString("/a"), QString("/b"), QString("/c"), QString("/d") }).size(), 3);
}

TEST_F(SidebarPrefsTest, CustomizerOrderAndHiddenEntriesRoundTripThroughTheService)
{
    HomeShell* shell = showShell("/dashboard");
    SidebarPrefsNotifier& prefs = scope().read(sidebarPrefsProvider);
    ASSERT_TRUE(waitUntil([&] { return prefs.canSave(); }));

    ASSERT_TRUE(click(shell, "Ajustar"));
    MenuCustomizerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
    QListWidget* list = dialog->findChild<QListWidget*>(QStringLiteral("menuCustomizerList"));
    QStringList headers;
    for (int row = 0; row < list->count(); ++row) {
        if (!(list->item(row)->flags() & Qt::ItemIsUserCheckable))
            headers.append(list->item(row)->text());
    }
    EXPECT_EQ(headers.first(), u"Principal") << "the section titles as written";
    EXPECT_TRUE(headers.contains(u"Gestão"));
    sidebarPrefsTick(list, "Agenda", Qt::Unchecked);
    dialog->moveEntry(1, 0); // the second entry of the first section to the top
    grabToPng(dialog, "menu_customizer");
    ASSERT_TRUE(click(dialog, "Salvar"));

    ASSERT_TRUE(waitUntil([&] { return !requestsTo("PUT", "/v1/sidebar-preferences").isEmpty(); }));
    const QJsonObject sent = requestsTo("PUT", "/v1/sidebar-preferences").constLast().json().toObject();
    EXPECT_EQ(sent.value("hidden").toArray(), QJsonArray({ "agenda" }));
    const QStringList order = SidebarPrefsNotifier::sanitize(sent.value("items"));
    ASSERT_TRUE(waitUntil([&] { return prefs.state().items == order; }));
    EXPECT_FALSE(sidebarPrefsKeys(shell->sidebarItems()).contains("agenda"));
    EXPECT_EQ(sidebarPrefsKeys(shell->sidebarItems()).first(), order.first());

    // Another reader of the same user gets what was stored.
    SidebarPrefsNotifier reread(scope().read(sidebarApiProvider));
    reread.setUser(session().user());
    ASSERT_TRUE(waitUntil([&] { return reread.canSave(); }));
    EXPECT_EQ(reread.state().items, order);
    EXPECT_EQ(reread.state().hidden, QStringList({ "agenda" }));
}

// The customiser closes only once its choice is stored: a refused save keeps it open with the choice and says so,
// the menu showing what it showed before; "Restaurar padrão" stores two empty lists.
TEST_F(SidebarPrefsTest, TheCustomizerClosesOnlyOnceItsChoiceIsStored)
{
    HomeShell* shell = showShell("/dashboard");
    SidebarPrefsNotifier& prefs = scope().read(sidebarPrefsProvider);
    ASSERT_TRUE(waitUntil([&] { return prefs.canSave(); }));
    const QStringList before = sidebarPrefsKeys(shell->sidebarItems());
    int puts = 0;
    service().replace("PUT", "/v1/sidebar-preferences", [&puts](const RecordedRequest& request) {
        ++puts;
        return puts == 1 ? FakeAnswer::json(QJsonObject {}, 500) : FakeAnswer::json(request.json().toObject());
    });
    ASSERT_TRUE(click(shell, "Ajustar"));
    MenuCustomizerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
    QListWidget* list = dialog->findChild<QListWidget*>(QStringLiteral("menuCustomizerList"));
    sidebarPrefsTick(list, "Agenda", Qt::Unchecked);
    ASSERT_TRUE(click(dialog, "Salvar"));
    EXPECT_FALSE(button(dialog, "Salvar")->isEnabled()) << "locked while the service answers";
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Salvar")->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(noticesOn(*dialog).contains(u"Não foi possível salvar o menu. Tente novamente."));
    EXPECT_EQ(sidebarPrefsKeys(shell->sidebarItems()), before);
    bool agendaUnticked = false;
    for (int row = 0; row < list->count(); ++row)
        agendaUnticked
            = agendaUnticked || (list->item(row)->text() == "Agenda" && list->item(row)->checkState() == Qt::Unchecked);
    EXPECT_TRUE(agendaUnticked) << "the choice is kept to try again";

    // Closed, the dialog is deleted: it is watched through a guard.
    QPointer<MenuCustomizerDialog> shown(dialog);
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
    EXPECT_EQ(puts, 2);
    EXPECT_FALSE(sidebarPrefsKeys(shell->sidebarItems()).contains("agenda"));

    ASSERT_TRUE(click(shell, "Ajustar"));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
    shown = dialog;
    ASSERT_TRUE(click(dialog, "Restaurar padrão"));
    ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
    const QJsonObject sent = requestsTo("PUT", "/v1/sidebar-preferences").constLast().json().toObject();
    EXPECT_EQ(sent.value("items").toArray(), QJsonArray());
    EXPECT_EQ(sent.value("hidden").toArray(), QJsonArray());
    EXPECT_TRUE(sidebarPrefsKeys(shell->sidebarItems()).contains("agenda"));
}

// A save whose answer was lost may be stored: the customiser says so, stays open and tries again under the same
// key, and the menu shows what the service holds rather than the lists from before.
TEST_F(SidebarPrefsTest, ALostMenuSaveIsToldAsUnconfirmedAndTheMenuIsReadAgain)
{
    HomeShell* shell = showShell("/dashboard");
    SidebarPrefsNotifier& prefs = scope().read(sidebarPrefsProvider);
    ASSERT_TRUE(waitUntil([&] { return prefs.canSave(); }));
    ASSERT_TRUE(sidebarPrefsKeys(shell->sidebarItems()).contains("agenda"));
    ASSERT_TRUE(click(shell, "Ajustar"));
    MenuCustomizerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
    sidebarPrefsTick(dialog->findChild<QListWidget*>(QStringLiteral("menuCustomizerList")), "Agenda", Qt::Unchecked);
    const qsizetype reads = requestsTo("GET", "/v1/sidebar-preferences").size();
    service().injectFault("PUT", "/v1/sidebar-preferences", { FakeFault::Kind::dropAfterWork }, 2);

    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, "Salvar", "PUT", "/v1/sidebar-preferences"));
    EXPECT_FALSE(noticesOn(*dialog).contains(u"Não foi possível salvar o menu. Tente novamente."));
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GET", "/v1/sidebar-preferences").size() > reads; }));
    ASSERT_TRUE(waitUntil([&] { return !sidebarPrefsKeys(shell->sidebarItems()).contains("agenda"); }))
        << "the stored lists, not the ones from before the save";
    EXPECT_TRUE(dialog->isVisible());
    grabToPng(dialog, "menu_customizer_unconfirmed");
    const QPointer<MenuCustomizerDialog> shown(dialog);
    ASSERT_TRUE(clickOnceEnabled(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
    EXPECT_FALSE(sidebarPrefsKeys(shell->sidebarItems()).contains("agenda"));
}

// The read that follows a lost answer is slow; meanwhile the user hides one more entry and that save is taken.
// The read, answering last with what was stored before the newer save, never brings the entry back.
TEST_F(SidebarPrefsTest, AReadAfterALostSaveNeverUndoesTheNewerChoice)
{
    HomeShell* shell = showShell("/dashboard");
    SidebarPrefsNotifier& prefs = scope().read(sidebarPrefsProvider);
    ASSERT_TRUE(waitUntil([&] { return prefs.canSave(); }));
    const QString path = QStringLiteral("/v1/sidebar-preferences");
    service().replace("GET", path,
        FakeAnswer::json(QJsonObject { { "items", QJsonArray {} }, { "hidden", QJsonArray { "agenda" } } })
            .after(std::chrono::milliseconds(4000)));
    service().injectFault("PUT", path, { FakeFault::Kind::dropAfterWork }, 1);
    const int answeredReads = service().answersTo("GET", path);
    ASSERT_TRUE(click(shell, "Ajustar"));
    MenuCustomizerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
    QListWidget* list = dialog->findChild<QListWidget*>(QStringLiteral("menuCustomizerList"));
    sidebarPrefsTick(list, "Agenda", Qt::Unchecked);
    const qsizetype reads = requestsTo("GET", path).size();
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GET", path).size() > reads; })) << "read again after the loss";
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Salvar")->isEnabled(); }));

    sidebarPrefsTick(list, "Pacientes", Qt::Unchecked);
    const QPointer<MenuCustomizerDialog> shown(dialog);
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
    const QStringList stored = sidebarPrefsKeys(shell->sidebarItems());
    EXPECT_FALSE(stored.contains("pacientes"));
    EXPECT_FALSE(stored.contains("agenda"));
    ASSERT_TRUE(waitUntil([&] { return service().answersTo("GET", path) > answeredReads; })) << "the held read came";
    EXPECT_FALSE(waitUntil(
        [&] { return sidebarPrefsKeys(shell->sidebarItems()).contains("pacientes"); }, std::chrono::milliseconds(1500)))
        << "the older read set aside";
    QStringList hidden = prefs.state().hidden;
    hidden.sort();
    EXPECT_EQ(hidden, QStringList({ "agenda", "pacientes" }));
}

// The menu drawn again after a save keeps its place in Tab, after the top bar's keys and before the page's, as the
// panel and as the rail.
TEST_F(SidebarPrefsTest, TheMenuDrawnAgainKeepsItsPlaceInTheTabOrder)
{
    session();
    answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
    scope().read(appRouterProvider).go("/agenda");
    RouterView* view = show(new RouterView);
    resizeWindow(1400, 900);
    ASSERT_TRUE(waitUntil([&] { return view->shell() && view->shell()->page(); }));
    HomeShell* shell = view->shell();
    SidebarPrefsNotifier& prefs = scope().read(sidebarPrefsProvider);
    ASSERT_TRUE(waitUntil([&] { return prefs.canSave(); }));
    for (const bool collapsed : { false, true }) {
        SCOPED_TRACE(collapsed ? "rail" : "panel");
        scope().read(sidebarCollapsedProvider).setCollapsed(collapsed);
        settleLayouts();
        const QString label = collapsed ? QStringLiteral("Tarefas") : QStringLiteral("Estoque");
        // On the rail, "Ajustar" is in the panel floating from it.
        shell->setHoverExpanded(collapsed);
        ASSERT_TRUE(click(shell, "Ajustar"));
        MenuCustomizerDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
        sidebarPrefsTick(dialog->findChild<QListWidget*>(QStringLiteral("menuCustomizerList")), label, Qt::Unchecked);
        const QPointer<MenuCustomizerDialog> shown(dialog);
        ASSERT_TRUE(click(dialog, "Salvar"));
        ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
        shell->setHoverExpanded(false);
        ASSERT_TRUE(waitUntil([&] {
            const QList<AppNavItem> items = shell->sidebarItems();
            return std::none_of(
                items.cbegin(), items.cend(), [&](const AppNavItem& item) { return item.label == label; });
        }));
        settleLayouts();

        const QWidget* sidebar = collapsed ? static_cast<QWidget*>(shell->findChild<NavigationRail*>())
                                           : shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
        const QWidget* topBar = shell->findChild<ShellTopBar*>();
        const QWidget* page = shell->page();
        ASSERT_TRUE(sidebar && sidebar->isVisible() && page);
        // From the top bar's last key Tab goes into the menu, and from the menu's last key on to the page.
        // Active again once the dialog is gone, so that it takes the keyboard.
        shell->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell->window()));
        QWidget* pill = buttonWithTip(topBar->window(), QStringLiteral("Meu perfil"));
        ASSERT_TRUE(pill);
        pill->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pill, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        ASSERT_TRUE(next);
        EXPECT_TRUE(sidebar->isAncestorOf(next)) << describe(next).toStdString();
        QWidget* last = nullptr;
        for (QWidget* stop = next; stop && sidebar->isAncestorOf(stop); stop = QApplication::focusWidget()) {
            last = stop;
            QTest::keyClick(stop, Qt::Key_Tab);
        }
        QWidget* after = QApplication::focusWidget();
        ASSERT_TRUE(last && after);
        EXPECT_FALSE(topBar->isAncestorOf(after))
            << describe(after).toStdString() << " after " << describe(last).toStdString();
    }
}

// A double click on "Ajustar" opens one customiser, not one over the other.
TEST_F(SidebarPrefsTest, ADoubleClickOnAjustarOpensOneCustomizer)
{
    HomeShell* shell = showShell("/dashboard");
    ASSERT_TRUE(waitUntil([&] { return scope().read(sidebarPrefsProvider).canSave(); }));
    QAbstractButton* customize = button(shell, "Ajustar");
    ASSERT_TRUE(customize);
    doubleClickAt(customize, customize->rect().center());
    MenuCustomizerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
    settleLayouts();
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        shown += top->isVisible() && qobject_cast<MenuCustomizerDialog*>(top) ? 1 : 0;
    EXPECT_EQ(shown, 1);

    // Once it is closed, "Ajustar" opens it again (the closing ends on the next turn of the loop).
    const QPointer<MenuCustomizerDialog> first(dialog);
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !first || !first->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] {
        if (!visibleDialog<MenuCustomizerDialog>())
            QTest::mouseClick(customize, Qt::LeftButton);
        return visibleDialog<MenuCustomizerDialog>() != nullptr;
    }));
}

// Each entry ends in a drag handle and moves only when taken by it: a press on its label or box starts no move.
// Section headers have none.
TEST_F(SidebarPrefsTest, CustomizerEntriesMoveByTheirDragHandleOnly)
{
    HomeShell* shell = showShell("/dashboard");
    ASSERT_TRUE(waitUntil([&] { return scope().read(sidebarPrefsProvider).canSave(); }));
    ASSERT_TRUE(click(shell, "Ajustar"));
    MenuCustomizerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
    settleLayouts();
    auto* list = dialog->findChild<MenuCustomizerList*>(QStringLiteral("menuCustomizerList"));
    ASSERT_TRUE(list);
    ASSERT_GT(list->count(), 2);
    const QListWidgetItem* header = list->item(0);
    const QListWidgetItem* entry = list->item(1);
    ASSERT_FALSE(header->flags() & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(entry->flags() & Qt::ItemIsUserCheckable);
    const QRect entryRow = list->visualItemRect(entry);
    const QRect headerRow = list->visualItemRect(header);
    const QPoint onHandle(entryRow.right() - 12, entryRow.center().y());
    EXPECT_TRUE(list->dragsFrom(onHandle));
    EXPECT_FALSE(list->dragsFrom(QPoint(entryRow.left() + 48, entryRow.center().y()))) << "the label";
    EXPECT_FALSE(list->dragsFrom(QPoint(entryRow.left() + 8, entryRow.center().y()))) << "the tick box";
    EXPECT_FALSE(list->dragsFrom(QPoint(headerRow.right() - 12, headerRow.center().y())));
    const QRect handleArea(entryRow.right() - 31, entryRow.top(), 32, entryRow.height());
    EXPECT_GT(pixelsNear(list->viewport()->grab(handleArea), appColors().inkMuted), 5) << "the handle is drawn";
    const QRect headerEnd(headerRow.right() - 31, headerRow.top(), 32, headerRow.height());
    EXPECT_EQ(pixelsNear(list->viewport()->grab(headerEnd), appColors().inkMuted), 0);
    // 16 px above each section's title, 4 above the first.
    const int headerText = QFontMetrics(header->font()).height() + 4;
    EXPECT_EQ(headerRow.height(), headerText + 4);
    for (int row = 2; row < list->count(); ++row) {
        if (!(list->item(row)->flags() & Qt::ItemIsUserCheckable)) {
            EXPECT_EQ(list->visualItemRect(list->item(row)).height(), headerText + 16) << row;
        }
    }
    // As tall as its rows as far as the screen allows, scrolling only past that; the dialog stays on the screen.
    const QRect screen = dialog->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
    int rows = 0;
    for (int row = 0; row < list->count(); ++row)
        rows += list->sizeHintForRow(row);
    const int roomLeft = screen.height() - (dialog->frameGeometry().height() - list->height());
    EXPECT_EQ(list->viewport()->height(), std::min(rows, roomLeft - 2 * list->frameWidth()))
        << "rows " << rows << " room " << roomLeft;
    grabToPng(dialog, "menu_customizer_handles");
}

// From the keyboard, Alt+Up and Alt+Down move the current entry one place, as a drop one row away does: it stays
// the current row, never leaves its section, and the order saved is the one shown.
TEST_F(SidebarPrefsTest, CustomizerEntriesMoveByAltAndTheArrowsWithinTheirSection)
{
    HomeShell* shell = showShell("/dashboard");
    ASSERT_TRUE(waitUntil([&] { return scope().read(sidebarPrefsProvider).canSave(); }));
    ASSERT_TRUE(click(shell, "Ajustar"));
    MenuCustomizerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MenuCustomizerDialog>()) != nullptr; }));
    auto* list = dialog->findChild<MenuCustomizerList*>(QStringLiteral("menuCustomizerList"));
    ASSERT_TRUE(list);
    const auto firstSection = [list] {
        QStringList labels;
        for (int row = 1; row < list->count() && (list->item(row)->flags() & Qt::ItemIsUserCheckable); ++row)
            labels.append(list->item(row)->text());
        return labels;
    };
    const QStringList before = firstSection();
    ASSERT_GE(before.size(), 2);
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    QStringList expected = before;
    expected.move(1, 0);
    EXPECT_EQ(firstSection(), expected);
    EXPECT_EQ(list->currentItem()->text(), before.at(1)) << "the moved entry stays current";
    EXPECT_EQ(list->window()->focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(firstSection(), expected) << "the top of its section is as far as it goes";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(firstSection(), expected) << "a plain arrow goes to the next row";
    EXPECT_EQ(list->currentItem()->text(), expected.at(1));

    list->setCurrentRow(int(expected.size()));
    const QString last = list->currentItem()->text();
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(firstSection(), expected) << "nor past its end";
    EXPECT_EQ(list->currentItem()->text(), last);

    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("PUT", "/v1/sidebar-preferences").isEmpty(); }));
    const auto inMenu = [&] {
        QStringList shown;
        for (const AppNavItem& item : shell->sidebarItems()) {
            if (expected.contains(item.label))
                shown.append(item.label);
        }
        return shown;
    };
    EXPECT_TRUE(waitUntil([&] { return inMenu() == expected; })) << "the menu in the order moved";
}

TEST_F(SidebarPrefsTest, NothingIsSavedOverPreferencesThatCouldNotBeRead)
{
    int reads = 0;
    service().replace("GET", "/v1/sidebar-preferences", [&reads](const RecordedRequest&) {
        return ++reads == 1 ? FakeAnswer::json(QJsonObject {}, 500)
                            : FakeAnswer::json(QJsonObject { { "items", QJsonArray { "agenda" } } });
    });
    service().replace("GET", "/v1/quick-slots", FakeAnswer::json(QJsonObject {}, 500));
    session();
    SidebarPrefsNotifier& prefs = scope().read(sidebarPrefsProvider);
    ASSERT_TRUE(waitUntil([&] { return prefs.state().loaded; }));
    EXPECT_FALSE(prefs.canSave());

    std::optional<bool> saved;
    prefs.save({ "pacientes" }, {}, [&saved](std::exception_ptr error) { saved = !error; });
    EXPECT_EQ(saved, false);
    // The refused save read again; once that worked, saving works.
    ASSERT_TRUE(waitUntil([&] { return prefs.canSave(); }));
    EXPECT_EQ(prefs.state().items, QStringList({ "agenda" }));
    EXPECT_TRUE(requestsTo("PUT", "/v1/sidebar-preferences").isEmpty());

    QuickSlotsNotifier& quick = scope().read(quickSlotsProvider);
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("GET", "/v1/quick-slots").isEmpty(); }));
    quick.setSlot(0, QString("/agenda"));
    quick.setSlot(3, QString("/agenda"));
    EXPECT_TRUE(requestsTo("PUT", "/v1/quick-slots").isEmpty());
    EXPECT_EQ(quick.current(), QuickSlotsNotifier::normalize({}));
}

TEST_F(SidebarPrefsTest, QuickSlotsArePinnedOpenedAndRemovedFromTheTopBar)
{
    HomeShell* shell = showShell("/pacientes?tab=aniversariantes");
    auto* topBar = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"));
    QuickSlotsNotifier& quick = scope().read(quickSlotsProvider);
    ASSERT_TRUE(waitUntil([&] { return quick.canSave(); }));
    QuickSlotButtons* buttons = topBar->findChild<QuickSlotButtons*>(QStringLiteral("quickSlotButtons"));
    ASSERT_TRUE(buttons->isVisible());
    // The demo user keeps the agenda and the patients in the first two slots.
    EXPECT_EQ(buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot3"))->toolTip(),
        "Atalho 3 — clique para fixar esta tela");

    buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot3"))->click();
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("PUT", "/v1/quick-slots").isEmpty(); }));
    const QString pinned = "/pacientes?tab=aniversariantes";
    EXPECT_EQ(requestsTo("PUT", "/v1/quick-slots").constLast().json().toObject().value("slots").toArray(),
        QJsonArray({ "/agenda", "/pacientes", pinned }));
    ASSERT_TRUE(waitUntil(
        [&] { return buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot3"))->location().has_value(); }));
    EXPECT_TRUE(
        buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot3"))->toolTip().startsWith("Pacientes — "));

    AppRouter& router = scope().read(appRouterProvider);
    router.go("/agenda");
    buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot3"))
        ->click(); // a filled slot opens its page, query included
    EXPECT_EQ(router.current().state.uri(), pinned);

    const auto chooseFromMenu = [](QuickSlotButton* button, const QString& choice) {
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(button, &rightClick);
        ASSERT_TRUE(button->findChild<QMenu*>(QStringLiteral("quickSlotMenu")));
        for (QAction* action : button->findChild<QMenu*>(QStringLiteral("quickSlotMenu"))->actions()) {
            if (action->text() == choice)
                action->trigger();
        }
        button->findChild<QMenu*>(QStringLiteral("quickSlotMenu"))->close();
    };
    chooseFromMenu(buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot1")), "Fixar esta tela aqui");
    ASSERT_TRUE(waitUntil([&] { return quick.current().at(0) == pinned; }));
    chooseFromMenu(buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot2")), "Remover atalho");
    ASSERT_TRUE(waitUntil([&] { return !quick.current().at(1).has_value(); }));
    EXPECT_EQ(quick.current(), QuickSlotList({ pinned, std::nullopt, pinned }));
    grabToPng(topBar, "quick_slots");

    // The service holds it for this user once the three changes were answered.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("PUT", "/v1/quick-slots").size() == 3; }));
    SidebarApi& api = scope().read(sidebarApiProvider);
    EXPECT_EQ(QuickSlotsNotifier::normalize(waitForTask(api.getQuickSlots())), quick.current());
}

// A narrow bar has no room for the slots: it still asks for them with the rest of the shell, and a window made wide
// shows them filled at once, in their place between the search and the bell, Tab included.
TEST_F(SidebarPrefsTest, ANarrowTopBarAsksForTheSlotsAndShowsThemOnceWide)
{
    session();
    answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
    scope().read(appRouterProvider).go("/agenda");
    resizeWindow(800, 700);
    HomeShell* shell = show(new HomeShell);
    auto* topBar = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"));
    QuickSlotsNotifier& quick = scope().read(quickSlotsProvider);
    ASSERT_TRUE(waitUntil([&] { return quick.canSave(); }));
    EXPECT_EQ(requestsTo("GET", "/v1/quick-slots").size(), 1);
    EXPECT_EQ(topBar->findChild<QuickSlotButtons*>(), nullptr);

    resizeWindow(1100, 800);
    auto* buttons = topBar->findChild<QuickSlotButtons*>(QStringLiteral("quickSlotButtons"));
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(waitUntil([&] { return buttons->isVisible(); }));
    // The demo user keeps the agenda and the patients in the first two slots.
    EXPECT_TRUE(buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot1"))->toolTip().startsWith("Agenda"));
    EXPECT_TRUE(buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot2"))->toolTip().startsWith("Pacientes"));
    EXPECT_EQ(requestsTo("GET", "/v1/quick-slots").size(), 1)
        << "the slots read with the narrow bar serve the wide one";

    QWidget* search = topBar->searchButton();
    const int left = buttons->mapTo(topBar, QPoint()).x();
    EXPECT_GT(left, search->mapTo(topBar, QPoint()).x());
    EXPECT_LT(left, topBar->findChild<QWidget*>(QStringLiteral("notificationsBell"))->mapTo(topBar, QPoint()).x());
    search->setFocus(Qt::TabFocusReason);
    QTest::keyClick(search, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), buttons->findChild<QuickSlotButton*>(QStringLiteral("quickSlot1")));
}

TEST_F(SidebarPrefsTest, AnOlderSlotChangeAnsweringLastNeverReplacesTheNewerOne)
{
    session();
    QuickSlotsNotifier& quick = scope().read(quickSlotsProvider);
    ASSERT_TRUE(waitUntil([&] { return quick.canSave(); }));
    int changes = 0;
    service().replace("PUT", "/v1/quick-slots", [&changes](const RecordedRequest& request) {
        // The service takes both; the first answer comes back after the second.
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "slots", request.json().toObject().value("slots") } });
        return ++changes == 1 ? answer.after(std::chrono::milliseconds(300)) : answer;
    });
    quick.setSlot(2, QStringLiteral("/financeiro"));
    quick.setSlot(2, QStringLiteral("/estoque"));
    const QuickSlotList newest { QStringLiteral("/agenda"), QStringLiteral("/pacientes"), QStringLiteral("/estoque") };
    EXPECT_EQ(quick.current(), newest);
    ASSERT_TRUE(waitUntil([&] { return changes == 2; }));
    // Long enough for the late answer of the first change to have come in.
    waitUntil([] { return false; }, std::chrono::milliseconds(600));
    EXPECT_EQ(quick.current(), newest);
}

// Each change carries all three slots: sent side by side, an older one could reach the service last and stay.
TEST_F(SidebarPrefsTest, SlotChangesReachTheServiceOneAtATimeInTheirOrder)
{
    session();
    QuickSlotsNotifier& quick = scope().read(quickSlotsProvider);
    ASSERT_TRUE(waitUntil([&] { return quick.canSave(); }));
    QuickSlotList newest = quick.current();
    newest[0] = QStringLiteral("/financeiro");
    newest[1] = std::nullopt;
    QList<QJsonArray> received;
    service().replace("PUT", "/v1/quick-slots", [&received](const RecordedRequest& request) {
        const QJsonValue chosen = request.json().toObject().value("slots");
        received.append(chosen.toArray());
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "slots", chosen } });
        return received.size() == 1 ? answer.after(std::chrono::milliseconds(1000)) : answer;
    });
    quick.setSlot(0, QStringLiteral("/financeiro"));
    quick.setSlot(1, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    // While the first is unanswered (held well beyond this look, for a slow machine), the second waits.
    waitUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_EQ(received.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    const QJsonArray sent = received.constLast();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.at(0).toString(), "/financeiro");
    EXPECT_TRUE(sent.at(1).isNull());
    EXPECT_EQ(sent.at(2).toString(), newest[2].value_or(QString()));
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(quick.current(), newest);
}

// A left click on a filled slot only opens its page: the options menu that a resting pointer brings up
// does not follow the click.
TEST_F(SidebarPrefsTest, AClickOnAFilledSlotOpensItsPageAndNoMenu)
{
    ManualClock clock;
    scope().overrideWithValue<AppClock>(appClockProvider, clock);
    session();
    auto* holder = show(new QWidget);
    auto* slot = new QuickSlotButton(0, holder);
    slot->setSlot(QString("/agenda"), {});
    slot->show();
    QSignalSpy opened(slot, &QuickSlotButton::openRequested);
    QTest::mouseMove(slot, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return slot->underMouse(); }));
    QTest::mouseClick(slot, Qt::LeftButton, {}, QPoint(10, 10));
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(slot->findChild<QMenu*>(QStringLiteral("quickSlotMenu")), nullptr);

    // Resting on it without a click still offers the options.
    QTest::mouseMove(holder, QPoint(200, 200));
    QTest::mouseMove(slot, QPoint(12, 12));
    clock.advance(std::chrono::seconds(1));
    EXPECT_NE(slot->findChild<QMenu*>(QStringLiteral("quickSlotMenu")), nullptr);
}

// What brings a slot's options up: a press held half a second or the pointer resting 600 ms, on a filled slot only;
// a held press that opened them opens no page when let go.
TEST_F(SidebarPrefsTest, TheSlotMenuOpensOnAHeldPressOrARestingPointerOnAFilledSlotOnly)
{
    struct Case
    {
        const char* name;
        bool filled;
        bool held;
        std::chrono::milliseconds waited;
        bool menu;
    };
    const Case cases[] = {
        { "resting 599 ms", true, false, std::chrono::milliseconds(599), false },
        { "resting 600 ms", true, false, std::chrono::milliseconds(600), true },
        { "pressed 499 ms", true, true, std::chrono::milliseconds(499), false },
        { "pressed 500 ms", true, true, std::chrono::milliseconds(500), true },
        { "empty, resting", false, false, std::chrono::seconds(2), false },
        { "empty, pressed", false, true, std::chrono::seconds(2), false },
    };
    ManualClock clock;
    scope().overrideWithValue<AppClock>(appClockProvider, clock);
    session();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* holder = show(new QWidget);
        auto* slot = new QuickSlotButton(0, holder);
        slot->setSlot(test.filled ? std::optional<QString>(QStringLiteral("/agenda")) : std::nullopt, {});
        slot->show();
        QSignalSpy opened(slot, &QuickSlotButton::openRequested);
        QSignalSpy pinned(slot, &QuickSlotButton::pinRequested);
        QTest::mouseMove(slot, QPoint(10, 10));
        ASSERT_TRUE(waitUntil([&] { return slot->underMouse(); }));
        if (test.held)
            QTest::mousePress(slot, Qt::LeftButton, {}, QPoint(10, 10));
        clock.advance(test.waited);
        const bool menuShown = slot->findChild<QMenu*>(QStringLiteral("quickSlotMenu")) != nullptr;
        EXPECT_EQ(menuShown, test.menu);
        if (test.held) {
            QTest::mouseRelease(slot, Qt::LeftButton, {}, QPoint(10, 10));
            // A press let go before its time is a click; one that brought the menu is not.
            EXPECT_EQ(opened.size() + pinned.size(), test.menu ? 0 : 1);
        }
    }
}
