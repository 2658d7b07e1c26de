// Deleting a room, a time clock kiosk, an agenda professional or a temporary substitution as a user in a hurry does it
// (see pressDeleteInAHurry), or while its answer is lost (loseTheDeletionsAnswer).

#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "features/agenda_settings/widgets/agenda_professionals_tab.h"
#include "features/agenda_settings/widgets/temporary_assignments_screen.h"
#include "features/settings/widgets/rooms_settings_tab.h"
#include "features/time_clock/screens/time_clock_settings_screen.h"

#include "card_list_driver.h"
#include "hurried_deletion.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonObject>

#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Runs two deletion scenarios of HurriedDeletionTest, a hurried second press and a lost answer,
// against four settings lists. Each case pairs an opener with a request path. The opener shows its
// widget, waits for the data and returns a callable that finds one record by its visible name,
// presses its delete button and tells whether it found it. The callable keeps a plain pointer into
// the widget, so it may run only while that widget lives.
class SettingsDeleteOnceTest : public HurriedDeletionTest
{
};

std::function<bool()> openRooms(HurriedDeletionTest& test)
{
    auto* tab = test.shown(new RoomsSettingsTab(false));
    // EXPECT rather than ASSERT, because googletest's ASSERT macros need a function returning
    // void. A failed load also ends this wait; the press then finds no row and returns false.
    EXPECT_TRUE(waitUntil([tab] { return tab->state().status() != LoadStatus::loading; }));
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("roomsCards"));
    return [cards] {
        // The row is looked up on every press, so a list read again between two presses cannot
        // leave a stale index.
        for (int row = 0; row < cards->model()->rowCount(); ++row) {
            // The card's last button deletes.
            if (cards->model()->record(row).value(u"name").toString() == u"Teleconsulta")
                return clickCardPart(*cards, row, RecordCardDelegate::Part::button, 0);
        }
        return false;
    };
}

std::function<bool()> openKiosks(HurriedDeletionTest& test)
{
    auto* screen = test.shown(new TimeClockSettingsScreen);
    EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    return [screen] {
        for (QWidget* line : screen->findChildren<QWidget*>(QStringLiteral("timeClockKioskLine"))) {
            if (!shows(line, QStringLiteral("Recepção Centro")))
                continue;
            for (QAbstractButton* action : line->findChildren<QAbstractButton*>()) {
                // The tooltip picks the button out of those on the line, so it must match the
                // widget's text exactly.
                if (action->toolTip() == u"Remover dispositivo") {
                    action->click();
                    // Leaves at once: click() runs its handlers before it returns, and they may
                    // replace the lines this loop walks.
                    return true;
                }
            }
        }
        return false;
    };
}

std::function<bool()> openAgendaProfessionals(HurriedDeletionTest& test)
{
    auto* tab = test.shown(new AgendaProfessionalsSettingsTab);
    // Both halves are needed: a load that failed would stop loading without leaving a value.
    EXPECT_TRUE(waitUntil([tab] { return tab->state().hasValue() && !tab->state().isLoading(); }));
    settleLayouts();
    return [tab] {
        for (auto* remove : tab->findChildren<QAbstractButton*>(QStringLiteral("agendaPersonDelete"))) {
            // The name is sought in the button's direct parent, so a button moved into a nested
            // container would no longer match.
            if (remove->isVisible() && shows(remove->parentWidget(), QStringLiteral("Dra. Helena Prado"))) {
                remove->click();
                return true;
            }
        }
        return false;
    };
}

std::function<bool()> openTemporaryAssignments(HurriedDeletionTest& test)
{
    auto* screen = test.shown(new TemporaryAssignmentsScreen);
    // An empty list counts as not ready, so the data must hold at least one assignment.
    EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading() && !screen->assignments().isEmpty(); }));
    settleLayouts();
    return [screen] {
        for (QWidget* card : screen->findChildren<QWidget*>(QStringLiteral("assignmentCard"))) {
            if (!card->isVisible() || !shows(card, QStringLiteral("Dra. Ana Souza")))
                continue;
            if (auto* remove = card->findChild<QAbstractButton*>(QStringLiteral("assignmentRemove"))) {
                remove->click();
                return true;
            }
        }
        return false;
    };
}

// Tells whether the card's remove button is disabled. A card that is missing or hidden gives
// false, the same as an idle one.
bool temporaryAssignmentBusy(HurriedDeletionTest& test)
{
    // Searches from the window, since this function receives only the test and not the screen its
    // opener made.
    for (QWidget* card : test.window().findChildren<QWidget*>(QStringLiteral("assignmentCard"))) {
        auto* remove = card->findChild<QAbstractButton*>(QStringLiteral("assignmentRemove"));
        if (card->isVisible() && remove && shows(card, QStringLiteral("Dra. Ana Souza")))
            return !remove->isEnabled();
    }
    return false;
}

} // namespace

TEST_P(SettingsDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing) { pressTheCaseInAHurry(); }

TEST_P(SettingsDeleteOnceTest, ADeletionWhoseAnswerIsLostIsToldAsUnknownAndTheListReadAgain) { loseTheCasesAnswer(); }

// The id ending each path must belong to the record its opener picks by name: room 205 goes with
// "Teleconsulta", so change both together. Only the last case supplies a busy check. Two tests
// over four cases make eight runs.
INSTANTIATE_TEST_SUITE_P(SettingsLists, SettingsDeleteOnceTest,
    ::testing::Values(HurriedDeletionCase { "rooms", openRooms, "/v1/settings/rooms/205" },
        HurriedDeletionCase { "timeClockKiosks", openKiosks, "/v1/time-clock/kiosks/ki1" },
        HurriedDeletionCase { "agendaProfessionals", openAgendaProfessionals, "/v1/settings/agenda-professionals/305" },
        HurriedDeletionCase { "temporaryAssignments", openTemporaryAssignments, "/v1/agenda/temporary-assignments/6601",
            temporaryAssignmentBusy }),
    hurriedDeletionCaseName);
