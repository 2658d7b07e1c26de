// The stock page as a manager uses it: what it asks the service for as they search, filter, sort and page,
// the kits they unfold, and the order in which answers land.

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/scope/unit_selection_dialog.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_popup_panel.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/models/stock_screen_fetch.h"
#include "features/stock/stock_status_badge.h"
#include "features/stock/widgets/stock_item_form_dialog.h"
#include "features/stock/widgets/stock_movement_dialog.h"
#include "features/stock/widgets/stock_tag_filter_button.h"

#include "answered.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Looks a key figure card up by its visible label, compared exactly, accents and brackets
// included, as in "Vencendo (30 dias)". It returns null when no card matches and callers use the
// result unchecked, so a reworded label has to be changed in the tests too.
KpiCard* stockKpi(StockScreen* screen, const QString& label)
{
    for (KpiCard* card : screen->findChildren<KpiCard*>()) {
        if (card->label() == label)
            return card;
    }
    return nullptr;
}

// Switches tab with a real click on the middle of the tab, so the page's own handling of the
// change runs. Index 0 holds the supplies and 1 the kits. It returns without waiting for the list,
// so a caller that needs the new rows waits on the next item request.
void clickStockTab(StockScreen* screen, int index)
{
    QTabBar* tabs = screen->findChild<AppTabBar*>(QStringLiteral("stockTabs"))->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// Puts the whole text in at once, replacing what stood there, and commits it with Return. Nothing
// is awaited here: the caller takes its request count before calling and waits afterwards.
void searchStock(StockScreen* screen, const QString& text)
{
    FilterBarSearchField* field = screen->findChild<FilterBarSearchField*>();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Builds one page of the item list in the service's shape. The total is given apart from the
// items, so a single row can stand for a page out of 120, which is how the paging test gets three
// pages without making up 120 items.
QJsonObject stockPageAnswer(const QJsonArray& items, int current, int last, int total)
{
    return QJsonObject { { "items", items }, { "current_page", current }, { "last_page", last }, { "total", total },
        { "low_stock_count", 0 } };
}

// Moves the table's current row down `rows` times with the arrow key, as from the keyboard.
void arrowDown(StockScreen* screen, int rows)
{
    // The keys go to the view inside the table, since the view is what keeps the current index
    // that currentRowId reads back.
    QTableView* view = screen->table()->view();
    view->setFocus();
    for (int i = 0; i < rows; ++i)
        QTest::keyClick(view, Qt::Key_Down);
}

// Reads the id out of the whole record that the current index hands over under RecordRole. With no
// current row the index is invalid and each step yields an empty value, so the result is an empty
// string. Callers check that it isn't empty before comparing, or two missing rows would count as
// equal.
QString currentRowId(StockScreen* screen)
{
    return screen->table()
        ->view()
        ->currentIndex()
        .data(JsonRecordModel::RecordRole)
        .toJsonObject()
        .value(u"id")
        .toString();
}

} // namespace

// Values from the address are trimmed before use: "  luva " becomes the search "luva" and " si1 "
// the highlighted id "si1".
TEST_F(StockScreenTest, OpensWithTheSearchAndHighlightOfTheAddressAndDropsTheHighlightAfterThreeSeconds)
{
    StockScreen* screen = open({ .initialQuery = QStringLiteral("  luva "), .highlightId = QStringLiteral(" si1 ") });
    EXPECT_EQ(screen->findChild<FilterBarSearchField*>()->text(), u"luva");
    // The very first request is examined, not the latest, because the search has to be in it
    // already. A page that loaded everything first and searched afterwards would end with the same
    // rows but fail here.
    const RecordedRequest first = itemRequests().front();
    EXPECT_EQ(first.queryValue("q"), u"luva");
    EXPECT_EQ(first.queryValue("is_kit"), u"0");
    EXPECT_EQ(first.queryValue("page"), u"1");
    EXPECT_EQ(first.queryValue("per_page"), u"50");
    // Until a header is clicked the sort key is left out altogether, which leaves the order to the
    // service.
    EXPECT_FALSE(first.query.hasQueryItem("sort"));
    // The key figures follow the search as the rows do, so their request carries the same text.
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/reports/summary").back().queryValue("q"), u"luva");
    EXPECT_EQ(shownNames(screen), QStringList { "Luva nitrílica M" });
    // The highlight shows as the selection of that row in the table.
    EXPECT_EQ(screen->table()->selectedIds(), QStringList { "si1" });
    // The three seconds pass on the fixture's clock, so the highlight's end is reached without
    // waiting for it.
    clock.advance(std::chrono::seconds(3));
    EXPECT_FALSE(screen->state().highlightId().has_value());
}

// Text made only of spaces trims to nothing and then counts as absent: the q key is missing from
// the request rather than sent empty, and the highlight holds no value rather than an empty id.
TEST_F(StockScreenTest, BlankAddressValuesAreNoSearchAndNoHighlight)
{
    StockScreen* screen = open({ .initialQuery = QStringLiteral("   "), .highlightId = QStringLiteral("  ") });
    EXPECT_FALSE(itemRequests().back().query.hasQueryItem("q"));
    EXPECT_FALSE(screen->state().highlightId().has_value());
    EXPECT_EQ(shownNames(screen).size(), 13) << "every supply";
}

// All cases act on one screen, one after the other, and what they set adds up. The kits tab
// expects the critical tag of the first case and the sort of the header clicks, and the return to
// supplies expects the membership chosen before it. Moving or removing a case therefore changes
// what the later ones must expect.
TEST_F(StockScreenTest, EachFilterSortAndTabSendsItsKeysFromTheFirstPage)
{
    StockScreen* screen = open();
    // One step of the run: a name for the failure trace, the gesture, and the checks on the
    // request it caused. Each gesture has to cause an item request, because the loop waits for one
    // more before it checks.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::function<void(const RecordedRequest&)> check;
    };
    const std::vector<Case> cases {
        { "the Críticos card", [&] { clickWidget(stockKpi(screen, "Críticos")); },
            [](const RecordedRequest& r) { EXPECT_EQ(r.queryValues("quantity_tags[]"), QStringList { "critical" }); } },
        { "the Vencidos card", [&] { clickWidget(stockKpi(screen, "Vencidos")); },
            [](const RecordedRequest& r) { EXPECT_EQ(r.queryValues("expiry_tags[]"), QStringList { "expired" }); } },
        { "the expiring card", [&] { clickWidget(stockKpi(screen, "Vencendo (30 dias)")); },
            [](const RecordedRequest& r) { EXPECT_EQ(r.queryValue("expiring_days"), u"30"); } },
        { "a column header", [&] { clickHeader(screen, "Quantidade"); },
            [](const RecordedRequest& r) {
                // The title on screen and the key sent differ: "Quantidade" sorts by
                // current_quantity. The first click sorts ascending and the second turns the same
                // column to descending.
                EXPECT_EQ(r.queryValue("sort"), u"current_quantity");
                EXPECT_EQ(r.queryValue("order"), u"asc");
            } },
        { "the same header again", [&] { clickHeader(screen, "Quantidade"); },
            [](const RecordedRequest& r) { EXPECT_EQ(r.queryValue("order"), u"desc"); } },
        { "a kit membership",
            [&] {
                // An ASSERT inside a lambda leaves only the lambda. If the option can't be chosen,
                // the failure is noted and the loop still goes on to its own wait for a request.
                ASSERT_TRUE(chooseOption(screen->findChild<AppChipSelect*>("stockMembershipChip"), "Apenas em kit"));
            },
            [](const RecordedRequest& r) { EXPECT_EQ(r.queryValue("kit_membership"), u"in_kit"); } },
        { "the kits tab", [&] { clickStockTab(screen, 1); },
            [](const RecordedRequest& r) {
                // The membership filter belongs to supplies, so it is held back on the kits tab
                // but not forgotten: the next case finds in_kit in the request again once the
                // supplies tab is back.
                EXPECT_EQ(r.queryValue("is_kit"), u"1");
                EXPECT_FALSE(r.query.hasQueryItem("kit_membership")) << "supplies only";
                EXPECT_EQ(r.queryValue("sort"), u"current_quantity") << "the sort survives the tab";
                EXPECT_EQ(r.queryValues("quantity_tags[]"), QStringList { "critical" }) << "filters stay";
            } },
        { "back on supplies", [&] { clickStockTab(screen, 0); },
            [](const RecordedRequest& r) { EXPECT_EQ(r.queryValue("kit_membership"), u"in_kit"); } },
        { "Limpar filtros", [&] { Q_EMIT screen->findChild<FilterBar*>()->clearFiltersRequested(); },
            [](const RecordedRequest& r) {
                // By now the run has set a quantity tag, an expiry tag, the 30-day window and a
                // membership, so clearing has something of each kind to remove. The keys must be
                // gone from the request, not sent empty.
                EXPECT_FALSE(r.query.hasQueryItem("quantity_tags[]"));
                EXPECT_FALSE(r.query.hasQueryItem("expiry_tags[]"));
                EXPECT_FALSE(r.query.hasQueryItem("expiring_days"));
                EXPECT_FALSE(r.query.hasQueryItem("kit_membership"));
                EXPECT_EQ(r.queryValue("sort"), u"current_quantity") << "the sort is no filter";
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the gesture, so that waiting for one more can't be satisfied by a request
        // of an earlier case.
        const size_t before = itemRequests().size();
        c.act();
        ASSERT_TRUE(settled(screen, before + 1));
        const RecordedRequest request = itemRequests().back();
        EXPECT_EQ(request.queryValue("page"), u"1");
        c.check(request);
    }
    EXPECT_FALSE(service().requestsTo("GET", "/v1/stock/reports/summary").back().query.hasQueryItem("quantity_tags[]"))
        << "the key figures ignore the tags";
}

// The tags live in one set per menu, reached in three ways: the tick box, the badge beside it and
// the key figure card. The steps build on each other, and after each one the request, the button's
// count and the open menu have to agree.
TEST_F(StockScreenTest, TagMenusShowBadgesStayOpenWhileTickingAndClearTheirOwnSet)
{
    StockScreen* screen = open();
    auto* quantity = screen->findChild<StockTagFilterButton*>("stockQuantityChip");
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->text(), u"Quantidade");
    clickWidget(quantity);
    AppPopupPanel* menu = quantity->openMenu();
    ASSERT_TRUE(menu);
    QStringList badges;
    for (StockStatusBadge* badge : menu->findChildren<StockStatusBadge*>())
        badges.append(badge->label());
    // The clinic's own thresholds may stand between the fixed options, so only the lower bound and
    // the two ends are checked, not the exact number.
    ASSERT_GE(badges.size(), 2);
    EXPECT_EQ(badges.first(), u"Crítico");
    EXPECT_EQ(badges.last(), u"Normal");
    // Ticks or unticks a box by its key and tells whether the page settled on one more request.
    // Its result is wrapped in an ASSERT by the callers, so the checks on the latest request never
    // read an older one.
    const auto tick = [&](const QString& key) {
        const size_t before = itemRequests().size();
        clickWidget(menu->findChild<QCheckBox*>(QStringLiteral("stockTag:") + key));
        return settled(screen, before + 1);
    };
    // Looks the entry up on each use instead of holding a pointer, which stays right even if the
    // menu builds its entries anew.
    const auto clearEntry = [&] { return menu->findChild<QPushButton*>("stockTagClear"); };
    // isVisibleTo asks whether the entry would show whenever the menu does, so the answer doesn't
    // depend on whether the menu itself is on screen at that moment.
    EXPECT_FALSE(clearEntry()->isVisibleTo(menu)) << "nothing to clear yet";

    // A click on the badge ticks its box as well.
    const size_t first = itemRequests().size();
    // The last badge is "Normal", so this click puts the key normal into the set.
    clickWidget(menu->findChildren<StockStatusBadge*>().last());
    ASSERT_TRUE(settled(screen, first + 1));
    ASSERT_TRUE(tick("critical"));
    EXPECT_EQ(quantity->openMenu(), menu) << "the menu stays open while ticking";
    // Here normal was ticked first and critical second, yet critical is sent first: the keys go
    // out in the order of the menu, not in that of the ticks.
    EXPECT_EQ(itemRequests().back().queryValues("quantity_tags[]"), (QStringList { "critical", "normal" }));
    EXPECT_EQ(quantity->text(), u"Quantidade (2)");
    EXPECT_TRUE(clearEntry()->isVisibleTo(menu));

    // The same box again takes its key out. Two ticks less one leaves normal alone, and the button
    // counts down with it.
    ASSERT_TRUE(tick("critical"));
    EXPECT_EQ(itemRequests().back().queryValues("quantity_tags[]"), QStringList { "normal" }) << "unticking removes";
    EXPECT_EQ(quantity->text(), u"Quantidade (1)");

    // The key figure card ticks the same box in the open menu and keeps the other tag.
    size_t before = itemRequests().size();
    // Only normal is ticked at this point. The card adds critical to it rather than replacing the
    // set, so the button goes from 1 to 2.
    clickWidget(stockKpi(screen, "Críticos"));
    ASSERT_TRUE(settled(screen, before + 1));
    EXPECT_TRUE(menu->findChild<QCheckBox*>("stockTag:critical")->isChecked());
    EXPECT_EQ(quantity->text(), u"Quantidade (2)");

    // The expiry menu keeps its own set when the quantity one is cleared.
    before = itemRequests().size();
    // Fills the expiry set through its card, so the clearing that follows has another menu's tag
    // it must leave alone.
    clickWidget(stockKpi(screen, "Vencidos"));
    ASSERT_TRUE(settled(screen, before + 1));
    before = itemRequests().size();
    clickWidget(clearEntry());
    ASSERT_TRUE(settled(screen, before + 1));
    EXPECT_FALSE(itemRequests().back().query.hasQueryItem("quantity_tags[]"));
    EXPECT_EQ(itemRequests().back().queryValues("expiry_tags[]"), QStringList { "expired" });
    // An empty set shows the bare label, without a count of zero.
    EXPECT_EQ(quantity->text(), u"Quantidade");
    EXPECT_FALSE(clearEntry()->isVisibleTo(menu));
    EXPECT_EQ(screen->findChild<StockTagFilterButton*>("stockExpiryChip")->text(), u"Vencimento (1)");

    // The same button opens and closes the menu. The closing is waited for, since the menu may
    // still be there when the click returns.
    clickWidget(quantity);
    EXPECT_TRUE(waitUntil([&] { return !quantity->openMenu(); })) << "a second tap closes the menu";
}

// The rows do not wait for the clinic's alert rules; the tag menus offer their fixed options until the rules'
// thresholds are in, and the rules are read once.
TEST_F(StockScreenTest, TheRowsDoNotWaitForTheAlertRulesWhoseThresholdsJoinTheTagMenus)
{
    // Opens a tag menu, reads its badge labels in order and closes it again. It waits until the
    // menu is gone, because the button toggles: on a menu still open, the next call's click would
    // close it instead of opening it. A menu that doesn't open gives an empty list. The screen is
    // a parameter since two of them are asked here.
    const auto menuBadges = [](StockScreen* screen, const char* chip) {
        auto* button = screen->findChild<StockTagFilterButton*>(chip);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QStringList badges;
        if (AppPopupPanel* menu = button->openMenu()) {
            for (StockStatusBadge* badge : menu->findChildren<StockStatusBadge*>())
                badges.append(badge->label());
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            waitUntil([button] { return !button->openMenu(); });
        }
        return badges;
    };
    // Has to be in place before the page opens, as the page asks for the rules while it loads. The
    // request is then left without an answer, and rows that waited for it would never appear.
    service().replace("GET", "/v1/stock/alert-rules", FakeAnswer::hanging());
    StockScreen* screen = open();
    EXPECT_EQ(shownNames(screen).size(), 13) << "the rows are shown while the rules are on their way";
    // Without thresholds each menu has just its two fixed options.
    EXPECT_EQ(menuBadges(screen, "stockQuantityChip"), (QStringList { "Crítico", "Normal" }));
    EXPECT_EQ(menuBadges(screen, "stockExpiryChip"), (QStringList { "Vencido", "Sem validade" }));

    // One threshold for each menu: the quantity one has a label that is shown as it is, the expiry
    // one has none and gets its text from the days, 15 giving "Vence em 15d".
    const QJsonObject rule { { "quantity_thresholds",
                                 QJsonArray { QJsonObject { { "value", 5 }, { "label", "Quase no fim" } } } },
        { "expiry_thresholds", QJsonArray { QJsonObject { { "days", 15 } } } } };
    service().replace("GET", "/v1/stock/alert-rules", FakeAnswer::json(QJsonObject { { "rule", rule } }));
    // A second page is made because the first one's question for the rules stays unanswered; the
    // new one asks again and gets the rule.
    StockScreen* again = show(new StockScreen({}));
    ASSERT_TRUE(settled(again, itemRequests().size()));
    // Each try opens the menu, counts its badges and closes it, until the rules have landed. Three
    // is the two fixed options plus the one threshold.
    ASSERT_TRUE(waitUntil([&] { return menuBadges(again, "stockQuantityChip").size() == 3; }));
    EXPECT_EQ(menuBadges(again, "stockQuantityChip"), (QStringList { "Crítico", "Quase no fim", "Normal" }));
    EXPECT_EQ(menuBadges(again, "stockExpiryChip"), (QStringList { "Vencido", "Vence em 15d", "Sem validade" }));
    // Counted once the thresholds are in, so the search that follows is the only thing that could
    // raise it.
    const size_t rulesRead = service().requestsTo("GET", "/v1/stock/alert-rules").size();
    const size_t before = itemRequests().size();
    searchStock(again, "luva");
    ASSERT_TRUE(settled(again, before + 1));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/alert-rules").size(), rulesRead) << "the rules are read once";

    // Thresholds that come in while the menu is open join it in place, the ticks kept.
    auto* quantity = again->findChild<StockTagFilterButton*>("stockQuantityChip");
    // An answer without a rule yields the fixed options alone, which puts the button back to how
    // it stands before the rules land. The tick is set before the menu opens, so the menu starts
    // out with it.
    quantity->setOptions(stockTagOptionsFromRules({}).quantity);
    quantity->setSelected({ QStringLiteral("normal") });
    quantity->toggleMenu();
    AppPopupPanel* menu = quantity->openMenu();
    ASSERT_TRUE(menu);
    // The options change under the open menu. The pointer comparison below tells an update in
    // place from a menu closed and opened again.
    quantity->setOptions(stockTagOptionsFromRules(QJsonObject { { "rule", rule } }).quantity);
    EXPECT_EQ(quantity->openMenu(), menu) << "the menu stays open";
    QStringList badges;
    for (StockStatusBadge* badge : menu->findChildren<StockStatusBadge*>())
        badges.append(badge->label());
    EXPECT_EQ(badges, (QStringList { "Crítico", "Quase no fim", "Normal" }));
    // Ticks go by key, not by place: normal was the second entry and is the third now, and it
    // keeps its tick. The entry that took the second place gets none.
    EXPECT_TRUE(menu->findChild<QCheckBox*>("stockTag:normal")->isChecked());
    EXPECT_FALSE(menu->findChild<QCheckBox*>("stockTag:critical")->isChecked());
    EXPECT_TRUE(menu->findChild<QPushButton*>("stockTagClear")->isVisibleTo(menu));
}

// Covers how a clinic's rule becomes menu options, with no page involved. The thresholds keep the
// order of the rule, unsorted: 5.5, 10 and 3 stay as they came. Each one without a colour turns
// orange, and a missing label is made from the value.
TEST(StockTagOptionsTest, TheClinicsThresholdsSitBetweenTheFixedOptionsWithTheirKeysAndFallbacks)
{
    const QJsonObject rule { { "quantity_thresholds",
                                 QJsonArray { QJsonObject { { "value", 5.5 } }, QJsonObject { { "value", 10.0 } },
                                     QJsonObject { { "value", 3 }, { "label", "Pouco" }, { "color", "yellow" } } } },
        { "expiry_thresholds",
            QJsonArray { QJsonObject { { "days", 7.9 }, { "label", "Uma semana" } }, QJsonObject {},
                QJsonObject { { "days", 4000 }, { "color", "red" } } } } };
    const StockTagOptions options = stockTagOptionsFromRules(QJsonObject { { "rule", rule } });
    // The number goes into the key in its shortest form: 5.5 gives quantity_5.5 and 10.0 gives
    // quantity_10. It doubles as the label when none is set, so the last threshold shows "Pouco"
    // while its key is still quantity_3.
    EXPECT_EQ(options.quantity,
        (QList<StockTagOption> { { "red", "critical", "Crítico" }, { "orange", "quantity_5.5", "5.5" },
            { "orange", "quantity_10", "10" }, { "yellow", "quantity_3", "Pouco" }, { "green", "normal", "Normal" } }));
    // Days are cut to whole ones, not rounded: 7.9 gives expiring_7. The empty threshold falls
    // back on every part at once, to orange, 0 days and a label made from them.
    EXPECT_EQ(options.expiry,
        (QList<StockTagOption> { { "red", "expired", "Vencido" }, { "orange", "expiring_7", "Uma semana" },
            { "orange", "expiring_0", "Vence em 0d" }, { "red", "expiring_4000", "Vence em 4000d" },
            { "gray", "none", "Sem validade" } }))
        << "a threshold without days counts as 0, and a long one is offered as the clinic set it";
}

// The page makes one item request on opening, and the counts awaited here build on that: 2 once a
// date is chosen, still 2 after a cancelled choice, 3 once the date is dropped.
TEST_F(StockScreenTest, TheExpiryDateChipSendsTheChosenDayAndItsCloseButtonDropsIt)
{
    StockScreen* screen = open();
    QPushButton* chip = screen->findChild<QPushButton*>("stockExpiresChip");
    // The answer is queued before the click, so the picker's question is answered without anyone
    // working the dialog. The service gets the day as 2027-03-31, while the chip shows it as
    // 31/03/2027.
    answers().answerNext(datePickerKey, QVariant(QDate(2027, 3, 31)));
    chip->click();
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(itemRequests().back().queryValue("expires_before"), u"2027-03-31");
    EXPECT_EQ(chip->text(), u"Vence até 31/03/2027");
    // An empty answer stands for a cancelled picker. The date chosen before must survive it.
    answers().answerNext(datePickerKey, std::nullopt);
    chip->click();
    EXPECT_EQ(itemRequests().size(), 2u) << "cancelling changes nothing";
    // No answer is queued this time, so the real dialog opens and its title can be read.
    chip->click();
    AppDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<AppDialog>()) != nullptr; }));
    EXPECT_EQ(picker->windowTitle(), u"Vence até");
    // Closed again and waited for, so the click that follows doesn't meet a page still covered by
    // the dialog.
    picker->reject();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<AppDialog>() == nullptr; }));
    screen->findChild<FilterBar*>()->setExpanded(true);
    ASSERT_TRUE(clickTip(screen, "Limpar data"));
    ASSERT_TRUE(settled(screen, 3));
    EXPECT_FALSE(itemRequests().back().query.hasQueryItem("expires_before"));
}

// The list shrinks while the manager pages through it. The first two answers speak of 3 pages, the
// third says that only 2 are left although page 3 was asked for, and the page then asks for page 1
// by itself.
TEST_F(StockScreenTest, PagesThroughTheListAndGoesBackToPageOneWhenThePageIsGone)
{
    // Counts the answers given. The service's lambda holds it by reference, so it has to live as
    // long as requests may come in, which is until the test ends.
    int asked = 0;
    service().replace("GET", "/v1/stock/items", [&asked](const RecordedRequest& r) {
        ++asked;
        const int page = r.queryValue("page").toInt();
        const QJsonArray one { QJsonObject {
            { "id", QString("p%1").arg(page) }, { "name", QString("Item %1").arg(page) } } };
        // After the second page the list shrinks to two pages.
        return FakeAnswer::json(stockPageAnswer(one, page, asked > 2 ? 2 : 3, asked > 2 ? 60 : 120));
    });
    StockScreen* screen = open();
    // The range comes from the page number and the 50 rows of a page, not from the rows received:
    // the answer holds a single item and the text still says 1–50.
    EXPECT_TRUE(shows(screen, "Mostrando 1–50 de 120"));
    EXPECT_TRUE(shows(screen, "Página 1 de 3"));
    ASSERT_TRUE(clickTip(screen, "Próxima página"));
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(itemRequests().back().queryValue("page"), u"2");
    EXPECT_EQ(shownNames(screen), QStringList { "Item 2" });
    ASSERT_TRUE(clickTip(screen, "Próxima página"));
    // One click leads to two requests, 3 and 4: the page that is gone and the return to the first.
    // Waiting for 3 alone would let the checks run before the second of them.
    ASSERT_TRUE(settled(screen, 4));
    EXPECT_EQ(itemRequests().at(2).queryValue("page"), u"3");
    EXPECT_EQ(itemRequests().at(3).queryValue("page"), u"1") << "page 3 of 2 asks for the first page";
    EXPECT_EQ(shownNames(screen), QStringList { "Item 1" });
    EXPECT_TRUE(shows(screen, "Página 1 de 2"));
}

// Two loads cross: the silent refresh goes out first and is answered last. What counts is which
// load was asked for last, not which answer lands last.
TEST_F(StockScreenTest, ASilentRefreshAnsweredLateNeverReplacesTheRowsOfANewerSearch)
{
    StockScreen* screen = open();
    // The answer depends on the search. The refresh has none and gets the old row after 300 ms;
    // the search gets the new one at once. It is put in place after the page opened, so the first
    // load isn't held up.
    service().replace("GET", "/v1/stock/items", [](const RecordedRequest& r) {
        if (r.queryValue("q").isEmpty())
            return FakeAnswer::json(stockPageAnswer({ QJsonObject { { "id", "old" }, { "name", "Antigo" } } }, 1, 1, 1))
                .after(std::chrono::milliseconds(300));
        return FakeAnswer::json(stockPageAnswer({ QJsonObject { { "id", "new" }, { "name", "Novo" } } }, 1, 1, 1));
    });
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(waitUntil([&] { return itemRequests().size() == 2; })) << "the 30 s refresh went out";
    searchStock(screen, "novo");
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen) == QStringList { "Novo" }; }));
    // Without this wait the last checks could pass simply because the late answer hadn't landed
    // yet.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", QStringLiteral("/v1/stock/items")))
        << "the refresh's answer came";
    EXPECT_EQ(shownNames(screen), QStringList { "Novo" });
    EXPECT_TRUE(notices().isEmpty()) << "a refresh says nothing";
}

// A refresh that brings the same items must leave the keyboard user where they were: same current
// row, same selection, and Enter opening that very item.
TEST_F(StockScreenTest, TheRowReachedWithTheArrowsStaysCurrentThroughARefreshOfTheSameItemsAndEnterOpensIt)
{
    StockScreen* screen = open();
    arrowDown(screen, 3);
    const QString chosen = currentRowId(screen);
    // An empty id here would make the later comparison pass with no row current at all.
    ASSERT_FALSE(chosen.isEmpty());
    const QStringList names = shownNames(screen);
    // Starts counting before the refresh. A model reset makes views drop their current index and
    // selection, so the rows have to be brought up to date without one.
    const QSignalSpy resets(screen->table()->model(), &QAbstractItemModel::modelReset);
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(settled(screen, 2)) << "the 30 s refresh was answered";
    EXPECT_EQ(shownNames(screen), names);
    EXPECT_EQ(currentRowId(screen), chosen);
    EXPECT_EQ(screen->table()->selectedIds(), QStringList { chosen });
    EXPECT_EQ(resets.count(), 0) << "the narrow page's cards share the rows";
    QTest::keyClick(screen->table()->view(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockItemViewDialog>() != nullptr; }));
    EXPECT_EQ(visibleDialog<StockItemViewDialog>()->item().value(u"id").toString(), chosen);
}

// The current row is tied to the item's id, not to its place. The refreshed list puts a new item
// on top and the chosen one second, under a new name, and the selection has to move along with it.
TEST_F(StockScreenTest, ARefreshWithOtherItemsShowsThemAndTheCurrentRowStaysOnItsItem)
{
    StockScreen* screen = open();
    arrowDown(screen, 3);
    // Takes the page's own record and changes only the name, so the id that ties the row to its
    // item stays the same.
    QJsonObject kept = screen->table()->view()->currentIndex().data(JsonRecordModel::RecordRole).toJsonObject();
    ASSERT_FALSE(kept.isEmpty());
    kept.insert("name", QStringLiteral("Renomeado"));
    const QJsonObject added { { "id", "novo" }, { "name", "Gaze estéril" } };
    service().replace("GET", "/v1/stock/items", FakeAnswer::json(stockPageAnswer({ added, kept }, 1, 1, 2)));
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(settled(screen, 2)) << "the 30 s refresh was answered";
    EXPECT_EQ(shownNames(screen), (QStringList { "Gaze estéril", "Renomeado" }));
    EXPECT_EQ(currentRowId(screen), kept.value(u"id").toString());
    EXPECT_EQ(screen->table()->selectedIds(), QStringList { kept.value(u"id").toString() });
}

// The same failed answer is treated in two ways. After the automatic refresh nothing is said;
// after a press on "Atualizar" the user is told. The rows already shown stay in both cases.
TEST_F(StockScreenTest, NoRefreshWhileADialogCoversThePageAndAFailedLoadKeepsTheRows)
{
    StockScreen* screen = open();
    const QStringList before = shownNames(screen);
    service().replace("GET", "/v1/stock/items", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(waitUntil([&] { return !screen->state().page().isLoading(); }));
    EXPECT_TRUE(notices().isEmpty()) << "a silent load fails without a word";
    ASSERT_TRUE(clickTip(screen, "Atualizar"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    // Only the page's own opening words are checked, as what follows them comes from the failure.
    EXPECT_TRUE(notices().back().startsWith("Erro ao carregar estoque: ")) << notices().back().toStdString();
    EXPECT_EQ(shownNames(screen), before);
}

// The search "kit" matches no supply but two kits, so the empty supplies tab points to the other
// one. Accepting the offer changes the tab and keeps the search, which is why q is checked along
// with is_kit.
TEST_F(StockScreenTest, ASearchWithoutSuppliesOffersTheKitsThatMatchIt)
{
    StockScreen* screen = open();
    searchStock(screen, "kit");
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Ver em Kits") != nullptr; }));
    EXPECT_TRUE(shows(screen, "Nenhum insumo com esse nome, mas há 2 em Kits (itens com unidade kit ficam lá)."));
    ASSERT_TRUE(click(screen, "Ver em Kits"));
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).size() == 2; }));
    EXPECT_EQ(itemRequests().back().queryValue("is_kit"), u"1");
    EXPECT_EQ(itemRequests().back().queryValue("q"), u"kit");
}

TEST_F(StockScreenTest, AnEmptyStockAndAnEmptyKitsTabEachShowTheirOwnEmptyState)
{
    // Every item request gets this empty page, whichever tab asks, so the differing texts and
    // icons can only come from the tab that is open.
    service().replace("GET", "/v1/stock/items", FakeAnswer::json(stockPageAnswer(QJsonArray(), 1, 1, 0)));
    StockScreen* screen = open();
    // Reads the icon of the empty state on view only, passing over hidden ones. It gives an empty
    // string when none is visible, which matches no expected icon.
    const auto emptyIcon = [screen] {
        for (const EmptyState* empty : screen->findChildren<EmptyState*>())
            if (empty->isVisible())
                return empty->iconName();
        return QString();
    };
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Nenhum item no estoque"); }));
    EXPECT_TRUE(shows(screen, "Cadastre itens para controlar seu estoque."));
    EXPECT_NE(button(screen, "Novo item"), nullptr);
    EXPECT_EQ(emptyIcon(), u"inventory_2");
    clickStockTab(screen, 1);
    ASSERT_TRUE(settled(screen, 2));
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Nenhum kit cadastrado"); }));
    EXPECT_TRUE(shows(screen, "Cadastre kits para agrupar insumos usados em procedimentos."));
    EXPECT_EQ(emptyIcon(), u"folder");
    // The other tab's text has to be gone, not merely joined by this one; the way back to the
    // supplies checks the same the other way round.
    EXPECT_FALSE(shows(screen, "Nenhum item no estoque"));
    clickStockTab(screen, 0);
    ASSERT_TRUE(settled(screen, 3));
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Nenhum item no estoque"); }));
    EXPECT_FALSE(shows(screen, "Nenhum kit cadastrado"));
}

// A click on the kit's name folds it out and in. Components that were fetched are kept for the
// next unfolding, while a failed fetch isn't kept, so opening the kit again asks once more.
TEST_F(StockScreenTest, AKitUnfoldsWithItsComponentsFetchedOnceAndAFailedFetchIsToldAndRetried)
{
    StockScreen* screen = open();
    clickStockTab(screen, 1);
    ASSERT_TRUE(settled(screen, 2));
    // Counts the fetches for this one kit. Three clicks, open, closed and open again, must leave
    // it at 1.
    const auto componentCalls
        = [this] { return service().requestsTo("GET", "/v1/stock/items/si12/kit-components").size(); };
    clickCell(screen, "si12", "name");
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains("↳ Resina composta A2 x1/kit"); }));
    // A component has a row of its own, under an id built on its kit's. Its amount is worked out
    // for the kits in stock, not copied from the supply.
    EXPECT_EQ(shownRow(screen, "kit:si12:0").value("_quantity").toString(), u"2 un") << "1 per kit × 2 kits";
    clickCell(screen, "si12", "name");
    EXPECT_FALSE(shownNames(screen).contains("↳ Resina composta A2 x1/kit"));
    clickCell(screen, "si12", "name");
    EXPECT_TRUE(shownNames(screen).contains("↳ Resina composta A2 x1/kit"));
    EXPECT_EQ(componentCalls(), 1u);

    // The failure is told in a row under the kit, in the place where the components would stand.
    service().replace("GET", "/v1/stock/items/si13/kit-components", FakeAnswer::json(QJsonObject {}, 500));
    clickCell(screen, "si13", "name");
    ASSERT_TRUE(waitUntil(
        [&] { return shownNames(screen).contains("Não foi possível carregar a composição. Abra o kit de novo."); }));
    service().replace(
        "GET", "/v1/stock/items/si13/kit-components", FakeAnswer::json(QJsonObject { { "components", QJsonArray() } }));
    // Two clicks are needed: the first folds the kit with its error row, the second opens it and
    // fetches again. The answer is now a valid empty list, which reads as a kit without
    // composition rather than as an error.
    clickCell(screen, "si13", "name");
    clickCell(screen, "si13", "name");
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains("Kit sem composição cadastrada."); }));
}

// Across all units a new item or kit asks first in which clinic it is made; a cancelled choice opens no form,
// and in one clinic the form opens at once.
TEST_F(StockScreenTest, CreatingAcrossAllUnitsAsksForTheClinicFirst)
{
    StockScreen* screen = open();
    // The scope changes after the page has opened, so the buttons have to go by the user as they
    // are when pressed, not as they were at the start.
    changeUser({ { "unit_scope", "all" } });
    answers().answerNext(UnitSelectionDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(screen, QStringLiteral("Novo item")));
    // The queued answer disappears once the question has been put, which shows that the clinic was
    // asked for. The wait also keeps the check for "no form" from running too early.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(UnitSelectionDialog::dialogKey); }));
    settleLayouts();
    EXPECT_EQ(visibleDialog<StockItemFormDialog>(), nullptr) << "no clinic, no form";

    ASSERT_TRUE(click(screen, QStringLiteral("Novo kit")));
    UnitSelectionDialog* units = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (units = visibleDialog<UnitSelectionDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(units, QStringLiteral("criar um kit"))) << shownTexts(units).join(u'|').toStdString();
    // Choosing a clinic moves the user into it through the service, and the form follows. The
    // scope checked below is then a single clinic, which is why the next "Novo item" has nothing
    // to ask.
    units->unitButtons().first()->click();
    StockItemFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<StockItemFormDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/units/switch").size(), 1U);
    EXPECT_FALSE(readProvider(authProvider).isAllUnitsScope());
    // Clears the form away. Otherwise the next search for a visible form could find this one and
    // pass without a new one opening.
    closeTopLevelsBut(&window());

    ASSERT_TRUE(click(screen, QStringLiteral("Novo item")));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockItemFormDialog>() != nullptr; }));
    EXPECT_EQ(visibleDialog<UnitSelectionDialog>(), nullptr) << "one clinic: no question";
    // Still the one switch made for the kit: creating within a single clinic sends none.
    EXPECT_EQ(service().requestsTo("POST", "/v1/units/switch").size(), 1U);
}

// A new item whose answer was lost may be stored: "Cancelar" has the page read its list again, where it shows
// once, so a second "Novo item" is no guess.
TEST_F(StockScreenTest, ANewItemLeftAfterALostAnswerIsReadAgain)
{
    StockScreen* screen = open();
    // The service carries out the save and then loses its answer, so the page can't tell whether
    // the item exists. It must be set before the form is sent.
    service().injectFault("POST", "/v1/stock/items", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(screen, QStringLiteral("Novo item")));
    StockItemFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<StockItemFormDialog>()) != nullptr; }));
    type(findNamed<QLineEdit>(form, "stockItemName"), QStringLiteral("Gaze estéril"));
    auto* category = findNamed<AppSelectField>(form, "stockItemCategory");
    ASSERT_TRUE(category);
    ASSERT_TRUE(chooseOption(category, QStringLiteral("Descartáveis")));
    auto* place = findNamed<AppSelectField>(form, "estoque-3");
    ASSERT_TRUE(place);
    ASSERT_TRUE(chooseOption(place, QStringLiteral("Almoxarifado")));
    ASSERT_TRUE(click(form, QStringLiteral("Cadastrar")));
    ASSERT_TRUE(waitUntil([&] { return told(*form, ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(pressable(form, "Cancelar"));
    // Counted right before "Cancelar", so only a read caused by leaving the form satisfies the
    // wait.
    const size_t reads = itemRequests().size();
    ASSERT_TRUE(clickOnceEnabled(form, QStringLiteral("Cancelar")));
    ASSERT_TRUE(settled(screen, reads + 1)) << "the page reads its list again";
    // Exactly one is the point: none would mean that the save was lost or the list not read, two
    // that the item was sent twice. The single POST below rules out a repeat behind the user's
    // back.
    EXPECT_EQ(shownNames(screen).count(QStringLiteral("Gaze estéril")), 1);
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/items").size(), 1u);
}

TEST_F(StockScreenTest, FitsTheSmallWindowInLightAndDark)
{
    StockScreen* screen = open();
    // The kits tab with one kit unfolded is used, so the pictures show component rows as well as
    // plain ones.
    clickStockTab(screen, 1);
    ASSERT_TRUE(settled(screen, 2));
    clickCell(screen, "si12", "name");
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).size() > 2; }));
    for (const ThemeMode mode : { ThemeMode::light, ThemeMode::dark }) {
        readProvider(themeModeProvider).set(mode);
        for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
            resizeWindow(size.width(), size.height());
            // The theme's queued repaints go first.
            QTest::qWait(50);
            settleLayouts();
            // One picture for each theme and width, named for instance stock_page_dark_1024.
            grabToPng(&window(),
                QStringLiteral("stock_page_%1_%2").arg(mode == ThemeMode::dark ? "dark" : "light").arg(size.width()));
            // Content that needs more room than the window would make the page wider than the size
            // asked for.
            EXPECT_LE(screen->width(), size.width());
        }
    }
}

// Fixes the order and look of the header's buttons, then the accents of the key figures. A new
// action, or one moved, has to be entered in the list below at its place.
TEST_F(StockScreenTest, TheHeaderOffersItsActionsInOrder)
{
    StockScreen* screen = open();
    QStringList shown;
    for (QWidget* action : screen->findChild<PageHeader*>()->actions()) {
        const auto* button = qobject_cast<QAbstractButton*>(action);
        ASSERT_NE(button, nullptr);
        // A button that shows only an icon has no text and is listed by its tooltip, as
        // "Atualizar" is.
        shown.append(button->text().isEmpty() ? button->toolTip() : button->text());
    }
    EXPECT_EQ(shown,
        (QStringList { "Novo item", "Novo kit", "Modelos de uso", "Pedido feito", "Davidadudo por IA", "Revezazu DE",
            "Relatórios", "Configurações", "Atualizar" }));
    // An unknown label falls back to the settings style. None of the checks below expects that
    // one, so a missing button fails there instead of passing.
    const auto styleOf = [&](const QString& label) {
        for (AppCreateButton* button : screen->findChildren<AppCreateButton*>())
            if (button->text() == label)
                return button->style();
        return AppCreateButtonStyle::settings;
    };
    EXPECT_EQ(styleOf("Novo item"), AppCreateButtonStyle::primary);
    EXPECT_EQ(styleOf("Novo kit"), AppCreateButtonStyle::accent);
    EXPECT_EQ(styleOf("Relatórios"), AppCreateButtonStyle::report);
    // Gives no icon for an unknown label, which equals none of the expected kinds.
    const auto iconOf = [&](const QString& label) {
        for (AppCreateButton* button : screen->findChildren<AppCreateButton*>())
            if (button->text() == label)
                return button->leadingIcon();
        return std::optional<AppIconKind>();
    };
    EXPECT_EQ(iconOf("Novo item"), AppIconKind::add);
    EXPECT_EQ(iconOf("Novo kit"), AppIconKind::folder);
    EXPECT_EQ(iconOf("Pedido feito"), AppIconKind::shoppingCart);
    EXPECT_EQ(iconOf("Davidadudo por IA"), AppIconKind::autoAwesome);
    EXPECT_EQ(iconOf("Revezazu DE"), AppIconKind::insights);
    const auto* tabs = screen->findChild<AppTabBar*>(QStringLiteral("stockTabs"));
    EXPECT_EQ(tabs->tabIconKind(0), AppIconKind::inventory);
    EXPECT_EQ(tabs->tabIconKind(1), AppIconKind::folder);

    // The alarming figures are red on a pale red, the money and the soon-expiring gold on cream.
    const AppColorsExt& colors = appColors();
    for (const auto& [label, accent] : std::initializer_list<std::pair<const char*, QColor>> {
             { "Críticos", colors.danger }, { "Vencendo (30 dias)", colors.gold600 }, { "Vencidos", colors.danger },
             { "Valor total", colors.gold600 } })
        EXPECT_EQ(stockKpi(screen, label)->look().iconColor, accent) << label;
    // An invalid colour means that no accent was set on the card.
    EXPECT_FALSE(stockKpi(screen, "Insumos")->look().iconColor.isValid()) << "the count stays neutral";
    settleLayouts();
    grabToPng(screen, QStringLiteral("stock_screen_header"));
}

// Walks the whole life of a mark: ticking, sending, the badge on the row, taking the mark off, and
// a removal whose answer is lost. Each part works on the rows the former one left, so si4 is still
// marked when the last part needs it.
TEST_F(StockScreenTest, PedidoFeitoMarksTheTickedItemsAndTheBadgeTakesTheMarkOff)
{
    StockScreen* screen = open();
    ASSERT_TRUE(click(screen, "Pedido feito"));
    ASSERT_TRUE(waitUntil([&] {
        return shows(screen, "Marque os itens que você já pediu. Dá para buscar e filtrar sem perder o que já marcou.");
    }));
    // With nothing ticked there is nothing to send.
    EXPECT_FALSE(button(screen, "Marcar como solicitado")->isEnabled());
    // In this mode a click on a row ticks it and a second one unticks it. The four clicks leave
    // si1 and si4: si3 went in and out again.
    clickCell(screen, "si1", "name");
    clickCell(screen, "si3", "name");
    clickCell(screen, "si3", "name");
    clickCell(screen, "si4", "name");
    EXPECT_TRUE(shows(screen, "2 itens marcados"));
    EXPECT_TRUE(shownRow(screen, "si1").value("_name").toString().startsWith(u"☑"));
    // Counted before the marks are sent, so the reload that follows them can be told from the
    // loads before.
    const size_t loads = itemRequests().size();
    ASSERT_TRUE(click(screen, "Marcar como solicitado"));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/stock/items/requested").empty(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/items/requested").back().json().toObject(),
        (QJsonObject { { "item_ids", QJsonArray { "si1", "si4" } }, { "requested", true } }));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Itens marcados para compra."); }));
    ASSERT_TRUE(waitUntil([&] { return itemRequests().size() > loads; })) << "a silent reload";
    // A stored mark ends the ticking mode, and clicks on the rows act as usual again.
    EXPECT_FALSE(screen->state().requests().isOn());

    // Queued ahead of the click on the badge, which asks for confirmation before it takes a mark
    // off.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(
        waitUntil([&] { return shownRow(screen, "si1").value("_status").toString().startsWith("Solicitado"); }));
    clickCell(screen, "si1", "status");
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/stock/items/requested").size() == 2; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/items/requested").back().json().toObject(),
        (QJsonObject { { "item_ids", QJsonArray { "si1" } }, { "requested", false } }));

    // An un-marking whose answer was lost may be stored: told as unknown, and the list is read again.
    ASSERT_TRUE(
        waitUntil([&] { return !shownRow(screen, "si1").value("_status").toString().startsWith("Solicitado"); }));
    // Lets any load still on its way finish, so the count taken below belongs to the next step
    // alone.
    ASSERT_TRUE(settled(screen, itemRequests().size()));
    service().replace("POST", "/v1/stock/items/requested", FakeAnswer::dropped());
    const size_t before = itemRequests().size();
    answers().answerNext(confirmDialogKey, QVariant(true));
    clickCell(screen, "si4", "status");
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_TRUE(settled(screen, before + 1)) << "a silent reload";
}

// The badge of an item whose un-marking travels asks nothing and sends nothing again; a "no" lets it ask again.
TEST_F(StockScreenTest, TheBadgePressedWhileItsUnmarkingTravelsSendsItOnce)
{
    StockScreen* screen = open();
    ASSERT_TRUE(click(screen, "Pedido feito"));
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Marcar como solicitado") != nullptr; }));
    clickCell(screen, "si1", "name");
    ASSERT_TRUE(click(screen, "Marcar como solicitado"));
    ASSERT_TRUE(
        waitUntil([&] { return shownRow(screen, "si1").value("_status").toString().startsWith("Solicitado"); }));
    // Marking and un-marking share one address, so the POST that set the mark is taken off the
    // count. It makes sense only once that mark has been sent, as it has at this point.
    const auto unmarks = [this] { return service().requestsTo("POST", "/v1/stock/items/requested").size() - 1; };

    // First a "no". The question is put, which uses the queued answer up, and nothing is sent. The
    // press after it must ask again, so a refusal may not leave the item blocked.
    answers().answerNext(confirmDialogKey, false);
    clickCell(screen, "si1", "status");
    EXPECT_FALSE(answers().hasPending(confirmDialogKey));
    EXPECT_EQ(unmarks(), 0u);

    // Keeps the un-marking on its way for the rest of the test, which is the state the second
    // press has to meet.
    service().replace("POST", "/v1/stock/items/requested", FakeAnswer::hanging());
    answers().answerNext(confirmDialogKey, true);
    clickCell(screen, "si1", "status");
    ASSERT_TRUE(waitUntil([&] { return unmarks() == 1; }));
    // This answer serves as a probe: had the second press asked its question, the answer would be
    // used up. That it is still waiting shows that no question was put.
    answers().answerNext(confirmDialogKey, true);
    clickCell(screen, "si1", "status");
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the press while it travels asks nothing";
    // Takes the unused answer out again, so none is left queued.
    answers().take(confirmDialogKey);
    EXPECT_EQ(unmarks(), 1u);
}

// A silent reload (after a mark was stored) that overtakes a visible one ends the refreshing: the page does not
// stay faded with its refresh button off and its auto-refresh stopped.
TEST_F(StockScreenTest, ASilentReloadOvertakingAVisibleOneEndsTheRefreshing)
{
    using namespace std::chrono_literals;
    StockScreen* screen = open();
    // Holds one answer back for three seconds, long enough for a load that starts later to be
    // answered first.
    service().injectFault("GET", "/v1/stock/items", { FakeFault::Kind::late, 3000ms });
    const size_t loads = itemRequests().size();
    screen->state().load();
    // The visible load's request has to be out before the silent one starts, so that the delay
    // falls on the visible one.
    ASSERT_TRUE(waitUntil([&] { return itemRequests().size() > loads; }));
    EXPECT_TRUE(screen->state().isRefreshing());
    // Loads silently, as the page does after a stored mark. This later load is the one that has to
    // end the refreshing, even though it didn't begin it.
    screen->state().load(true);
    EXPECT_TRUE(waitUntil([&] { return !screen->state().isRefreshing(); }));
    // The automatic refresh is held off while a refresh runs, so a state left over from the
    // overtaken load would stop it for good.
    EXPECT_TRUE(screen->state().autoRefreshDue());
}

// The marks go out once however often the button is pressed; a refusal keeps the mode and the ticks to retry.
TEST_F(StockScreenTest, PedidoFeitoSendsTheMarksOnceAndARefusalKeepsTheTicks)
{
    StockScreen* screen = open();
    service().replace("POST", "/v1/stock/items/requested",
        FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível." } }, 503));
    ASSERT_TRUE(click(screen, "Pedido feito"));
    clickCell(screen, "si1", "name");
    QAbstractButton* submit = button(screen, "Marcar como solicitado");
    ASSERT_TRUE(submit && submit->isEnabled());
    QTest::mouseClick(submit, Qt::LeftButton);
    // Checked straight after the click, without a wait: the button has to be off before the second
    // press can come.
    EXPECT_FALSE(submit->isEnabled()) << "no second send while the first travels";
    // A disabled button takes no click, so this press must not lead to another request. The count
    // of 1 below confirms it.
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Erro ao marcar o pedido: Serviço indisponível."); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/items/requested").size(), 1u);
    EXPECT_TRUE(screen->state().requests().isOn());
    EXPECT_TRUE(shows(screen, "1 item marcado"));
    EXPECT_TRUE(submit->isEnabled()) << "the user can send again";

    // Marks whose answer was lost may be stored: told as unknown, the list is read again, the ticks stay.
    service().replace("POST", "/v1/stock/items/requested", FakeAnswer::dropped());
    const size_t loads = itemRequests().size();
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_TRUE(settled(screen, loads + 1)) << "a silent reload";
    EXPECT_TRUE(screen->state().requests().isOn());
    EXPECT_TRUE(shows(screen, "1 item marcado"));

    // Sent again, the same ticks go under the lost send's key, so the service marks them once; other ticks are
    // another request with a key of its own.
    const auto sentKeys = [this] {
        // Collects the key of every send so far, oldest first. Place 0 is the refused send, 1 the
        // one whose answer was lost, 2 the retry and 3 the send with other ticks.
        QList<QByteArray> keys;
        for (const RecordedRequest& sent : service().requestsTo("POST", "/v1/stock/items/requested"))
            keys.append(sent.header("Idempotency-Key"));
        return keys;
    };
    // Presses the button once it can be pressed and waits until the send has ended. The argument
    // is the total of sends expected by then, not how many to add. The button is looked up anew,
    // and the null check is needed because a failed EXPECT doesn't leave the lambda.
    const auto pressSubmit = [&](qsizetype sends) {
        QAbstractButton* again = nullptr;
        EXPECT_TRUE(
            waitUntil([&] { return (again = button(screen, "Marcar como solicitado")) && again->isEnabled(); }));
        if (again)
            QTest::mouseClick(again, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return sentKeys().size() == sends; }));
        EXPECT_TRUE(waitUntil([&] { return !screen->state().requests().isSending(); }));
    };
    // The third send in all, after the refused and the lost one. Its answer is dropped as well, so
    // the mode and the ticks are still there for the fourth.
    pressSubmit(3);
    ASSERT_EQ(sentKeys().size(), 3);
    EXPECT_FALSE(sentKeys().at(2).isEmpty());
    EXPECT_EQ(sentKeys().at(2), sentKeys().at(1)) << "the retry drew a new key";
    // Adds si4 to si1, which makes the next send a different request from the one before.
    clickCell(screen, "si4", "name");
    pressSubmit(4);
    ASSERT_EQ(sentKeys().size(), 4);
    EXPECT_NE(sentKeys().at(3), sentKeys().at(2)) << "other ticks are another request";
}

namespace {

// Notes where the page's parts stood when the table first drew rows.
class StockFirstRowsFrame final : public QObject
{
public:
    // Filters on the application, so it sees the events of every widget before the widgets do. It
    // must be created before the rows land, or the first frame has already gone by.
    explicit StockFirstRowsFrame(StockScreen* screen)
        : m_screen(screen)
    {
        qApp->installEventFilter(this);
    }
    ~StockFirstRowsFrame() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(StockFirstRowsFrame)

    std::optional<QList<QRect>> parts;

    // The table and the header, in the page's own coordinates.
    static QList<QRect> partsOf(StockScreen* screen)
    {
        // Positions are mapped into the page, so a change in a widget between the part and the
        // page counts as a move too.
        QList<QRect> rects;
        for (QWidget* part : { static_cast<QWidget*>(screen->table()), screen->findChild<QWidget*>("pageHeader") })
            rects.append(QRect(part->mapTo(screen, QPoint(0, 0)), part->size()));
        return rects;
    }

protected:
    // Acts on the first paint of the table's viewport that has rows to draw, and ignores the empty
    // frames before it. A filter runs ahead of the paint itself, so the positions are those this
    // frame is drawn with. Once filled, the record stays, and no event is ever swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!parts && event->type() == QEvent::Paint && watched == m_screen->table()->view()->viewport()
            && m_screen->table()->model()->rowCount() > 0)
            parts = partsOf(m_screen);
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned. It is read on paint events until the first frame with rows is recorded, so the
    // page has to outlive this object.
    StockScreen* m_screen;
};

} // namespace

TEST_F(StockScreenTest, TheFirstFrameWithRowsAlreadyHasTheFinalLayout)
{
    const QJsonObject first { { "id", "loc-1" }, { "name", "Consultório 1" }, { "color", "green" } };
    const QJsonObject second { { "id", "loc-2" }, { "name", "Sala 2" }, { "color", "blue" } };
    // One stock has no stock chips above the table; several have their bar of chips.
    for (const QJsonArray& locations : { QJsonArray { first }, QJsonArray { first, second } }) {
        SCOPED_TRACE(locations.size());
        service().replace("GET", "/v1/stock/locations", FakeAnswer::json(QJsonObject { { "locations", locations } }));
        session();
        // Each round puts up a new page while the requests of the round before stay recorded, so
        // the wait has to start from the present count.
        const size_t asked = itemRequests().size();
        auto* screen = show(new StockScreen({}));
        const StockFirstRowsFrame frame(screen);
        // As under the loading page's animation, a frame is always on its way when the rows land.
        QTimer animation;
        // The zero timer fires on each pass of the event loop and asks for a repaint every time.
        // If the rows were shown before the layout is ready, a frame would catch that state. The
        // page is the connection's context, so no repaint is asked of a page that is gone.
        QObject::connect(&animation, &QTimer::timeout, screen, [screen] { screen->update(); });
        animation.start(0);
        ASSERT_TRUE(settled(screen, asked + 1));
        ASSERT_TRUE(waitUntil([&] { return frame.parts.has_value(); }));
        // Stopped before the comparison, so the page comes to rest and what is measured at the end
        // is its settled layout.
        animation.stop();
        // Frames drawn after the first show nothing that says the layout is done moving: a while of them is watched.
        QTest::qWait(200);
        // A part that moves or grows afterwards means a frame drawn with the loading page's layout, then a jump.
        EXPECT_EQ(*frame.parts, StockFirstRowsFrame::partsOf(screen));
    }
}

TEST_F(StockScreenTest, TheRowsAreDimmedWhileNewerOnesAreOnTheirWay)
{
    StockScreen* screen = open();
    // The whole items area fades: the rows, the cards of a narrow window and the no-match text alike.
    QWidget* area = screen->table()->parentWidget();
    // The no-match text has to sit inside the same area, since the one effect on the area is what
    // fades everything in it.
    ASSERT_TRUE(area->isAncestorOf(screen->findChild<QWidget*>(QStringLiteral("stockNoMatch"))));
    // At rest the area carries no effect at all, not one at full opacity.
    EXPECT_EQ(area->graphicsEffect(), nullptr);
    // Set after the first load, so there are rows to dim, and left unanswered, so the refreshing
    // lasts while it is looked at.
    service().replace("GET", "/v1/stock/items", FakeAnswer::hanging());
    searchStock(screen, "luva");
    ASSERT_TRUE(waitUntil([&] { return screen->state().isRefreshing(); }));
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(area->graphicsEffect());
    ASSERT_TRUE(dim);
    // Waited for rather than read once, because the area need not reach its final opacity the
    // moment the refresh starts.
    EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(dim->opacity(), 0.55); }));
    EXPECT_FALSE(shownNames(screen).isEmpty()) << "the former rows stay in sight";
}

TEST_F(StockScreenTest, RowsTellLowStockPendingDeletionAndEditableAmountsApart)
{
    StockScreen* screen = open();
    const JsonRecordModel* model = screen->table()->model();
    // Reads one role of one cell, found by item id and column key, so the checks hold when rows or
    // columns change places. An unknown id or key is noted as a failure and gives an empty value,
    // which lets the remaining checks run.
    const auto cell = [&](const QString& id, const QString& key, int role) {
        const std::optional<int> row = model->rowOfId(id);
        for (int column = 0; row && column < model->columnCount(); ++column) {
            if (model->column(column).key == key)
                return model->index(*row, column).data(role);
        }
        ADD_FAILURE() << id.toStdString() << " " << key.toStdString();
        return QVariant();
    };
    // Lists the badges in the order they are shown: the main one has a role of its own and the
    // others follow as a list under another.
    const auto labels = [&](const QString& id) {
        QStringList shown { cell(id, QStringLiteral("status"), JsonRecordModel::BadgeRole).value<DataBadge>().label };
        for (const DataBadge& badge :
            cell(id, QStringLiteral("status"), JsonRecordModel::MoreBadgesRole).value<QList<DataBadge>>())
            shown.append(badge.label);
        return shown;
    };
    // What each row must show: whether the amount is in the danger colour, which badges come
    // first, and whether cost and price carry the pencil. A row pending deletion has its "Baixo"
    // badge but not the danger colour, so the two don't simply go together.
    const struct
    {
        const char* id;
        bool low;
        QStringList badges;
        bool pencil;
    } cases[] = {
        { "si1", false, { "Normal" }, true },
        // 6 of a minimum of 8, asked for three days ago.
        { "si2", true, { "Solicitado", "Baixo" }, true },
        // 0 of 20.
        { "si11", true, { "Solicitado", "Crítico" }, true },
        // Waiting for its deletion: nothing to edit there.
        { "si10", false, { "Exclusão pendente", "Baixo" }, false },
    };
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        const QColor ink = cell(id, QStringLiteral("current_quantity"), Qt::ForegroundRole).value<QColor>();
        // An amount that isn't low may have no colour of its own, which comes back as an invalid
        // one. That counts as not low.
        EXPECT_EQ(ink.isValid() && ink == appColors().danger, c.low) << c.id;
        // Only the leading badges are compared, so a row may carry more after them.
        EXPECT_EQ(labels(id).mid(0, c.badges.size()), c.badges) << c.id << " " << labels(id).join(u'|').toStdString();
        EXPECT_EQ(cell(id, QStringLiteral("unit_cost"), JsonRecordModel::PencilRole).toBool(), c.pencil) << c.id;
        EXPECT_EQ(cell(id, QStringLiteral("sale_price"), JsonRecordModel::PencilRole).toBool(), c.pencil) << c.id;
    }
    // Pending rows are tinted orange; every second item has the off-white background.
    const QColor pending = cell(QStringLiteral("si10"), QStringLiteral("name"), Qt::BackgroundRole).value<QColor>();
    // The tint is recognised by how transparent it is. The tolerance allows for the rounding of
    // the stored colour.
    EXPECT_NEAR(pending.alphaF(), 0.16, 0.01);
    const QString first = model->record(0).value(u"id").toString();
    const QString second = model->record(1).value(u"id").toString();
    // The banding starts with the second row. The first has no colour of its own and shows the
    // table's.
    EXPECT_FALSE(cell(first, QStringLiteral("name"), Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_EQ(cell(second, QStringLiteral("name"), Qt::BackgroundRole).value<QColor>(), appColors().background);
    // The badges that explain themselves do so over the status; the picture is the item's kind.
    const QString requested = cell(QStringLiteral("si2"), QStringLiteral("status"), Qt::ToolTipRole).toString();
    const QJsonObject askedRow = model->record(*model->rowOfId(QStringLiteral("si2")));
    // A row's record may be the item itself or wrap it under _item. The item's own fields are read
    // from whichever of the two is there.
    const QJsonObject askedItem = askedRow.contains(u"_item") ? askedRow.value(u"_item").toObject() : askedRow;
    // The day in the tooltip is the clinic's, so the service's moment is turned into clinic time
    // before it is written as day and month. Near midnight another time zone could give another
    // day.
    const std::optional<QDateTime> askedAt = serviceClinicTime(askedItem.value(u"requested_at"));
    ASSERT_TRUE(askedAt);
    EXPECT_EQ(requested,
        QStringLiteral("Pedido feito em ") + askedAt->toString(QStringLiteral("dd/MM"))
            + QStringLiteral(". Sai sozinho na próxima entrada do item. Clique para desmarcar."));
    const QString pendingTip = cell(QStringLiteral("si10"), QStringLiteral("status"), Qt::ToolTipRole).toString();
    EXPECT_TRUE(pendingTip.endsWith(QStringLiteral(" Abra o item para aprovar ou negar."))) << pendingTip.toStdString();
    // The ending alone would pass the check above, so the text also has to be longer than it.
    EXPECT_GT(pendingTip.size(), QStringLiteral(" Abra o item para aprovar ou negar.").size())
        << "the request's sentence";
    EXPECT_TRUE(cell(QStringLiteral("si1"), QStringLiteral("status"), Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(cell(QStringLiteral("si1"), QStringLiteral("name"), JsonRecordModel::AvatarIconRole).toString(),
        QStringLiteral("inventory_2"));
    EXPECT_TRUE(cell(QStringLiteral("si1"), QStringLiteral("name"), JsonRecordModel::AvatarRole).isValid())
        << "a picture even without a photo";
    for (const auto& [title, tip] :
        { std::pair { "Custo", "O que a clínica pagou no item, pela média dos lotes com saldo." },
            std::pair { "Venda", "Quanto o item é cobrado quando o paciente leva embora." } }) {
        // Finds the column by its title. The search ends at the column count when there is none,
        // which the assertion below catches before the index is used.
        int column = 0;
        while (column < model->columnCount() && model->headerData(column, Qt::Horizontal).toString() != title)
            ++column;
        ASSERT_LT(column, model->columnCount()) << title;
        EXPECT_TRUE(
            model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith(QString::fromUtf8(tip)))
            << title;
    }
    // The item stands left and the actions right; every cell and title between them is centred.
    const int last = model->columnCount() - 1;
    // The first column is the item and the last the actions. Header and cells are checked side by
    // side, so a title can't stand apart from its values.
    for (int column = 0; column <= last; ++column) {
        const Qt::Alignment wanted = column == 0 ? Qt::AlignLeft : column == last ? Qt::AlignRight : Qt::AlignHCenter;
        // Drops the vertical part of the alignment, which would otherwise make equal horizontal
        // ones compare as different.
        const auto horizontal
            = [](const QVariant& value) { return Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask; };
        EXPECT_EQ(horizontal(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)), wanted) << column;
        EXPECT_EQ(horizontal(model->index(0, column).data(Qt::TextAlignmentRole)), wanted) << column;
    }
    EXPECT_EQ(model->column(0).lines, 2) << "a long name takes a second line";
    grabToPng(&window(), "stock_page_rows_1366");
}

// A kit's component rows adjust and show the supply itself; a removed one offers neither.
TEST_F(StockScreenTest, AComponentRowAdjustsAndShowsItsSupply)
{
    // The row of a component stands for the supply it refers to. Both of its actions must
    // therefore open a dialog on "Resina composta A2", not on the kit it is listed under.
    StockScreen* screen = open();
    clickStockTab(screen, 1);
    ASSERT_TRUE(settled(screen, 2));
    clickCell(screen, "si12", "name");
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains("↳ Resina composta A2 x1/kit"); }));
    // The row actions are clicked where they are drawn, so the newly unfolded rows need their
    // final places first.
    settleLayouts();
    ASSERT_TRUE(clickRowAction(screen, "kit:si12:0", "move"));
    StockMovementDialog* movement = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (movement = visibleDialog<StockMovementDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(movement, QStringLiteral("Resina composta A2")));
    // Closed so that the next action is pressed on an uncovered page and the dialog found after it
    // is a new one.
    closeTopLevelsBut(&window());
    ASSERT_TRUE(clickRowAction(screen, "kit:si12:0", "view"));
    StockItemViewDialog* view = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (view = visibleDialog<StockItemViewDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(view, QStringLiteral("Resina composta A2")));
    closeTopLevelsBut(&window());
    // One list of actions serves every row, and each action decides by the record whether it is
    // shown. Filtering the list with the component's record gives what that row offers, in order.
    const QList<RecordAction>& actions = screen->table()->model()->column(screen->table()->actionsColumn()).actions;
    const QJsonObject component = screen->table()->model()->record(*screen->table()->model()->rowOfId("kit:si12:0"));
    QStringList tips;
    QStringList icons;
    for (const RecordAction& action : actions) {
        if (action.isShownFor(component)) {
            tips.append(action.tooltip);
            icons.append(action.icon);
        }
    }
    EXPECT_EQ(tips, (QStringList { "Ajustar este insumo", "Visualizar insumo" }));
    EXPECT_EQ(icons, (QStringList { "move_down", "visibility" })) << "an arrow moving down, an eye";
    // The component's cells tell how its figures come about.
    const JsonRecordModel* model = screen->table()->model();
    // Gives an empty text when the row or the column is missing, and the checks below then fail
    // with nothing in their message.
    const auto tipOf = [&](const QString& key) {
        const std::optional<int> row = model->rowOfId(QStringLiteral("kit:si12:0"));
        for (int column = 0; row && column < model->columnCount(); ++column) {
            if (model->column(column).key == key)
                return model->index(*row, column).data(Qt::ToolTipRole).toString();
        }
        return QString();
    };
    // The amount is explained as a product, so much per kit times the kits assembled. The minimum
    // and the status refer to the loose supply instead, and their tooltips say so.
    const QString quantity = tipOf(QStringLiteral("current_quantity"));
    EXPECT_TRUE(quantity.contains(QStringLiteral(" por kit × ")) && quantity.endsWith(QStringLiteral(" kits montados")))
        << quantity.toStdString();
    EXPECT_TRUE(tipOf(QStringLiteral("min_quantity"))
                    .startsWith(QStringLiteral("O mínimo é do insumo avulso, na aba Insumos: ")));
    const QString status = tipOf(QStringLiteral("status"));
    EXPECT_TRUE(status.startsWith(QStringLiteral("Fora dos kits: ")) && status.contains(QStringLiteral(" soltos")))
        << status.toStdString();
}

// The items come read apart as records when every one is an object, and from the answer's list otherwise.
TEST(StockPageAnswer, ReadsTheItemsReadApartOrFromTheAnswersListAlike)
{
    const QJsonObject first { { "id", "s1" } };
    const QJsonObject second { { "id", "s2" } };
    // The total is left out on purpose, so the reader has to count the items: two records give 2.
    // The other figures must come through unchanged.
    const QJsonObject figures { { "low_stock_count", 4 }, { "current_page", 2 }, { "last_page", 3 } };
    // One shape of the same answer. An undefined list means that the answer has no items key at
    // all, and the records hold the items when they were read apart.
    struct Case
    {
        const char* name;
        QJsonValue listed;
        std::optional<JsonList> records;
    };
    // In the second shape the 7 is no object and is passed over. The two records around it are
    // kept in order, and the count is 2, not 3.
    const QList<Case> cases { { "read apart", QJsonValue::Undefined, JsonList { first, second } },
        { "in the answer, an item that is no record skipped", QJsonArray { first, 7, second }, std::nullopt } };
    for (const Case& shape : cases) {
        QJsonObject object = figures;
        if (!shape.listed.isUndefined())
            object.insert("items", shape.listed);
        const StockPageAnswer page = readStockPageAnswer(ObjectWithRecords { object, shape.records }, 1);
        EXPECT_EQ(page.items, (JsonList { first, second })) << shape.name;
        EXPECT_EQ(page.total, 2) << shape.name << ": the items counted when the answer has no total";
        EXPECT_EQ(page.lowStockCount, 4) << shape.name;
        EXPECT_EQ(page.currentPage, 2) << shape.name;
        EXPECT_EQ(page.lastPage, 3) << shape.name;
    }
    // With no records read apart, a missing list and a list that is a text are both refused with
    // an exception. Taking them as empty would show a clinic with stock the page of an empty one.
    for (const QJsonValue& listed : { QJsonValue(QJsonValue::Undefined), QJsonValue("itens") }) {
        QJsonObject object = figures;
        if (!listed.isUndefined())
            object.insert("items", listed);
        EXPECT_THROW(readStockPageAnswer(ObjectWithRecords { object, std::nullopt }, 1), ResponseTypeError);
    }
}
