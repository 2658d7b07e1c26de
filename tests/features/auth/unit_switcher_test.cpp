// The unit switcher and the clinic chooser over the demo clinic's session.

#include "core/api/cached_secure_storage.h"
#include "core/auth/auth_notifier.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/motion_preference.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/auth/unit_switcher.h"
#include "features/auth/widgets/unit_switcher_menu.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the unit switcher, its menu and the clinic chooser as real widgets over a session and a
// fake service, then checks what is shown, sent and stored. Switcher tests go through
// showSwitcher() and openMenu(), press rows by their text, and wait for a notice or a session
// change before reading results, since a switch finishes after the click returns. The chooser's
// layout and keyboard tests build the dialog directly, and the last test builds the menu from
// hand-made choices without a switcher.
class UnitSwitcherTest : public ScreenTest
{
protected:
    // The session is requested before any widget is built, so tests that need another user must
    // change it first or call changeUser() afterwards.
    UnitSwitcher* showSwitcher()
    {
        session();
        auto* holder = show(new QWidget());
        auto* switcher = new UnitSwitcher(UnitSwitcher::Variant::topBar, holder);
        switcher->move(900, 10);
        // Qt does not show a child that is added to an already visible parent, so the switcher
        // needs its own show().
        switcher->show();
        return switcher;
    }

    // Clicks only when no menu is visible, so a test can call it again whether or not the last
    // action left the menu open. The check is an EXPECT because gtest's ASSERT macros need a void
    // function; the result can therefore be null, and some callers assert on it.
    UnitSwitcherMenu* openMenu(UnitSwitcher* switcher)
    {
        if (!visibleDialog<UnitSwitcherMenu>())
            switcher->click();
        EXPECT_NE(visibleDialog<UnitSwitcherMenu>(), nullptr);
        return visibleDialog<UnitSwitcherMenu>();
    }

    // Blocks until the storage read finishes. The result stays optional so that a missing value
    // simply compares unequal to "11" or "all".
    std::optional<QString> storedUnit()
    {
        return waitForTask(scope().read(secureStorageProvider).read(SecureKeys::unitId));
    }
};

} // namespace

TEST_F(UnitSwitcherTest, SingleUnitScopeSwitchesToAnotherUnitAndIgnoresTheCurrentOne)
{
    UnitSwitcher* switcher = showSwitcher();
    UnitSwitcherMenu* menu = openMenu(switcher);
    // No all-units permission: no such row.
    // Two units: every row shows, nothing to scroll (the bar hides once the scroll area is told its range).
    settleLayouts();
    const QScrollBar* bar = findNamed<QScrollArea>(menu, "unitSwitcherRows")->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_TRUE(waitUntil([bar] { return !bar->isVisible(); }));
    EXPECT_EQ(button(menu, "Todas as clínicas"), nullptr);
    // An ASSERT, because the icon checks below dereference this button.
    ASSERT_NE(button(menu, "Trocar de clínica"), nullptr);
    // The switcher shows a shop front, and the clinic row the swap arrows.
    const QLabel* mark = findNamed<QLabel>(switcher, "unitSwitcherIcon");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->pixmap().toImage(), iconPixmap(u"store", appColors().ink, 18).toImage());
    // Shows that the two names draw different pictures, so the equality above cannot be met by one
    // shared fallback image.
    EXPECT_NE(mark->pixmap().toImage(), iconPixmap(u"local_hospital", appColors().ink, 18).toImage());
    EXPECT_NE(button(menu, "Trocar de clínica")->icon().pixmap(20).toImage(),
        themedIcon(QStringLiteral("refresh"), appColors().inkSoft).pixmap(20).toImage());
    EXPECT_EQ(button(menu, "Trocar de clínica")->icon().pixmap(20).toImage(),
        themedIcon(QStringLiteral("swap_horiz"), appColors().inkSoft).pixmap(20).toImage());

    // "Unidade Centro" is the current unit: its row keeps the menu open and sends nothing.
    click(menu, "Unidade Centro");
    EXPECT_EQ(visibleDialog<UnitSwitcherMenu>(), menu);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/units/switch").empty());

    click(menu, "Unidade Jardins");
    // The success notice is the signal that the switch is done; the menu, session, storage and
    // request are read only after it.
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Unidade alterada para Unidade Jardins"); }));
    EXPECT_EQ(visibleDialog<UnitSwitcherMenu>(), nullptr);
    EXPECT_EQ(session().currentUnit()->value("name").toString(), "Unidade Jardins");
    EXPECT_EQ(storedUnit(), "11");
    // The check before this click found no switch request, so the first one recorded belongs to
    // "Unidade Jardins".
    EXPECT_EQ(
        service().requestsTo("POST", "/v1/units/switch").front().json().toObject().value("unit_id").toString(), "11");
}

TEST_F(UnitSwitcherTest, TheOpenMenuLightsTheSwitcherWithAShortFadeAndThePointerAloneDoesNot)
{
    UnitSwitcher* switcher = showSwitcher();
    // Renders the switcher anew on each call and samples one pixel near its left edge at half
    // height, so the shade can be compared before, during and after the highlight.
    const auto edge = [switcher] { return switcher->grab().toImage().pixelColor(3, switcher->height() / 2); };
    const QColor clear = edge();
    QTest::mouseMove(switcher, QPoint(4, switcher->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(edge(), clear) << "no highlight under the pointer alone";

    UnitSwitcherMenu* menu = openMenu(switcher);
    ASSERT_NE(menu, nullptr);
    // Has to be read straight after the click: waiting here would let the fade reach 1.0 and the
    // check would fail.
    EXPECT_LT(switcher->highlight(), 1.0) << "the highlight fades in";
    // The colour is sampled only at the full value, because a pixel taken during the fade would
    // have an in-between shade.
    ASSERT_TRUE(waitUntil([switcher] { return switcher->highlight() == 1.0; }));
    const QColor lit = edge();
    EXPECT_NE(lit, clear);
    EXPECT_LT(lit.lightness(), clear.lightness()) << "a faint shade of the bar's ink on the light bar";
    grabToPng(switcher->window(), "unit_switcher_open");
    // Called directly on the switcher so that the next line reads the highlight before the event
    // loop can finish the fade.
    switcher->setMenuOpen(false);
    EXPECT_GT(switcher->highlight(), 0.0) << "and fades out";
    ASSERT_TRUE(waitUntil([switcher] { return switcher->highlight() == 0.0; }));
    EXPECT_EQ(edge(), clear);

    // With reduced motion the highlight must jump to its end value, so the checks below read 1.0
    // and 0.0 without waiting. It is set last because the steps above need the animation.
    scope().read(motionPreferenceProvider).reduced = true;
    openMenu(switcher);
    EXPECT_EQ(switcher->highlight(), 1.0);
    switcher->setMenuOpen(false);
    EXPECT_EQ(switcher->highlight(), 0.0);
}

TEST_F(UnitSwitcherTest, AllUnitsScopeAndAFailedSwitchLeavesTheStoredUnit)
{
    // The right is changed in the service's data first and then fetched by refreshUser(). Without
    // that refresh the session would still hold the old user, and the row clicked below would be
    // missing.
    devService().store().update("users", "1", { { "can_use_all_units_scope", true } });
    waitForTask(session().refreshUser());
    UnitSwitcher* switcher = showSwitcher();
    click(openMenu(switcher), "Todas as clínicas");
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Visão consolidada de todas as clínicas"); }));
    EXPECT_TRUE(session().isAllUnitsScope());
    // The consolidated scope is stored as the word "all" in the same key that otherwise holds a
    // unit id.
    EXPECT_EQ(storedUnit(), "all");
    EXPECT_EQ(switcher->findChild<ElidedLabel*>()->text(), "Todas as clínicas");

    // Already there: nothing sent, the menu stays.
    UnitSwitcherMenu* menu = openMenu(switcher);
    // Drops the requests of the switch above, so the empty list proves that this click sent
    // nothing at all.
    service().clearRequests();
    click(menu, "Todas as clínicas");
    EXPECT_TRUE(service().requests().empty());

    // From here the switch is refused with 422, and the message in the answer's body is the text
    // the notice must show.
    service().replace(
        "POST", "/v1/units/switch", FakeAnswer::json(QJsonObject { { "message", "Unidade indisponível." } }, 422));
    click(menu, "Unidade Centro");
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Unidade indisponível."); }));
    EXPECT_TRUE(session().isAllUnitsScope());
    EXPECT_EQ(storedUnit(), "all");

    // An answer without its user is not the last refusal again: the switcher's own text.
    service().replace("POST", "/v1/units/switch", FakeAnswer::json(QJsonObject {}));
    // Earlier notices stay in the list, so the new one is recognised by the count growing and then
    // read with last().
    const qsizetype shown = notices().size();
    click(openMenu(switcher), "Unidade Centro");
    ASSERT_TRUE(waitUntil([&] { return notices().size() > shown; }));
    EXPECT_EQ(notices().last(), "Não foi possível trocar de unidade.");
    EXPECT_TRUE(session().isAllUnitsScope());
    EXPECT_EQ(storedUnit(), "all");
}

// A network of many units: the menu ends above the screen's bottom with "Gerenciar clínicas" in view, and the
// unit rows scroll, Tab bringing the last one into view.
TEST_F(UnitSwitcherTest, AMenuOfManyUnitsFitsBelowTheSwitcherAndScrollsItsUnits)
{
    UnitSwitcher* switcher = showSwitcher();
    QJsonArray units;
    for (int id = 1; id <= 30; ++id)
        units.append(QJsonObject { { "id", 100 + id }, { "name", QStringLiteral("Unidade %1").arg(id) } });
    // The user changes after the switcher is on screen, so the menu has to show the units the
    // session holds when it opens. The ids run from 101 to 130.
    changeUser(QJsonObject { { "units", units } });
    UnitSwitcherMenu* menu = openMenu(switcher);
    ASSERT_NE(menu, nullptr);
    settleLayouts();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(menu->frameGeometry().bottom(), screen.bottom());
    // The menu's frame includes its shadow margin, so the frame may start above the switcher's
    // lower edge by at most that margin.
    EXPECT_GE(menu->frameGeometry().top() + UnitSwitcherMenu::shadow,
        switcher->mapToGlobal(QPoint(0, switcher->height())).y())
        << "it still hangs below the switcher";
    QAbstractButton* manage = button(menu, "Gerenciar clínicas");
    ASSERT_NE(manage, nullptr);
    // The button's rectangle is mapped into the menu's coordinates and must lie wholly inside it,
    // not merely exist.
    EXPECT_TRUE(menu->rect().contains(QRect(manage->mapTo(menu, QPoint(0, 0)), manage->size())));

    auto* rows = findNamed<QScrollArea>(menu, "unitSwitcherRows");
    ASSERT_NE(rows, nullptr);
    EXPECT_GT(rows->verticalScrollBar()->maximum(), 0);
    QAbstractButton* last = button(menu, "Unidade 30");
    ASSERT_NE(last, nullptr);
    menu->activateWindow();
    button(menu, "Unidade 1")->setFocus(Qt::TabFocusReason);
    // Going from "Unidade 1" to "Unidade 30" takes 29 presses when the rows follow each other, so
    // 40 is enough. The limit also ends the loop if focus never gets there.
    for (int press = 0; press < 40 && menu->focusWidget() && menu->focusWidget() != last; ++press)
        QTest::keyClick(menu->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(menu->focusWidget(), last);
    // Measured in the viewport, where 0 is the first visible pixel row. A row 40 high in a
    // viewport of 300 is fully visible with its top anywhere from 0 to 260.
    const int lastTop = last->mapTo(rows->viewport(), QPoint(0, 0)).y();
    EXPECT_GE(lastTop, 0);
    EXPECT_LE(lastTop + last->height(), rows->viewport()->height());
    menu->close();
}

TEST_F(UnitSwitcherTest, ClinicChooserSwitchesOnlyToAnotherClinicAndStopsAsking)
{
    UnitSwitcher* switcher = showSwitcher();
    const struct
    {
        const char* name;
        // An empty optional stands for closing the chooser without a choice; otherwise this is the
        // id of the chosen clinic.
        std::optional<QVariant> answer;
        // Expected count of both the switch request and the user reload that follows it.
        size_t switches;
    } cases[] = {
        { "dismissed", std::nullopt, 0 },
        { "current clinic", QVariant("1"), 0 },
        { "other clinic", QVariant("2"), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        // The answer is queued before the click, so it is ready when the chooser opens.
        answers().answerNext(ChooseClinicDialog::dialogKey, c.answer);
        click(openMenu(switcher), "Trocar de clínica");
        // Waits until the chooser has taken its answer. Otherwise the cases that expect 0 requests
        // could pass before the chooser was even reached.
        ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(ChooseClinicDialog::dialogKey); }));
        waitUntil(
            [&] { return !session().isLoading() && service().requestsTo("GET", "/v1/auth/me").size() == c.switches; });
        EXPECT_EQ(service().requestsTo("POST", "/v1/auth/tenants/2/switch").size(), c.switches);
        // Holds after each case, so even a dismissed chooser leaves the question at login turned
        // off.
        EXPECT_FALSE(session().askClinicOnLogin());
    }
    ASSERT_TRUE(waitUntil([&] { return session().user()->value("current_tenant_id").toInt() == 2; }));
    EXPECT_EQ(waitForTask(scope().read(secureStorageProvider).read(SecureKeys::tenantId)), "2");
}

TEST_F(UnitSwitcherTest, ChooserListsTheClinicsWithTheCurrentOneMarked)
{
    session();
    auto* holder = show(new QWidget());
    // The current clinic is passed as the text "1" while the list holds the number 1, and the two
    // must still match. The second clinic has no name and is listed as "Clínica". The dialog lives
    // on the stack and is destroyed before its parent, which Qt allows because a child removes
    // itself from the parent.
    ChooseClinicDialog dialog(holder, { { { "id", 1 }, { "name", "Clínica Demonstração" } }, { { "id", 2 } } }, "1");
    dialog.show();
    EXPECT_NE(button(&dialog, "Clínica Demonstração"), nullptr);
    EXPECT_NE(button(&dialog, "Clínica"), nullptr);
    EXPECT_EQ(button(&dialog, "Clínica Demonstração")->accessibleDescription(), "atual");
    EXPECT_EQ(button(&dialog, "Clínica")->icon().pixmap(20).toImage(),
        themedIcon(QStringLiteral("store"), appColors().inkSoft).pixmap(20).toImage());

    // From the keyboard, Enter opens the clinic that has the focus.
    dialog.activateWindow();
    button(&dialog, "Clínica")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button(&dialog, "Clínica"), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    // The chosen id comes back as the dialog's result, here "2" for the clinic without a name.
    EXPECT_EQ(dialog.resultValue().toString(), "2");
}

// A support user or a network can have many clinics: the chooser stays inside the screen, its rows scroll,
// and Tab brings the last one into view. A short list shows whole, without scrolling.
TEST_F(UnitSwitcherTest, ChooserWithManyClinicsFitsTheScreenAndReachesTheLastOne)
{
    session();
    auto* holder = show(new QWidget());
    JsonList clinics;
    for (int id = 1; id <= 30; ++id)
        clinics.append(QJsonObject { { "id", id }, { "name", QStringLiteral("Clínica %1").arg(id) } });
    ChooseClinicDialog many(holder, clinics, "1");
    many.show();
    settleLayouts();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(many.frameGeometry().height(), screen.height());
    EXPECT_TRUE(screen.contains(many.frameGeometry()));
    auto* rows = findNamed<QScrollArea>(&many, "chooseClinicRows");
    ASSERT_NE(rows, nullptr);
    QAbstractButton* last = button(&many, "Clínica 30");
    ASSERT_NE(last, nullptr);
    many.activateWindow();
    button(&many, "Clínica 1")->setFocus(Qt::TabFocusReason);
    // Same bounded walk as in the unit menu: 29 steps are needed at one per row, and 40 are
    // allowed.
    for (int press = 0; press < 40 && many.focusWidget() && many.focusWidget() != last; ++press)
        QTest::keyClick(many.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(many.focusWidget(), last);
    EXPECT_GT(rows->verticalScrollBar()->maximum(), 0);
    const int lastTop = last->mapTo(rows->viewport(), QPoint(0, 0)).y();
    EXPECT_GE(lastTop, 0);
    EXPECT_LE(lastTop + last->height(), rows->viewport()->height());

    ChooseClinicDialog two(holder, { { { "id", 1 }, { "name", "Clínica A" } }, { { "id", 2 } } }, "1");
    two.show();
    settleLayouts();
    auto* twoRows = findNamed<QScrollArea>(&two, "chooseClinicRows");
    ASSERT_NE(twoRows, nullptr);
    QAbstractButton* second = button(&two, "Clínica");
    EXPECT_EQ(twoRows->verticalScrollBar()->maximum(), 0);
    // This is the row's last pixel, hence the strict comparison below: a row with its top at 40
    // and a height of 40 ends at pixel 79 and fits a viewport of 80.
    const int secondBottom = second->mapTo(twoRows->viewport(), QPoint(0, second->height() - 1)).y();
    EXPECT_LT(secondBottom, twoRows->viewport()->height());
}

// The menu offers only what the session allows: "Todas as clínicas" only with that right (even while in that
// scope), a plain line when nothing can be chosen, "Unidade" for a unit without a name and "Trocar de clínica"
// only with several clinics.
TEST_F(UnitSwitcherTest, TheMenuOffersOnlyTheChoicesTheSessionAllows)
{
    const JsonList twoUnits { QJsonObject { { "id", "1" }, { "name", "Centro" } }, QJsonObject { { "id", "2" } } };
    struct Case
    {
        const char* name;
        UnitSwitcherChoices choices;
        QStringList rows;
        QString line;
    };
    // The choices are filled by position: units, current unit id, all-units scope, all-units
    // right, several clinics, current unit name. With no units but the right, "Todas as clínicas"
    // is still a choice, so no plain line is expected. Without the right the line shows the
    // current name "Centro", or "Nenhuma unidade" when there is no name either.
    const Case cases[] = {
        { "no units, all-units right", { {}, "1", false, true, false, "Centro" },
            { "Todas as clínicas", "Gerenciar clínicas" }, {} },
        { "no units, no right", { {}, "1", false, false, false, "Centro" }, { "Gerenciar clínicas" }, "Centro" },
        { "nothing at all", { {}, {}, false, false, false, {} }, { "Gerenciar clínicas" }, "Nenhuma unidade" },
        { "all-units scope without the right", { twoUnits, {}, true, false, false, {} },
            { "Centro", "Unidade", "Gerenciar clínicas" }, {} },
        { "several clinics", { twoUnits, "1", false, true, true, "Centro" },
            { "Todas as clínicas", "Centro", "Unidade", "Trocar de clínica", "Gerenciar clínicas" }, {} },
    };
    auto* anchor = show(new QWidget());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSwitcherMenu menu(anchor, c.choices, false);
        QStringList rows;
        // Collects every button in the menu, so an extra row or a different order fails the
        // comparison as much as a missing row does.
        for (const QAbstractButton* row : menu.findChildren<QAbstractButton*>())
            rows.append(row->text());
        EXPECT_EQ(rows, c.rows);
        QStringList lines;
        for (const QLabel* label : menu.findChildren<QLabel*>()) {
            // Labels without text are skipped, so only written lines are compared.
            if (!label->text().isEmpty())
                lines.append(label->text());
        }
        // An empty expected line means that no label with text may appear at all.
        EXPECT_EQ(lines, c.line.isEmpty() ? QStringList() : QStringList { c.line });
    }
}
