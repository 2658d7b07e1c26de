// The procedures catalogue as a user meets it on the settings page, against the development service:
// search on the service, filters, the price typed into its row, the status badge, duplicate, delete one and
// delete several, and what a user without the write right sees.

#include "app/manual_notice_clock.h"
#include "core/api/error_texts.h"
#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice_clock.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/range_pager.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "features/procedures/procedure_form.h"
#include "features/procedures/widgets/procedure_form_dialog.h"
#include "features/procedures/widgets/procedures_settings_tab.h"

#include "card_list_driver.h"
#include "fake_service.h"
#include "hurried_deletion.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <chrono>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the settings tab with clicks, keys and some signals emitted by hand, then compares the
// rows in the table's model, the requests the service recorded and the notices on screen. A test
// usually starts with openTab, which waits for the first load, and then reaches a row by its label
// through shown and clickCell. An answer replaced on the service before openTab shapes that first
// load, and one replaced later shapes the requests that follow. A dialog's answer is queued with
// answers().answerNext before the action that asks for it, and hasPending then tells whether the
// dialog was asked for at all.
class ProceduresCatalogueTest : public ScreenTest
{
protected:
    // Waits until the first load is ready, so callers can read rows straight away. A test that
    // wants a failing first load has to build the tab itself, because here it would count as a
    // test failure.
    ProceduresSettingsTab* openTab(ProceduresTabInputs inputs = {})
    {
        session();
        auto* tab = show(new ProceduresSettingsTab(std::move(inputs)));
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a pointer. The tab is therefore returned even when
        // the load did not finish.
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
        return tab;
    }

    // Looks the table up by object name on every call and gives null when there is none; the
    // helpers below use the result unchecked, so the name must stay in step with the tab.
    static DataTable* table(ProceduresSettingsTab* tab)
    {
        return tab->findChild<DataTable*>(QStringLiteral("proceduresTable"));
    }

    // Reads the table's source model and not what is painted, so it works while the table is
    // hidden. With paging the model holds the current page: of 120 procedures it gives the names
    // of one page of at most 50, in the sorted order.
    static QStringList shownNames(ProceduresSettingsTab* tab)
    {
        QStringList names;
        const JsonRecordModel* model = table(tab)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->record(row).value(u"label").toString());
        return names;
    }

    // Gives the first record on the current page with this label, so labels must be unique there.
    // With no match it is an empty object, whose values read as 0, false or an empty string; a
    // check against such a value would also pass for a missing row.
    static QJsonObject shown(ProceduresSettingsTab* tab, const QString& label)
    {
        const JsonRecordModel* model = table(tab)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->record(row).value(u"label").toString() == label)
                return model->record(row);
        }
        return {};
    }

    // Clicks a cell as a user would, going from the label to the row to scroll to and to the id
    // that cellRect wants. The row has to be on the current page.
    void clickCell(ProceduresSettingsTab* tab, const QString& label, const QString& column)
    {
        const QString id = jsonIdAsString(shown(tab, label).value(u"id")).value_or(QString());
        const JsonRecordModel* model = table(tab)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // The view shows the proxy's rows, so the source row is mapped first; an index of the
            // source model would not belong to the view.
            if (model->record(row).value(u"label").toString() == label)
                table(tab)->view()->scrollTo(table(tab)->proxy()->mapFromSource(model->index(row, 0)));
        }
        // Measured after the scroll, because the rectangle is in viewport coordinates and moves
        // with the rows.
        const QRect cell = table(tab)->cellRect(id, column);
        // In a helper ASSERT leaves the helper alone: the click is skipped and the failure
        // recorded, but the calling test goes on.
        ASSERT_FALSE(cell.isEmpty()) << label.toStdString();
        QTest::mouseClick(table(tab)->view()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Clicks a row's price and empties the field that opens over it; null when none opened.
    QLineEdit* emptiedPriceField(ProceduresSettingsTab* tab, const QString& label)
    {
        clickCell(tab, label, QStringLiteral("total_price_cents"));
        auto* field = findNamed<QLineEdit>(tab, "procedurePriceEditor");
        if (field) {
            // The text is removed with a key press rather than set from code, so the field handles
            // it as the user's own editing and whatever is typed next starts from nothing.
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        return field;
    }

    // Clicks the middle of the header section whose column has this key. Unlike clickCell it does
    // not scroll, so the column should already be in view.
    void clickHeader(ProceduresSettingsTab* tab, const QString& key)
    {
        const JsonRecordModel* model = table(tab)->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->column(column).key != key)
                continue;
            QHeaderView* header = table(tab)->view()->horizontalHeader();
            // The section's position is counted from the viewport's left edge with sideways
            // scrolling included: a section at 200 that is 100 wide is clicked at x = 250.
            const QPoint at(
                header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        // Reached when no column has the key. ADD_FAILURE records it without stopping the test.
        ADD_FAILURE() << "no column " << key.toStdString();
    }

    // `count` active procedures "Atividade 001", "Atividade 002"… with ids 1, 2…
    void serveProcedures(int count)
    {
        // The answer is fixed: the same list comes back whatever the query asks, and a PUT does
        // not change it. A row that later shows another price therefore got it from the tab's
        // handling of the save and not from this list.
        QJsonArray procedures;
        for (int n = 1; n <= count; ++n) {
            // Numbers are padded to three digits (7 gives "Atividade 007") and the price is n *
            // 100 cents, so sorting by name, by id or by price gives the same order. The paging
            // test counts on that.
            procedures.append(
                QJsonObject { { "id", n }, { "label", QStringLiteral("Atividade %1").arg(n, 3, 10, QChar(u'0')) },
                    { "active", true }, { "total_price_cents", n * 100 } });
        }
        service().replace(
            "GET", "/v1/settings/procedures", FakeAnswer::json(QJsonObject { { "procedures", procedures } }));
    }

    // Returns a copy of the requests so far, so a stored result does not grow with later ones.
    // front() and back() need at least one request, hence the size checks or waits before them.
    // The const_cast is there because service() is not a const method.
    std::vector<RecordedRequest> sent(const QByteArray& method, const QString& path) const
    {
        return const_cast<ProceduresCatalogueTest*>(this)->service().requestsTo(method, path);
    }
};

} // namespace

// The two kinds of filter act at different places: the search goes to the service and has to be
// waited for, while status and subcategory narrow the rows already loaded and are checked right
// after the choice.
TEST_F(ProceduresCatalogueTest, SearchesOnTheServiceAndFiltersByStatusAndCategory)
{
    ProceduresSettingsTab* tab = openTab();
    EXPECT_EQ(shownNames(tab).size(), 12);
    EXPECT_FALSE(sent("GET", "/v1/settings/procedures").front().query.hasQueryItem("active"))
        << "inactive ones come too";
    EXPECT_EQ(tab->findChild<CountBadge*>()->label(), u"12 atividades");
    resizeWindow(1366, 768);
    grabToPng(&window(), "procedures_catalogue_1366");
    resizeWindow(1024, 700);
    grabToPng(&window(), "procedures_catalogue_1024");

    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("proceduresSearch"));
    type(search, QStringLiteral("limpeza"));
    // The wait covers both the typing pause and the service's answer.
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == 2; }));
    EXPECT_EQ(sent("GET", "/v1/settings/procedures").back().query.queryItemValue("q"), u"limpeza");

    // The search leaves one active and one inactive procedure, so each status gives a different
    // list: one name, the other name, or both.
    const struct
    {
        const char* status;
        QStringList names;
    } statuses[] = {
        { "Inativos", { "Limpeza de pele" } },
        { "Ativos", { "Limpeza (profilaxia)" } },
        { "Todos", { "Limpeza (profilaxia)", "Limpeza de pele" } },
    };
    auto* status = tab->findChild<AppChipSelect*>(QStringLiteral("proceduresStatusFilter"));
    for (const auto& c : statuses) {
        ASSERT_TRUE(chooseOption(status, QString::fromLatin1(c.status)));
        EXPECT_EQ(shownNames(tab), c.names) << c.status;
    }

    // The field's "Limpar busca" asks for every procedure at once, not after the typing pause.
    auto* field = qobject_cast<FilterBarSearchField*>(search);
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->clearAction()->isVisible());
    EXPECT_EQ(field->clearAction()->toolTip(), u"Limpar busca");
    // Counted just before the clear, so that the requests made by the typing above do not count as
    // the clear's own.
    const size_t before = sent("GET", "/v1/settings/procedures").size();
    field->clearAction()->trigger();
    EXPECT_TRUE(search->text().isEmpty());
    // On its way well before the typing pause (400 ms) could have run out, even on a loaded machine.
    waitUntil([&] { return sent("GET", "/v1/settings/procedures").size() > before; }, std::chrono::milliseconds(350));
    // The wait's own result is not looked at because this count covers it: it fails when nothing
    // was sent within the 350 ms, and also when more than one request went out.
    ASSERT_EQ(sent("GET", "/v1/settings/procedures").size(), before + 1);
    EXPECT_FALSE(sent("GET", "/v1/settings/procedures").back().query.hasQueryItem("q"));
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == 2; })) << "the status filter still holds";
    EXPECT_FALSE(field->clearAction()->isVisible());
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Todos")));
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == 12; }));

    // Spaces only are no search: no "q" and every procedure again.
    retype(search, QStringLiteral("   "));
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == 12; }));
    EXPECT_FALSE(sent("GET", "/v1/settings/procedures").back().query.hasQueryItem("q"));

    auto* subcategory = tab->findChild<AppMultiChipSelect*>(QStringLiteral("proceduresSubcategoryFilter"));
    // Setting the values from code is followed by the signal emitted by hand, standing in for the
    // user's choice in the menu.
    subcategory->setSelectedValues({ QStringLiteral("6501") });
    Q_EMIT subcategory->selectionChanged(subcategory->selectedValues());
    EXPECT_EQ(shownNames(tab), QStringList { "Toxina botulínica (terço superior)" });
    // Filters that leave nothing say so and how to get the rows back.
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Inativos")));
    EXPECT_TRUE(shownNames(tab).isEmpty());
    auto* filteredNone = tab->findChild<EmptyState*>(QStringLiteral("proceduresFilteredEmpty"));
    ASSERT_TRUE(filteredNone);
    EXPECT_TRUE(filteredNone->isVisible());
    EXPECT_EQ(filteredNone->title(), u"Nenhuma atividade corresponde aos filtros");
    EXPECT_EQ(filteredNone->message(), u"Ajuste a busca ou os filtros aplicados.");
    // The empty catalogue has an action that creates a procedure; this state must not, since the
    // procedures exist and are merely filtered out.
    EXPECT_FALSE(filteredNone->action()) << "no creation while filters hide the rows";
    EXPECT_FALSE(tab->findChild<DataTable*>(QStringLiteral("proceduresTable"))->isVisible());
    EXPECT_TRUE(tab->findChild<AppChipSelect*>(QStringLiteral("proceduresStatusFilter"))->isVisible());
    grabToPng(&window(), "procedures_filtered_none");
    click(tab, QStringLiteral("Limpar filtros"));
    // All 12 back means that the status and the subcategory were both reset, as either one alone
    // would still hide rows.
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == 12; }));
    EXPECT_FALSE(filteredNone->isVisible());
    EXPECT_TRUE(tab->findChild<DataTable*>(QStringLiteral("proceduresTable"))->isVisible());
}

// Follows one price through three saves: unchanged, accepted and refused. Together they fix when a
// request is sent, what it carries and what the row and the field show afterwards.
TEST_F(ProceduresCatalogueTest, APriceTypedIntoItsRowIsSavedOnceAndTellsTheRepricedAppointments)
{
    ProceduresSettingsTab* tab = openTab();
    clickCell(tab, QStringLiteral("Limpeza (profilaxia)"), QStringLiteral("total_price_cents"));
    auto* editor = tab->findChild<QLineEdit*>(QStringLiteral("procedurePriceEditor"));
    ASSERT_TRUE(editor);
    // The same price sends nothing.
    QTest::keyClick(editor, Qt::Key_Return);
    // Looked at without a wait, but a request that left late would still be noticed: further down
    // the PUTs to this path must number exactly one.
    EXPECT_TRUE(sent("PUT", "/v1/settings/procedures/102").empty());

    clickCell(tab, QStringLiteral("Limpeza (profilaxia)"), QStringLiteral("total_price_cents"));
    // The field is looked up again after each opening, since the one found before was closed by
    // Return.
    editor = tab->findChild<QLineEdit*>(QStringLiteral("procedurePriceEditor"));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    // The digits are taken as cents: typing 27550 means R$ 275,50 and is sent as the integer
    // 27550.
    type(editor, QStringLiteral("27550"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    const auto puts = sent("PUT", "/v1/settings/procedures/102");
    ASSERT_EQ(puts.size(), 1u);
    // The body carries the price and nothing else, so saving a price cannot overwrite another
    // field of the procedure with an old value.
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "total_price_cents", 27550 } }));
    // The second sentence depends on the service's answer, which here reports two repriced
    // appointments. With an empty answer the notice is just "Valor atualizado", as the test with
    // two saves under way shows.
    EXPECT_EQ(notices().last(),
        u"Valor atualizado. 2 atendimentos em aberto que estavam sem valor passaram a valer esse preço.");
    EXPECT_EQ(shown(tab, QStringLiteral("Limpeza (profilaxia)")).value(u"total_price_cents").toInteger(), 27550);

    // From here on the same path fails, so the next save takes the refusal branch while the row
    // still holds the 27550 saved before.
    service().replace("PUT", "/v1/settings/procedures/102", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    clickCell(tab, QStringLiteral("Limpeza (profilaxia)"), QStringLiteral("total_price_cents"));
    editor = tab->findChild<QLineEdit*>(QStringLiteral("procedurePriceEditor"));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    type(editor, QStringLiteral("30000"));
    QTest::keyClick(editor, Qt::Key_Return);
    // A refused save says what the service said.
    ASSERT_TRUE(waitUntil([&] { return notices().last() == u"x"; })) << notices().last().toStdString();
    editor = tab->findChild<QLineEdit*>(QStringLiteral("procedurePriceEditor"));
    ASSERT_TRUE(editor) << "the field comes back";
    EXPECT_TRUE(editor->isVisible());
    // Over its row's price cell, 128 px wide and centred in it.
    const QString cleaning
        = jsonIdAsString(shown(tab, QStringLiteral("Limpeza (profilaxia)")).value(u"id")).value_or(QString());
    // cellRect is in the viewport's coordinates and the field's geometry in those of its parent,
    // so the cell's centre is mapped to the tab before the two are compared.
    const QRect cell = table(tab)->cellRect(cleaning, QStringLiteral("total_price_cents"));
    const QPoint cellCentre = table(tab)->view()->viewport()->mapTo(tab, cell.center());
    // Two pixels of slack absorb rounding: QRect::center() rounds to whole pixels, so the centres
    // of an even and an odd width can differ by one in each direction.
    EXPECT_LE((editor->geometry().center() - cellCentre).manhattanLength(), 2);
    EXPECT_EQ(editor->width(), 128);
    // After the refusal the field keeps the typed 300,00 while the row goes on showing 275,50, the
    // last price the service accepted. The typing is not lost and the table does not show an
    // unsaved value.
    EXPECT_TRUE(editor->text().endsWith(u"300,00")) << editor->text().toStdString();
    EXPECT_EQ(shown(tab, QStringLiteral("Limpeza (profilaxia)")).value(u"total_price_cents").toInteger(), 27550);
}

// The field opened over a row's price goes with its row as the table scrolls, and a row scrolled out of sight
// with the field holding the keyboard is leaving it: the typed price is sent, once. Escape drops what was
// typed and sends nothing.
TEST_F(ProceduresCatalogueTest, ARowsPriceFieldScrollsWithItsRowAndEscapeDropsTheTyping)
{
    // Forty rows are more than the window can show, which the scrolling below needs.
    serveProcedures(40);
    // An empty object is enough to accept the save. The list still says 100 cents for this row, so
    // the 45678 expected at the end must come from the typed price.
    service().replace("PUT", "/v1/settings/procedures/1", FakeAnswer::json(QJsonObject {}));
    ProceduresSettingsTab* tab = openTab();
    // A QPointer, because closing the field may delete it. It then turns null, which the checks of
    // the form "!field || !field->isVisible()" accept as closed.
    QPointer<QLineEdit> field = emptiedPriceField(tab, QStringLiteral("Atividade 001"));
    ASSERT_NE(field, nullptr);
    type(field, QStringLiteral("999"));
    // Works out the cell and the field's place afresh at each call, so the same check serves after
    // a resize and after a scroll. It is false once the field is gone or hidden.
    const auto overItsCell = [&] {
        const QRect cell = table(tab)->cellRect(QStringLiteral("1"), QStringLiteral("total_price_cents"));
        const QPoint centre = table(tab)->view()->viewport()->mapTo(tab, cell.center());
        return field && field->isVisible() && (field->geometry().center() - centre).manhattanLength() <= 2;
    };
    // Both resizes happen with "999" still uncommitted in the field, so a change of layout must
    // not close it.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        EXPECT_TRUE(waitUntil(overItsCell)) << "the field stays over its cell as the columns change";
        settleLayouts();
        grabToPng(&window(), QStringLiteral("procedures_price_field_%1").arg(size.width()));
    }
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(!field || !field->isVisible());
    EXPECT_EQ(findNamed<QLineEdit>(tab, "procedurePriceEditor"), nullptr);
    // Still the served 1 * 100 cents: the 999 typed before Escape did not reach the row.
    EXPECT_EQ(shown(tab, QStringLiteral("Atividade 001")).value(u"total_price_cents").toInteger(), 100);

    field = emptiedPriceField(tab, QStringLiteral("Atividade 001"));
    ASSERT_NE(field, nullptr);
    type(field, QStringLiteral("45678"));
    QScrollBar* scroll = table(tab)->view()->verticalScrollBar();
    // More than 40 steps for 40 rows means the bar counts pixels and not rows. That makes the 20
    // below a small move which leaves the first row in view.
    ASSERT_GT(scroll->maximum(), 40) << "the table scrolls its rows";
    // Kept by value, since the field's own geometry changes with the scroll and the check below
    // needs the earlier position.
    const QRect before = field->geometry();
    scroll->setValue(20);
    // Checked with no wait: the field has to move in the same call that scrolls the table,
    // otherwise it would be seen lagging behind its row.
    EXPECT_TRUE(overItsCell()) << "over its row's cell still";
    EXPECT_LT(field->geometry().top(), before.top());
    // The row moved but is still in view, so the field has not been left and nothing may be sent
    // yet.
    EXPECT_TRUE(sent("PUT", "/v1/settings/procedures/1").empty());

    // Scrolling to the end takes the first row out of sight with its field focused, and that
    // counts as leaving the field.
    scroll->setValue(scroll->maximum());
    // Two waits, because the request is recorded before its answer has been applied to the row.
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", "/v1/settings/procedures/1").empty(); }));
    ASSERT_TRUE(waitUntil(
        [&] { return shown(tab, QStringLiteral("Atividade 001")).value(u"total_price_cents").toInteger() == 45678; }));
    // Counted over the whole test: one PUT means that the 999 dropped by Escape was never sent,
    // and that losing sight of the row did not commit the price twice.
    EXPECT_EQ(sent("PUT", "/v1/settings/procedures/1").size(), 1u) << "Escape sent nothing, leaving once";
    EXPECT_EQ(sent("PUT", "/v1/settings/procedures/1").front().json().toObject(),
        (QJsonObject { { "total_price_cents", 45678 } }));
    EXPECT_TRUE(!field || !field->isVisible()) << "the field left with its row";
}

// Two saves of one row's price under way: the earlier one answered last does not put its price back.
TEST_F(ProceduresCatalogueTest, AnEarlierPriceAnsweredLateDoesNotReplaceALaterOne)
{
    ManualNoticeClock noticeClock; // the notices stay until both answers are in
    scope().overrideWithValue(appNoticeClockProvider, static_cast<AppNoticeClock&>(noticeClock));
    serveProcedures(1);
    // The delay is chosen from the price in the body, so the second request overtakes the first:
    // 30000 is answered at once and 20000 about 1.5 seconds later. A tab that simply applied each
    // answer as it came would end on 20000.
    service().replace("PUT", "/v1/settings/procedures/1", [](const RecordedRequest& request) {
        const bool first = request.json().toObject().value(u"total_price_cents").toInteger() == 20000;
        return first ? FakeAnswer::json(QJsonObject {}).after(std::chrono::milliseconds(1500))
                     : FakeAnswer::json(QJsonObject {});
    });
    ProceduresSettingsTab* tab = openTab();
    // The second pass opens and commits the field while the first save is still waiting for its
    // answer, so the tab must allow a new edit during a save.
    for (const char* price : { "20000", "30000" }) {
        QLineEdit* field = emptiedPriceField(tab, QStringLiteral("Atividade 001"));
        ASSERT_NE(field, nullptr);
        type(field, QString::fromLatin1(price));
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Both saves give the same text, so two of them mean that both answers are in. Checking the
    // row after the first notice alone would miss the late answer.
    ASSERT_TRUE(waitUntil([&] { return notices().count(QStringLiteral("Valor atualizado")) == 2; }));
    EXPECT_EQ(sent("PUT", "/v1/settings/procedures/1").size(), 2u);
    EXPECT_EQ(shown(tab, QStringLiteral("Atividade 001")).value(u"total_price_cents").toInteger(), 30000);
}

// A refused price comes back typed in its field, but the keyboard stays where the user went meanwhile; going
// into the field and out again sends it again.
TEST_F(ProceduresCatalogueTest, ARefusedPriceComesBackWithoutTakingTheKeyboard)
{
    serveProcedures(1);
    // The 300 ms leave time to move the focus to the search before the refusal arrives; an
    // immediate answer would bring the field back before the user had gone anywhere.
    service().replace("PUT", "/v1/settings/procedures/1",
        FakeAnswer::json(QJsonObject { { "message", "x" } }, 500).after(std::chrono::milliseconds(300)));
    ProceduresSettingsTab* tab = openTab();
    QLineEdit* field = emptiedPriceField(tab, QStringLiteral("Atividade 001"));
    ASSERT_NE(field, nullptr);
    type(field, QStringLiteral("20000"));
    QTest::keyClick(field, Qt::Key_Return);
    auto* search = findNamed<QLineEdit>(tab, "proceduresSearch");
    ASSERT_NE(search, nullptr);
    // Focus is set with the mouse reason, as if the user had clicked into the search while the
    // save travels.
    search->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("x")); }));
    ASSERT_TRUE(waitUntil([&] { return findNamed<QLineEdit>(tab, "procedurePriceEditor") != nullptr; }));
    field = findNamed<QLineEdit>(tab, "procedurePriceEditor");
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->text().endsWith(u"200,00")) << field->text().toStdString();
    EXPECT_TRUE(search->hasFocus()) << "the typing in the search goes on there";
    // The refused 20000 stays in the field alone; the row keeps its served 100 cents.
    EXPECT_EQ(shown(tab, QStringLiteral("Atividade 001")).value(u"total_price_cents").toInteger(), 100);

    // Nothing is typed here: entering and leaving is enough, because the field still holds a price
    // that differs from the row's. The total becomes two PUTs, the refused one and this repeat.
    field->setFocus(Qt::MouseFocusReason);
    search->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(waitUntil([&] { return sent("PUT", "/v1/settings/procedures/1").size() == 2; }));
    EXPECT_EQ(sent("PUT", "/v1/settings/procedures/1").back().json().toObject(),
        (QJsonObject { { "total_price_cents", 20000 } }));
}

// Clicking the badge of an inactive procedure sends the opposite state and waits for the row to
// show it. The procedure used, 112, is the inactive one among those found by "limpeza".
TEST_F(ProceduresCatalogueTest, TheStatusBadgeSwitchesAProcedureAndTheListReloads)
{
    ProceduresSettingsTab* tab = openTab();
    clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("status"));
    ASSERT_TRUE(waitUntil([&] { return shown(tab, QStringLiteral("Limpeza de pele")).value(u"active").toBool(); }));
    const auto puts = sent("PUT", "/v1/settings/procedures/112");
    ASSERT_EQ(puts.size(), 1u);
    // The state goes out twice, as a flag and as a word, and the two must agree.
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "active", true }, { "status", "active" } }));

    // A refused switch says what the service said, or the tab's own sentence when it said nothing.
    const struct
    {
        QJsonObject answer;
        const char* notice;
    } refusals[] = {
        { QJsonObject { { "message", "Atividade em uso" } }, "Atividade em uso" },
        { QJsonObject {}, "Erro ao alterar status." },
    };
    // The first answer has a message and the second is an empty object, so the loop goes through
    // the service's words and the fallback sentence with the same 422 status.
    for (const auto& refusal : refusals) {
        service().replace("PUT", "/v1/settings/procedures/112", FakeAnswer::json(refusal.answer, 422));
        // A mark taken before the click: waiting for a newer notice keeps one left from an earlier
        // step from being taken for this refusal.
        const int before = newestNotice();
        clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("status"));
        ASSERT_TRUE(waitUntil([&] { return newestNotice() > before; }));
        EXPECT_EQ(notices().last(), QString::fromUtf8(refusal.notice));
    }
}

// The copy made in the first step is the one deleted in the second, so the steps build on each
// other and the catalogue's own procedures are all there for the bulk deletion.
TEST_F(ProceduresCatalogueTest, DuplicatesAndDeletesOneAndSeveral)
{
    ProceduresSettingsTab* tab = openTab();
    // The row's action is emitted as a signal, so what the tab does with it is tested without
    // looking for the button on screen.
    Q_EMIT table(tab)->actionTriggered(shown(tab, QStringLiteral("Extração simples")), QStringLiteral("duplicate"));
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).contains(QStringLiteral("Extração simples (cópia)")); }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Procedimento duplicado")));

    // Queued before the signal, because the confirmation is asked for while the action is being
    // handled.
    answers().answerNext(confirmDialogKey, true);
    Q_EMIT table(tab)->actionTriggered(
        shown(tab, QStringLiteral("Extração simples (cópia)")), QStringLiteral("delete"));
    ASSERT_TRUE(waitUntil([&] { return !shownNames(tab).contains(QStringLiteral("Extração simples (cópia)")); }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Procedimento excluído")));

    // Only what the filters show is counted and deleted; a tick hidden by a filter stays.
    clickCell(tab, QStringLiteral("Consulta de avaliação"), QStringLiteral("selected"));
    clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("selected"));
    auto* bulk = tab->findChild<QPushButton*>(QStringLiteral("proceduresDeleteSelected"));
    EXPECT_EQ(bulk->text(), u"Excluir selecionados (2)");
    ASSERT_TRUE(chooseOption(
        tab->findChild<AppChipSelect*>(QStringLiteral("proceduresStatusFilter")), QStringLiteral("Ativos")));
    EXPECT_EQ(bulk->text(), u"Excluir selecionados (1)");
    clickCell(tab, QStringLiteral("Limpeza (profilaxia)"), QStringLiteral("selected"));
    ASSERT_TRUE(bulk->isVisible());
    EXPECT_EQ(bulk->text(), u"Excluir selecionados (2)");
    EXPECT_EQ(tab->selectedIds().size(), 3);
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(bulk, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("2 atividades excluídas")); }));
    const auto bulkSent = sent("POST", "/v1/settings/procedures/bulk-delete");
    ASSERT_EQ(bulkSent.size(), 1u);
    // The ids travel as strings and 112 is left out because the filter hides it. selectedIds is a
    // set without an order, yet the arrays are compared item by item, so the tab has to send the
    // ids in a steady order.
    EXPECT_EQ(bulkSent.front().json().toObject().value(u"ids").toArray(), (QJsonArray { "101", "102" }));
    ASSERT_TRUE(waitUntil([&] { return !shownNames(tab).contains(QStringLiteral("Consulta de avaliação")); }));
    // 112 was ticked but not deleted; its tick is cleared as well, so that it does not turn up
    // selected once the filter is lifted.
    EXPECT_TRUE(tab->selectedIds().isEmpty()) << "the hidden tick goes too";
}

// A procedure's Excluir pressed again while its deletion travels asks and sends nothing more.
TEST_F(ProceduresCatalogueTest, ASecondDeleteWhileTheFirstTravelsSendsNothing)
{
    ProceduresSettingsTab* tab = openTab();
    // The record is taken once and reused for every press, so a repeated press names the same
    // procedure even if the row has left the table meanwhile.
    const QJsonObject procedure = shown(tab, QStringLiteral("Extração simples"));
    ASSERT_FALSE(procedure.isEmpty());
    const QString path = QStringLiteral("/v1/settings/procedures/") + procedure.value(u"id").toVariant().toString();
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [tab, procedure] {
            Q_EMIT table(tab)->actionTriggered(procedure, QStringLiteral("delete"));
            return true;
        },
        path });
}

// Deleting one asks with an ordinary filled "Excluir"; the bulk button carries a bin and its confirmation is red.
TEST_F(ProceduresCatalogueTest, TheDeleteQuestionsShowTheirButtonsAsTheirWeightAsks)
{
    ProceduresSettingsTab* tab = openTab();
    // Finds the confirmation among the application's top-level widgets by object name, and gives
    // null when none shows in time. No answer is queued in this test, so the real dialog opens and
    // its buttons can be looked at.
    const auto openQuestion = [] {
        QWidget* question = nullptr;
        waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == u"confirmDialog" && widget->isVisible())
                    question = widget;
            }
            return question != nullptr;
        });
        return question;
    };
    Q_EMIT table(tab)->actionTriggered(shown(tab, QStringLiteral("Extração simples")), QStringLiteral("delete"));
    QWidget* one = openQuestion();
    ASSERT_TRUE(one);
    EXPECT_TRUE(shows(one, QStringLiteral("Deseja excluir \"Extração simples\"?")));
    QAbstractButton* confirmOne = button(one, QStringLiteral("Excluir"));
    ASSERT_TRUE(confirmOne);
    // A button without the property reads as an empty string and passes too: what matters is that
    // it is not marked as dangerous.
    EXPECT_NE(confirmOne->property("variant").toString(), u"danger") << "an ordinary filled button";
    button(one, QStringLiteral("Cancelar"))->click();
    // The first question has to be gone before the second is looked for, since both have the same
    // object name and openQuestion could return the old one.
    ASSERT_TRUE(waitUntil([one] { return !one->isVisible(); }));

    clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("selected"));
    auto* bulk = tab->findChild<QPushButton*>(QStringLiteral("proceduresDeleteSelected"));
    EXPECT_FALSE(bulk->icon().isNull()) << "the bin";
    EXPECT_EQ(bulk->property("variant").toString(), u"danger");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "procedures_selection_1024");
    QTest::mouseClick(bulk, Qt::LeftButton);
    QWidget* several = openQuestion();
    ASSERT_TRUE(several);
    // The count is written into the button's text, in the singular for one tick.
    QAbstractButton* confirmSeveral = button(several, QStringLiteral("Excluir 1 atividade"));
    ASSERT_TRUE(confirmSeveral);
    EXPECT_EQ(confirmSeveral->property("variant").toString(), u"danger");
    button(several, QStringLiteral("Cancelar"))->click();
    // The bulk question was cancelled, so its request must not have been sent.
    EXPECT_TRUE(sent("POST", "/v1/settings/procedures/bulk-delete").empty());
}

// A second click on "Duplicar" while the copy is being made makes no second copy; a refusal gives the
// buttons back.
TEST_F(ProceduresCatalogueTest, ADoubleClickOnDuplicateMakesOneCopy)
{
    using namespace std::chrono_literals;
    ProceduresSettingsTab* tab = openTab();
    const QJsonObject procedure = shown(tab, QStringLiteral("Extração simples"));
    const QString path = QStringLiteral("/v1/settings/procedures/%1/duplicate")
                             .arg(jsonIdAsString(procedure.value(u"id")).value_or(QString()));
    // Three seconds of delay keep the first copy under way long enough for the second press to
    // fall within it.
    service().injectFault("POST", path, { FakeFault::Kind::late, 3000ms });
    Q_EMIT table(tab)->actionTriggered(procedure, QStringLiteral("duplicate"));
    // The second press waits until the first request has really left; otherwise the test would not
    // show what happens while a copy is under way.
    ASSERT_TRUE(waitUntil([&] { return !sent("POST", path).empty(); }));
    Q_EMIT table(tab)->actionTriggered(procedure, QStringLiteral("duplicate"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Procedimento duplicado")); }));
    // Counted after the first copy has been announced, so a second request held back until then
    // and sent before the notice would show as well.
    EXPECT_EQ(sent("POST", path).size(), 1u);

    // The refusal is put in place after the first copy is done, so the press that follows is the
    // second request and the one that fails.
    service().replace("POST", path, FakeAnswer::json(QJsonObject { { "message", "Limite de atividades" } }, 422));
    Q_EMIT table(tab)->actionTriggered(procedure, QStringLiteral("duplicate"));
    ASSERT_TRUE(
        waitUntil([&] { return notices().contains(QStringLiteral("Erro ao duplicar: Limite de atividades")); }));
    // Pressed after the refusal's notice. The three requests are the copy, the refused try and
    // this one; if the refusal had left the procedure locked, the count would stay at two.
    Q_EMIT table(tab)->actionTriggered(procedure, QStringLiteral("duplicate"));
    EXPECT_TRUE(waitUntil([&] { return sent("POST", path).size() == 3u; })) << "a refusal gives the button back";
}

// A duplicate or a deletion whose answer was lost is said as unconfirmed and the list read again, so it shows
// the copy made or the rows gone (a second "Duplicar" would make a second copy).
TEST_F(ProceduresCatalogueTest, AWriteWhoseAnswerIsLostShowsWhatTheServiceHolds)
{
    ProceduresSettingsTab* tab = openTab();
    // Runs one action whose answer gets lost and checks both halves: the notice that the result is
    // unconfirmed, and the list showing what the service really did. The fault has to be set
    // before act sends the request.
    const auto lost = [&](const QByteArray& method, const QString& path, const std::function<void()>& act,
                          const std::function<bool()>& shownAfter) {
        service().injectFault(method, path, { FakeFault::Kind::dropAfterWork });
        // The three cases below show the same sentence, so each one waits for a notice newer than
        // this mark and not for the text alone.
        const int before = newestNotice(ErrorTexts::unconfirmedSave);
        act();
        // ASSERT leaves the lambda and not the test, so after a failure here the later cases still
        // run.
        ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
            << notices().join(" | ").toStdString();
        EXPECT_TRUE(waitUntil(shownAfter)) << "the list is read again";
    };
    const QJsonObject extraction = shown(tab, QStringLiteral("Extração simples"));
    const QString id = jsonIdAsString(extraction.value(u"id")).value_or(QString());
    {
        SCOPED_TRACE("duplicate");
        lost(
            "POST", QStringLiteral("/v1/settings/procedures/%1/duplicate").arg(id),
            [&] { Q_EMIT table(tab)->actionTriggered(extraction, QStringLiteral("duplicate")); },
            [&] { return shownNames(tab).contains(QStringLiteral("Extração simples (cópia)")); });
    }
    {
        SCOPED_TRACE("delete one");
        // This copy exists because the duplicate above was carried out even though its answer was
        // lost, so the blocks must keep their order.
        const QJsonObject copy = shown(tab, QStringLiteral("Extração simples (cópia)"));
        answers().answerNext(confirmDialogKey, true);
        lost(
            "DELETE",
            QStringLiteral("/v1/settings/procedures/") + jsonIdAsString(copy.value(u"id")).value_or(QString()),
            [&] { Q_EMIT table(tab)->actionTriggered(copy, QStringLiteral("delete")); },
            [&] { return !shownNames(tab).contains(QStringLiteral("Extração simples (cópia)")); });
    }
    {
        SCOPED_TRACE("delete the selected");
        // The tick is made outside the action passed to lost, so that the action is just the click
        // which sends the deletion.
        clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("selected"));
        answers().answerNext(confirmDialogKey, true);
        lost(
            "POST", QStringLiteral("/v1/settings/procedures/bulk-delete"),
            [&] {
                QTest::mouseClick(
                    tab->findChild<QPushButton*>(QStringLiteral("proceduresDeleteSelected")), Qt::LeftButton);
            },
            [&] { return !shownNames(tab).contains(QStringLiteral("Limpeza de pele")); });
    }
}

// Uses a queued form answer as a probe: as long as it is pending, no form was asked for, and once
// it is taken, the click has opened the row.
TEST_F(ProceduresCatalogueTest, ACheckBoxTicksItsRowAndAClickElsewhereOnlyOpensIt)
{
    ProceduresSettingsTab* tab = openTab();
    answers().answerNext(procedureFormDialogKey, false);
    clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("selected"));
    EXPECT_TRUE(answers().hasPending(procedureFormDialogKey)) << "the tick opens nothing";
    EXPECT_EQ(tab->selectedIds(), QSet<QString> { QStringLiteral("112") });
    const QModelIndex box = table(tab)->proxy()->index(0, 0);
    EXPECT_EQ(table(tab)->model()->column(0).kind, DataCellKind::check);

    clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("label"));
    EXPECT_FALSE(answers().hasPending(procedureFormDialogKey)) << "the row opened";
    EXPECT_EQ(tab->selectedIds().size(), 1) << "and kept its tick";

    auto* all = tab->findChild<QCheckBox*>(QStringLiteral("proceduresSelectAll"));
    // One of 12 ticked is neither none nor all, hence the middle state.
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(all->text(), u"Marcar todos (12)");
    // From the partial state a click ticks the remaining rows; only the next click, from fully
    // checked, clears them.
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(tab->selectedIds().size(), 12);
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_TRUE(tab->selectedIds().isEmpty());
    EXPECT_FALSE(tab->findChild<QPushButton*>(QStringLiteral("proceduresDeleteSelected"))->isVisible());

    // A reader who may delete but not edit ticks rows too.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "settings.delete" } } });
    ASSERT_TRUE(waitUntil([&] { return !tab->canEdit() && tab->canDelete(); }));
    EXPECT_EQ(table(tab)->model()->column(0).kind, DataCellKind::check);
    EXPECT_TRUE(all->isVisible());
}

// The tick leads every row, then the name, however wide the room: where the columns no longer fit (the tab
// beside the sidebar and the settings' menu) and the table scrolls sideways, the two stay at its start.
TEST_F(ProceduresCatalogueTest, TheTickColumnComesFirstAndTheNameStaysInView)
{
    ProceduresSettingsTab* tab = openTab();
    const QString id = jsonIdAsString(shown(tab, QStringLiteral("Limpeza de pele")).value(u"id")).value_or(QString());
    for (const QSize size : { QSize(760, 700), QSize(1024, 700), QSize(1366, 768) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        QScrollBar* sideways = table(tab)->view()->horizontalScrollBar();
        // Lets the pending layout events run first; the scroll bar's range is correct only after
        // the columns have been laid out for the new width.
        QCoreApplication::processEvents();
        // Among the three widths only 760 is under 1024, so a range is expected there and none in
        // the other two.
        EXPECT_EQ(sideways->maximum() > 0, size.width() < 1024) << "the columns overflow only in the narrow room";
        // Checked at both ends of the sideways scroll. Where nothing overflows, the minimum and
        // the maximum are equal and the second pass repeats the first.
        for (const bool end : { false, true }) {
            sideways->setValue(end ? sideways->maximum() : sideways->minimum());
            QCoreApplication::processEvents();
            const QRect shownArea = table(tab)->view()->viewport()->rect();
            const QRect box = table(tab)->cellRect(id, QStringLiteral("selected"));
            const QRect name = table(tab)->cellRect(id, QStringLiteral("label"));
            ASSERT_FALSE(box.isEmpty());
            // The tick cell starts at the viewport's left edge even when the table is scrolled to
            // its end; a column that scrolled along would have moved out to the left.
            EXPECT_EQ(box.left(), shownArea.left()) << "at the end: " << end;
            EXPECT_LE(box.right(), name.left()) << "at the end: " << end;
            EXPECT_TRUE(shownArea.contains(name)) << "at the end: " << end;
        }
        grabToPng(&window(), QStringLiteral("procedures_tick_first_%1").arg(size.width()));
    }
    // Pressed where it is shown, the tick ticks its row, also with the table scrolled to its end.
    resizeWindow(760, 700);
    QScrollBar* sideways = table(tab)->view()->horizontalScrollBar();
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    // The columns that stay in place are drawn by a second table view lying over the main one, so
    // a click meant for them has to go to that view.
    auto* pinned = table(tab)->findChild<QTableView*>(QStringLiteral("dataTablePinnedStart"));
    ASSERT_TRUE(pinned && pinned->isVisible());
    const QPoint centre = table(tab)->cellRect(id, QStringLiteral("selected")).center();
    QWidget* target = pinned->viewport();
    // The cell's centre is known in the main viewport's coordinates, so it goes through global
    // coordinates to the pinned view's own. Passing it on unchanged would hold only while both
    // viewports start at the same point.
    QTest::mouseClick(
        target, Qt::LeftButton, {}, target->mapFromGlobal(table(tab)->view()->viewport()->mapToGlobal(centre)));
    EXPECT_EQ(tab->selectedIds(), QSet<QString> { id });
}

// Two-line rows of one card: the tick, the colour dot, the name with its categories and the price field at the
// right, then the status at the left and the buttons at the right.
TEST_F(ProceduresCatalogueTest, BelowSixHundredTheProceduresAreCardsWithTheirTickAndStatus)
{
    ProceduresSettingsTab* tab = openTab();
    // 560 is below the width of 600 where the tab changes from the table to the cards.
    resizeWindow(560, 700);
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("proceduresCards"));
    ASSERT_TRUE(waitUntil([&] { return cards->isVisible(); }));
    EXPECT_FALSE(table(tab)->isVisible());
    ASSERT_EQ(cards->model()->rowCount(), 12);
    // Looks for the row by its label; the loop has no end of its own and relies on the procedure
    // being in the list. The row number is reused for the clicks below.
    int row = 0;
    while (cards->model()->record(row).value(u"label").toString() != u"Limpeza de pele")
        ++row;
    grabToPng(&window(), "procedures_catalogue_560");
    const QJsonObject skin = cards->model()->record(row);
    const RecordCardContent& content = cards->delegate()->content();
    EXPECT_EQ(content.subtitle(skin), u"Estética facial") << "the price is not among the categories";
    EXPECT_EQ(content.trailingText(skin), u"R$\u00a0200,00");
    // A copy of the record with its prices marked as hidden, passed straight to the card's
    // functions. That tests the masking without changing the user or the list.
    QJsonObject hidden = skin;
    hidden.insert(QStringLiteral("prices_hidden"), true);
    EXPECT_EQ(content.trailingText(hidden), u"****");
    EXPECT_EQ(content.trailingFieldWidth(hidden), 0) << "a hidden price is no field";
    // A part that cannot be found gives an empty result, so all five are checked together before
    // their coordinates are compared.
    const auto pill = cardPartPoint(*cards, row, RecordCardDelegate::Part::pill);
    const auto tick = cardPartPoint(*cards, row, RecordCardDelegate::Part::button);
    // Among the buttons, 0 is the tick and 1 the one furthest right, so this point marks the line
    // of the buttons.
    const auto lastButton = cardPartPoint(*cards, row, RecordCardDelegate::Part::button, 1);
    const auto name = cardPartPoint(*cards, row, RecordCardDelegate::Part::card);
    const auto price = cardPartPoint(*cards, row, RecordCardDelegate::Part::trailing);
    ASSERT_TRUE(pill && tick && lastButton && name && price);
    EXPECT_GT(pill->y(), name->y()) << "the status is under the name";
    EXPECT_EQ(pill->y(), lastButton->y()) << "on the buttons' line";
    EXPECT_LT(pill->x(), cards->width() / 2) << "at its left";
    EXPECT_LT(tick->x(), 48) << "the tick opens the first line";
    EXPECT_EQ(tick->y(), name->y());
    EXPECT_GT(price->x(), cards->width() - 140) << "the price at the right end";
    // One card: the next row starts where this one ends, with no page showing between them.
    const QRect first = cards->view()->visualRect(cards->view()->model()->index(0, 0));
    const QRect second = cards->view()->visualRect(cards->view()->model()->index(1, 0));
    // QRect::bottom() is the last row of pixels inside the rectangle (top + height - 1), so two
    // rows that touch differ by exactly one.
    EXPECT_EQ(second.top(), first.bottom() + 1);
    const QImage rows = cards->view()->viewport()->grab().toImage();
    // Three pixels into the second row the colour must be the card's surface; a gap between
    // separate cards would let the page's background show there.
    EXPECT_EQ(rows.pixelColor(first.center().x(), second.top() + 3).rgb(), appColors().surface.rgb());

    // The tick at the start, then from the right: delete, duplicate, edit, view.
    answers().answerNext(procedureFormDialogKey, false);
    ASSERT_TRUE(clickCardPart(*cards, row, RecordCardDelegate::Part::button, 0));
    EXPECT_EQ(tab->selectedIds(), QSet<QString> { QStringLiteral("112") });
    EXPECT_TRUE(answers().hasPending(procedureFormDialogKey)) << "the tick opens nothing";
    ASSERT_TRUE(clickCardPart(*cards, row, RecordCardDelegate::Part::card));
    EXPECT_FALSE(answers().hasPending(procedureFormDialogKey)) << "the card opened";

    ASSERT_TRUE(clickCardPart(*cards, row, RecordCardDelegate::Part::pill));
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", "/v1/settings/procedures/112").empty(); }));
    EXPECT_EQ(sent("PUT", "/v1/settings/procedures/112").front().json().toObject().value(u"active"), true);
    // Waits for the switched status to reach the card, so the next click does not land while the
    // list is still changing.
    ASSERT_TRUE(waitUntil([&] { return cards->model()->record(row).value(u"active").toBool(); }));
    ASSERT_TRUE(clickCardPart(*cards, row, RecordCardDelegate::Part::button, 2));
    EXPECT_TRUE(waitUntil([&] { return !sent("POST", "/v1/settings/procedures/112/duplicate").empty(); }))
        << "the second button from the right duplicates";

    // The price is edited in its field, as in the table.
    const std::size_t puts = sent("PUT", "/v1/settings/procedures/112").size();
    cards->view()->scrollTo(cards->view()->model()->index(row, 0));
    ASSERT_TRUE(clickCardPart(*cards, row, RecordCardDelegate::Part::trailing));
    auto* editor = findNamed<QLineEdit>(tab, "procedurePriceEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The field on a card is narrower than the one in the table: at most 112 pixels instead of
    // 128.
    EXPECT_LE(editor->width(), 112);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    type(editor, QStringLiteral("25000"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sent("PUT", "/v1/settings/procedures/112").size() == puts + 1; }));
    EXPECT_EQ(sent("PUT", "/v1/settings/procedures/112").back().json().toObject().value(u"total_price_cents"), 25000);

    // Widening the window again must bring the table back, so the change of layout is tested in
    // both directions.
    resizeWindow(1024, 700);
    ASSERT_TRUE(waitUntil([&] { return table(tab)->isVisible(); }));
    EXPECT_FALSE(cards->isVisible());
}

// Goes through the edges of paging: exactly one full page, a partly filled last page, and a list
// that shrinks while its last page is open.
TEST_F(ProceduresCatalogueTest, PagesOfFiftyWithTheirRangeHeldAcrossReloads)
{
    session();
    // Fifty is the largest list that still fits on one page, so the pager has to stay hidden.
    serveProcedures(50);
    ProceduresSettingsTab* tab = openTab();
    auto* pager = tab->findChild<RangePager*>(QStringLiteral("proceduresPager"));
    EXPECT_EQ(shownNames(tab).size(), 50);
    EXPECT_FALSE(pager->isVisible()) << "one page, no paging";

    serveProcedures(120);
    tab->load();
    // displayedProcedures counts the procedures of all pages, while shownNames gives those of the
    // current page.
    ASSERT_TRUE(waitUntil([&] { return tab->displayedProcedures().size() == 120; }));
    ASSERT_TRUE(pager->isVisible());
    EXPECT_EQ(pager->rangeText(), u"Mostrando 1–50 de 120");
    EXPECT_FALSE(pager->previousButton()->isEnabled());
    // 120 procedures make pages 1–50, 51–100 and 101–120, so two clicks lead to the last one,
    // which has 20 rows.
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    EXPECT_EQ(pager->rangeText(), u"Mostrando 101–120 de 120");
    EXPECT_EQ(pager->pageText(), u"Página 3 de 3");
    EXPECT_FALSE(pager->nextButton()->isEnabled());
    EXPECT_EQ(shownNames(tab).front(), u"Atividade 101");
    resizeWindow(1024, 700);
    grabToPng(&window(), "procedures_catalogue_paged_1024");

    // A status switched on page 3 reloads there; the list has shrunk to 51, so the last page is drawn.
    service().replace("PUT", "/v1/settings/procedures/101", FakeAnswer::json(QJsonObject {}));
    // The shorter list is in place before the click, so that the reload caused by the switch is
    // the one to receive it. Page 3 would start at 101, but 51 procedures fill two pages, and the
    // second holds just the 51st.
    serveProcedures(51);
    clickCell(tab, QStringLiteral("Atividade 101"), QStringLiteral("status"));
    ASSERT_TRUE(waitUntil([&] { return tab->displayedProcedures().size() == 51; }));
    EXPECT_EQ(pager->rangeText(), u"Mostrando 51–51 de 51");
    EXPECT_EQ(pager->pageText(), u"Página 2 de 2");
    EXPECT_EQ(shownNames(tab), QStringList { "Atividade 051" });
    EXPECT_FALSE(pager->nextButton()->isEnabled());
    EXPECT_TRUE(pager->previousButton()->isEnabled());

    // A sort orders every page and starts again on the first; its header flips the direction.
    clickHeader(tab, QStringLiteral("total_price_cents"));
    // The first click sorts upwards, with 100 cents in front. The second turns it round: 5100
    // cents leads, page 1 runs down to "Atividade 002", and "Atividade 001" is left alone on page
    // 2.
    EXPECT_EQ(pager->pageText(), u"Página 1 de 2");
    EXPECT_EQ(shownNames(tab).front(), u"Atividade 001");
    clickHeader(tab, QStringLiteral("total_price_cents"));
    EXPECT_EQ(shownNames(tab).front(), u"Atividade 051");
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    EXPECT_EQ(shownNames(tab), QStringList { "Atividade 001" });
    ASSERT_TRUE(chooseOption(
        tab->findChild<AppChipSelect*>(QStringLiteral("proceduresStatusFilter")), QStringLiteral("Ativos")));
    // All 51 are active, so the filter removes nothing and the number of pages stays at two; the
    // return to page 1 comes from the filter having been changed.
    EXPECT_EQ(pager->pageText(), u"Página 1 de 2") << "a filter starts again on the first page";

    // Ticking every displayed procedure reaches the other page too.
    QTest::mouseClick(tab->findChild<QCheckBox*>(QStringLiteral("proceduresSelectAll")), Qt::LeftButton);
    // 51 and not 50: the box ticks what the filters let through, not just the rows of the current
    // page.
    EXPECT_EQ(
        tab->findChild<QPushButton*>(QStringLiteral("proceduresDeleteSelected"))->text(), u"Excluir selecionados (51)");
}

// The rights are taken away before the tab is built, whereas the check box test changes them on an
// open tab.
TEST_F(ProceduresCatalogueTest, AReaderSeesTheListButChangesNothing)
{
    session();
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    ProceduresSettingsTab* tab = openTab();
    // The create button does not exist for a reader, while the "select all" box exists but is
    // hidden, so the two need different checks.
    EXPECT_FALSE(tab->findChild<QWidget*>(QStringLiteral("proceduresCreateButton")));
    EXPECT_FALSE(tab->findChild<QWidget*>(QStringLiteral("proceduresSelectAll"))->isVisible());
    clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("status"));
    // A click on the row opens the form for viewing only.
    answers().answerNext(procedureFormDialogKey, false);
    clickCell(tab, QStringLiteral("Limpeza de pele"), QStringLiteral("label"));
    EXPECT_TRUE(sent("PUT", "/v1/settings/procedures/112").empty());
    auto* chip = tab->findChild<AppMultiChipSelect*>(QStringLiteral("proceduresCategoryFilter"));
    chip->toggleMenu();
    ASSERT_TRUE(waitUntil([chip] { return chip->openPanel() != nullptr; }));
    auto* manage = chip->openPanel()->findChild<AppManageEntry*>();
    ASSERT_TRUE(manage) << "shown, so the reader knows where categories are kept";
    EXPECT_FALSE(manage->isEnabled());
}

TEST_F(ProceduresCatalogueTest, AnEmptyCatalogueOffersTheFirstProcedure)
{
    // The procedures are removed from the service's store before the tab opens, so its first load
    // succeeds with an empty list.
    devService().store().replaceAll(QStringLiteral("procedures"), QJsonArray());
    ProceduresSettingsTab* tab = openTab();
    EmptyState* empty = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The tab can hold more than one EmptyState, the one for filters included, so the visible
        // one is picked and not the first found.
        for (EmptyState* shown : tab->findChildren<EmptyState*>()) {
            if (shown->isVisible())
                empty = shown;
        }
        return empty != nullptr;
    }));
    EXPECT_EQ(empty->title(), u"Nenhuma atividade cadastrada");
    EXPECT_EQ(empty->message(), u"Adicione atividades para usar em planos de tratamento.");
    EXPECT_EQ(empty->iconName(), u"medical_services");
    ASSERT_TRUE(empty->action());
    answers().answerNext(procedureFormDialogKey, false);
    QTest::mouseClick(empty->action(), Qt::LeftButton);
    // A pending answer that has been taken proves that the form was asked for; being false, it
    // stands for closing the form without saving.
    EXPECT_TRUE(waitUntil([this] { return !answers().hasPending(procedureFormDialogKey); }))
        << "the form opened for a new procedure";
}

// Builds the tab directly, because openTab expects a successful load. A failed load must offer a
// retry and must not look like an empty catalogue, which would invite the user to create
// procedures that already exist.
TEST_F(ProceduresCatalogueTest, AFailedFirstLoadIsAnErrorWithRetry)
{
    session();
    service().replace(
        "GET", "/v1/settings/procedures", FakeAnswer::json(QJsonObject { { "message", "fora do ar" } }, 503));
    auto* tab = show(new ProceduresSettingsTab(ProceduresTabInputs {}));
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::failed; }));
    EXPECT_FALSE(shows(tab, QStringLiteral("Nenhuma atividade cadastrada")));
    EXPECT_TRUE(button(tab, QStringLiteral("Tentar novamente")));
}

TEST_F(ProceduresCatalogueTest, TheAddressOpensTheProcedureItNamesOnce)
{
    const struct
    {
        const char* name;
        // The inputs are, in order, the id to open, whether it may be edited and a name for a new
        // procedure. In the last case all three are given, and the name reaches the form without
        // the spaces around it.
        ProceduresTabInputs inputs;
        const char* title;
        const char* label;
    } cases[] = {
        { "to edit", { QStringLiteral("109"), true, std::nullopt }, "Editar atividade",
            "Toxina botulínica (terço superior)" },
        { "to view", { QStringLiteral("109"), false, std::nullopt }, "Visualizar atividade",
            "Toxina botulínica (terço superior)" },
        // A name to create wins over an id.
        { "new", { QStringLiteral("109"), true, QStringLiteral(" Fios de PDO ") }, "Nova atividade", "Fios de PDO" },
    };
    for (const auto& c : cases) {
        openTab(c.inputs);
        ProcedureFormDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureFormDialog>()) != nullptr; })) << c.name;
        EXPECT_EQ(dialog->dialogTitle()->text(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("procedureName"))->text(), QString::fromUtf8(c.label))
            << c.name;
        dialog->reject();
        // The dialog must be gone before the next case, since visibleDialog could otherwise find
        // the old one and compare its title with the new case.
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<ProcedureFormDialog>(); }));
    }
    // An id that is not in the list opens nothing.
    openTab({ QStringLiteral("999"), true, std::nullopt });
    // openTab returns once the list is ready, so the id has had the chance to be looked up by
    // then.
    EXPECT_FALSE(visibleDialog<ProcedureFormDialog>());
}

// The category manager opens in a window of its own, and closing it makes the filter read the
// categories again, as they may have been changed there.
TEST_F(ProceduresCatalogueTest, TheCategoriesManagedFromTheFilterAreReadAgain)
{
    ProceduresSettingsTab* tab = openTab();
    const size_t reads = sent("GET", "/v1/settings/procedure-categories").size();
    auto* chip = tab->findChild<AppMultiChipSelect*>(QStringLiteral("proceduresCategoryFilter"));
    chip->toggleMenu();
    ASSERT_TRUE(click(chip->openPanel(), QStringLiteral("Gerenciar categorias")));
    QWidget* categories = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The manager is not a child of the tab, so it is searched for through all top-level
        // windows, and it has to be visible to count.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = top->findChild<QWidget*>(QStringLiteral("procedureCategoriesTab"));
                found && found->isVisible())
                categories = found;
        }
        return categories != nullptr;
    }));
    categories->window()->close();
    // One further read could be the manager loading its own list. At least two more than before
    // the menu was opened are needed to show a read beyond that one.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/settings/procedure-categories").size() > reads + 1; }));
}
