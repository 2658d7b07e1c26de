// The unit-scope helpers against the development service with the demo owner signed in: the write prompt
// in and out of the all-units scope, the listener's reloads, and the subtitle texts.

#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope.h"
#include "core/auth/unit_scope_listener.h"
#include "core/theme/hex_color.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/page/clinic_brand_bar.h"
#include "core/widgets/scope/unit_selection_dialog.h"
#include "core/widgets/scope/unit_write_prompt.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Scope changes are made on the signed-in user's data, and a test tells whether the prompt really
// switched by counting the switch requests the service received.
class UnitScopeTest : public ScreenTest
{
protected:
    void enterAllUnits() { changeUser({ { "unit_scope", "all" } }); }
    size_t switchRequests() { return service().requestsTo("POST", "/v1/units/switch").size(); }
};

TEST_F(UnitScopeTest, WritesInOneUnitGoAheadWithoutAsking)
{
    session();
    auto task = promptUnitSelectionForWrite(&window(), QStringLiteral("criar um agendamento"));
    // The task must be ready before waitForTask runs the event loop: that shows the prompt
    // answered at once, without a dialog to wait for.
    EXPECT_TRUE(task.isReady());
    EXPECT_TRUE(waitForTask(std::move(task)));
    EXPECT_EQ(switchRequests(), 0u);
}

TEST_F(UnitScopeTest, AllUnitsWithoutUnitsRefusesWithoutAsking)
{
    session();
    // With an empty list of units there is nothing to choose from, so the write is refused at once
    // with false, where the single-unit scope above answers true at once.
    changeUser({ { "unit_scope", "all" }, { "units", QJsonArray() } });
    auto task = promptUnitSelectionForWrite(&window(), QStringLiteral("criar uma receita"));
    EXPECT_TRUE(task.isReady());
    EXPECT_FALSE(waitForTask(std::move(task)));
}

TEST_F(UnitScopeTest, AllUnitsAsksForTheUnitAndSwitchesTheSessionToIt)
{
    session();
    int reloads = 0;
    QObject page;
    // Creating the listener does not call back: the count is 1 only after the scope changes below.
    UnitScopeListener listener(&page, [&] { ++reloads; });
    enterAllUnits();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(unitScopePageSubtitle(QStringLiteral("Visão geral")), QStringLiteral("Visão geral · Todas as clínicas"));

    auto task = promptUnitSelectionForWrite(&window(), QStringLiteral("criar um agendamento"));
    UnitSelectionDialog* dialog = nullptr;
    // The dialog pointer is assigned inside the condition, so the click below uses the very dialog
    // the wait found.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<UnitSelectionDialog>()) != nullptr; }));
    QStringList shown;
    for (QPushButton* button : dialog->unitButtons())
        shown.append(button->text());
    // The order matters: the test clicks the second button, "Unidade Jardins", and expects its id
    // 11 in the request.
    EXPECT_EQ(shown, (QStringList { "Unidade Centro", "Unidade Jardins" }));
    dialog->unitButtons().at(1)->click();
    EXPECT_TRUE(waitForTask(std::move(task)));

    ASSERT_EQ(switchRequests(), 1u);
    // Going through QVariant reads the id as "11" whether the body holds a number or a string.
    EXPECT_EQ(service().requestsTo("POST", "/v1/units/switch").front().json()["unit_id"].toVariant().toString(),
        QStringLiteral("11"));
    EXPECT_FALSE(session().isAllUnitsScope());
    EXPECT_EQ(listener.scopeKey(), QStringLiteral("11"));
    // One reload for entering the all-units scope and one for the switch to unit 11: a switch must
    // not reload twice.
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(unitScopePageSubtitle(), QStringLiteral("Unidade Jardins"));
}

TEST_F(UnitScopeTest, CancellingOrLosingThePageWritesNothing)
{
    session();
    enterAllUnits();
    // The answer is prepared before the prompt opens its dialog; std::nullopt stands for
    // cancelling.
    answers().answerNext(UnitSelectionDialog::dialogKey, std::nullopt);
    EXPECT_FALSE(waitForTask(promptUnitSelectionForWrite(&window(), QStringLiteral("bloquear horários"))));

    auto* page = new QWidget(&window());
    auto task = promptUnitSelectionForWrite(page, QStringLiteral("bloquear um horário"));
    UnitSelectionDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<UnitSelectionDialog>()) != nullptr; }));
    // The page goes away while its dialog is open. The dialog is still clicked afterwards, so it
    // must not be a child of the page. Even a real choice then ends in false, with no switch sent.
    delete page;
    dialog->unitButtons().first()->click();
    EXPECT_FALSE(waitForTask(std::move(task)));
    EXPECT_EQ(switchRequests(), 0u);
    EXPECT_TRUE(session().isAllUnitsScope());
}

TEST_F(UnitScopeTest, ListenerIgnoresChangesThatKeepTheScope)
{
    session();
    int reloads = 0;
    QObject page;
    UnitScopeListener listener(&page, [&] { ++reloads; });
    // Name and modules change but the unit does not, so no reload. The next change moves the user
    // to unit 11 and gives exactly one.
    changeUser({ { "name", "Ana S." }, { "modules", QJsonObject { { "agenda", true } } } });
    EXPECT_EQ(reloads, 0);
    changeUser({ { "unit", QJsonObject { { "id", 11 }, { "name", "Unidade Jardins" } } } });
    EXPECT_EQ(reloads, 1);
}

TEST(UnitScopeTextTest, ItemSubtitleNamesTheUnitOnlyInTheAllUnitsScope)
{
    const QJsonObject item { { "unit_name", "Unidade Centro" } };
    const QStringList parts { "12/03/2026", "", "Dra. Júlia" };
    // Empty parts are dropped together with their separator: the three parts, with "" in the
    // middle, give two texts and one dot.
    EXPECT_EQ(joinItemSubtitle(item, parts, false), QStringLiteral("12/03/2026 · Dra. Júlia"));
    EXPECT_EQ(joinItemSubtitle(item, parts, true), QStringLiteral("Unidade Centro · 12/03/2026 · Dra. Júlia"));
    EXPECT_EQ(
        joinItemSubtitle(QJsonObject { { "unit_name", "" } }, parts, true), QStringLiteral("12/03/2026 · Dra. Júlia"));
    // A unit name that is not a string counts as none. With no parts either, the subtitle is
    // empty; a null and an empty QString compare equal here.
    EXPECT_EQ(joinItemSubtitle(QJsonObject { { "unit_name", 7 } }, {}, true), QString());
}

TEST(ClinicBrandBarTest, LogoDataAddressesAndTextColour)
{
    // Both forms of data address are read: base64 and percent-encoded. Broken base64, a web
    // address and no address at all give std::nullopt, not an empty logo.
    EXPECT_EQ(ClinicBrandBar::decodeLogo(QStringLiteral("data:image/png;base64,aGVsbG8=")), QByteArray("hello"));
    EXPECT_EQ(ClinicBrandBar::decodeLogo(QStringLiteral("data:text/plain,a%20b")), QByteArray("a b"));
    EXPECT_EQ(ClinicBrandBar::decodeLogo(QStringLiteral("data:image/png;base64,@@@")), std::nullopt);
    EXPECT_EQ(ClinicBrandBar::decodeLogo(QStringLiteral("https://x/logo.png")), std::nullopt);
    EXPECT_EQ(ClinicBrandBar::decodeLogo(std::nullopt), std::nullopt);

    ClinicBrandBar plain({ QStringLiteral("Clínica Sorriso") });
    EXPECT_EQ(plain.color(), QColor::fromRgba(ClinicBrandBar::defaultColor));
    EXPECT_EQ(plain.foreground(), QColor(Qt::white));
    ClinicBrandBar light({ QStringLiteral("Clínica Sorriso"), {}, QColor(0xFFF3C4) });
    EXPECT_EQ(light.foreground(), brandForeground(QColor(0xFFF3C4)));
    // The brand colour's lightness is about 225 of 255, so its text must be dark; the default
    // colour above takes white.
    EXPECT_LT(light.foreground().lightness(), 50);
}

} // namespace
