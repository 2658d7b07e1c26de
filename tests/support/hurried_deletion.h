#pragma once

#include "screen_fixture.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace oravela {
class ModalAnswers;
}

namespace oravela::tests {

class FakeService;

// One record's delete on a screen, pressed the way a user in a hurry does.
struct HurriedDeletion
{
    FakeService& service;
    ModalAnswers& answers;
    // The notices on screen now: a refusal is told there.
    std::function<QStringList()> notices;
    // Presses the record's delete once; its confirmation is answered from `answers`.
    std::function<bool()> press;
    // Where the record's DELETE goes.
    QString path;
    // Whether the record's button shows the deletion under way; none for a delete chosen from a menu.
    std::function<bool()> busy = {};
};

// A "no" sends nothing and a refusal lets the record be deleted again, but a press while the deletion
// travels asks and sends nothing more, its button (when `busy` is given) under way meanwhile only. Fails the running
// test otherwise.
void pressDeleteInAHurry(const HurriedDeletion& deletion);
// A deletion done by the service whose answer is lost: told as unknown, never as a failure, and the list read
// again no longer shows the record (its press finds nothing). Fails the running test otherwise.
void loseTheDeletionsAnswer(const HurriedDeletion& deletion);

class HurriedDeletionTest;

// One screen of a table of them whose records are deleted in a hurry.
struct HurriedDeletionCase
{
    const char* name;
    // Shows the screen and gives back how to press its record's delete once.
    std::function<std::function<bool()>(HurriedDeletionTest&)> open;
    // Where that record's DELETE goes.
    QString path;
    // Whether the record's button shows the deletion under way, found on the test's window; none for a menu's
    // entry.
    std::function<bool(HurriedDeletionTest&)> busy = {};
};

void PrintTo(const HurriedDeletionCase& c, std::ostream* out);
std::string hurriedDeletionCaseName(const ::testing::TestParamInfo<HurriedDeletionCase>& info);

// A screen of the table in a 1366 × 768 window, the demo clinic behind it (a test program derives its own name).
class HurriedDeletionTest : public ScreenTest, public ::testing::WithParamInterface<HurriedDeletionCase>
{
public:
    template <typename T> T* shown(T* screen) { return show(screen); }
    // Where a case's screen is shown.
    using ScreenTest::window;

protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the case's screen and presses its record's delete as pressDeleteInAHurry does.
    void pressTheCaseInAHurry();
    // Opens the case's screen and deletes its record as loseTheDeletionsAnswer does.
    void loseTheCasesAnswer();
};

} // namespace oravela::tests
