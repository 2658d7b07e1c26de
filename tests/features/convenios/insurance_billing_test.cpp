// Billing an insurer from the financial page's "Convênios" as a user would, against the development service:
// ready guides ticked for one batch, the batch generated and followed to "Lotes", sent with its protocol, the
// insurer's return with a glosa (refused without its reason), and the summary showing what was paid and glossed.

#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/time/app_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/action_button_strip.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/record_card_delegate.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/convenios/insurance_billing.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/insurance_billing_tab.h"
#include "features/convenios/widgets/insurance_summary_section.h"
#include "features/convenios/widgets/mark_sent_dialog.h"
#include "features/convenios/widgets/tiss_batch_return_dialog.h"
#include "features/convenios/widgets/tiss_batches_section.h"
#include "features/convenios/widgets/tiss_guide_dialog.h"
#include "features/convenios/widgets/tiss_guides_section.h"
#include "features/convenios/widgets/tiss_labels.h"
#include "features/convenios/widgets/tiss_search_field.h"
#include "features/convenios/widgets/tiss_table_cells.h"

#include "card_list_driver.h"
#include "cut_texts.h"
#include "lost_save_retry.h"
#include "manual_clock.h"
#include "painted_pixels.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "tiss_records.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Drives the billing tab through its three sections, picked by index: 0 guides, 1 batches, 2 the
// summary by insurer. Most tests open the tab, wait until the section's state is ready, act
// through clicks or the section's own methods, and then compare the screen with the requests the
// service recorded. Tests that need special data or a lost answer replace the service's answer or
// inject a fault before the step that sends the request. Request counts are taken just before an
// action, so that a later rise can be put down to it. Geometry is read only after the layouts have
// settled.
class InsuranceBillingTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
    }

    InsuranceBillingTab* openTab()
    {
        session();
        auto* tab = show(new InsuranceBillingTab);
        // Until the guides section is up the cast gives null, so the condition tests the pointer
        // before asking for its state. A load that fails is reported here, yet the tab is still
        // returned.
        EXPECT_TRUE(waitUntil([tab] { return guides(tab) && guides(tab)->state().status() == LoadStatus::ready; }));
        return tab;
    }

    // The tab on its "Lotes" section, loaded, in a window of `width` beside a panel; null when it did not load.
    InsuranceBillingTab* openBatchesBeside(const SidePanelWidth& width)
    {
        // A 1024 px window gets 700 px of height, the wider ones 768, the same pairs the other
        // tests use.
        resizeWindow(width.window, width.window == 1024 ? 700 : 768);
        auto* tab = showBeside(new InsuranceBillingTab, width.besidePage);
        // The switch to the batches waits for the guides section to exist first, and the second
        // wait then covers the batches' own load. Either one running out returns null, which
        // callers must assert on.
        if (!waitUntil([tab] { return guides(tab) != nullptr; }))
            return nullptr;
        tab->showSection(1);
        if (!waitUntil([tab] { return batches(tab) && batches(tab)->state().status() == LoadStatus::ready; }))
            return nullptr;
        settleLayouts();
        return tab;
    }

    // Null whenever another section is showing, so the result also tells which section is up. Ask
    // again after each showSection instead of keeping an old pointer.
    static TissGuidesSection* guides(InsuranceBillingTab* tab)
    {
        return qobject_cast<TissGuidesSection*>(tab->section());
    }
    // The same cast for the batches: null while the guides or the summary are showing.
    static TissBatchesSection* batches(InsuranceBillingTab* tab)
    {
        return qobject_cast<TissBatchesSection*>(tab->section());
    }

    // Opens the guide of `id` in "Senha e guia" with a click on its row; null when it does not open.
    static TissGuideDialog* openGuideFromRow(TissGuidesSection* section, const QString& id)
    {
        // The click goes to real coordinates, so the columns and rows must have their final sizes
        // before the cell's rectangle is read.
        settleLayouts();
        DataTable* table = section->table();
        const QRect cell = table->cellRect(id, QStringLiteral("patient_name"));
        // An empty rectangle means the table has no such cell to click, for instance because the
        // guide is not listed.
        if (cell.isEmpty())
            return nullptr;
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        TissGuideDialog* dialog = nullptr;
        // Each poll stores what it finds, so when the time runs out the pointer is still null and
        // the caller sees that.
        waitUntil([&] { return (dialog = visibleDialog<TissGuideDialog>()) != nullptr; });
        return dialog;
    }

    // Finds the guide in the section's loaded list, which must therefore be ready. An unknown id
    // gives an empty object, not an error.
    static QJsonObject guide(TissGuidesSection* section, const QString& id)
    {
        for (const QJsonObject& record : *section->state().value()) {
            if (record.value(u"id").toString() == id)
                return record;
        }
        return {};
    }

    // What the tick cell of a guide shows: "on", "off" and "-disabled" when it cannot be ticked.
    static QString tickOf(TissGuidesSection* section, const QString& id)
    {
        // Reads the model, not the painted cell, so it works for rows scrolled out of view. The
        // ticks are in column 0, and a guide that is not listed gives an empty string.
        const JsonRecordModel* model = section->table()->model();
        const std::optional<int> row = model->rowOfId(id);
        return row ? model->index(*row, 0).data().toString() : QString();
    }

    ManualClock clock;
};

} // namespace

TEST_F(InsuranceBillingTest, OnlyReadyGuidesOfTheFirstOnesInsurerAndTypeCanBeTicked)
{
    InsuranceBillingTab* tab = openTab();
    TissGuidesSection* section = guides(tab);
    grabToPng(&window(), "insurance_guides");
    EXPECT_EQ(tickOf(section, QStringLiteral("tg1")), u"off");
    EXPECT_EQ(tickOf(section, QStringLiteral("tg13")), u"off-disabled") << "a draft";
    // The first tick settles what the batch can hold. With tg1 ticked, tg14 stays open to ticking
    // because it shares the insurer and the type, while tg4 differs in type and tg20 in insurer,
    // so both close.
    section->toggle(guide(section, QStringLiteral("tg1")));
    EXPECT_EQ(tickOf(section, QStringLiteral("tg1")), u"on");
    EXPECT_EQ(tickOf(section, QStringLiteral("tg14")), u"off");
    EXPECT_EQ(tickOf(section, QStringLiteral("tg4")), u"off-disabled") << "an SP/SADT guide of the same insurer";
    EXPECT_EQ(tickOf(section, QStringLiteral("tg20")), u"off-disabled") << "another insurer";
    auto* bulk = section->findChild<QCheckBox*>(QStringLiteral("tissGuidesBulk"));
    EXPECT_FALSE(bulk->isVisible()) << "the table has its title box; the mark-all row belongs to the cards";
    resizeWindow(560, 700);
    settleLayouts();
    // The narrow window must really have switched to cards, or the visibility of the mark-all row
    // would say nothing.
    ASSERT_TRUE(section->isCompact());
    EXPECT_TRUE(bulk->isVisible());
    // Partly checked, because tg1 is ticked while tg14 could still join it.
    EXPECT_EQ(bulk->checkState(), Qt::PartiallyChecked);
    resizeWindow(1366, 768);
    settleLayouts();
    EXPECT_TRUE(button(section, QStringLiteral("Gerar lote com 1 guia")));

    // Choosing an insurer filters on the client and keeps what was ticked.
    const std::size_t reads = service().requestsTo("GET", "/v1/tiss/guides").size();
    // tg1 belongs to insurer 401, so this filter hides it, and the button must go on counting it.
    section->setInsurerFilter(QStringLiteral("402"));
    EXPECT_EQ(service().requestsTo("GET", "/v1/tiss/guides").size(), reads);
    EXPECT_TRUE(button(section, QStringLiteral("Gerar lote com 1 guia")));
    section->setInsurerFilter(std::nullopt);

    // Unlike the insurer, the status is part of the request, so the list is read again. The drafts
    // that come back include no ready guide, and the tick on tg1 has to go with it.
    section->setStatusFilter(QStringLiteral("draft"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/tiss/guides").size() == reads + 1; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/tiss/guides").back().queryValue(QStringLiteral("status")), u"draft");
    ASSERT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
    EXPECT_TRUE(section->selection().isEmpty()) << "no ready guide left listed";
}

// The box in the tick column's title ticks the shown ready guides of the first one's insurer and type, and clears.
TEST_F(InsuranceBillingTest, TheTitleBoxTicksOneBatchAndClearsEveryTick)
{
    InsuranceBillingTab* tab = openTab();
    TissGuidesSection* section = guides(tab);
    QHeaderView* header = section->table()->view()->horizontalHeader();
    // Clicks the middle of column 0's title, worked out from where the header has it now. A title
    // starting at 0 and 40 px wide is clicked at x 20.
    const auto clickTitleBox = [header] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
    };
    // The box's state comes from the header's model under the check state role, the value the
    // title is drawn from.
    const auto titleBox = [header] { return header->model()->headerData(0, Qt::Horizontal, Qt::CheckStateRole); };
    ASSERT_EQ(titleBox(), QVariant(Qt::Unchecked));

    clickTitleBox();
    const JsonList listed = *section->state().value();
    // Works out by itself which guide should lead the batch: the first ready one in list order.
    // Without one there would be nothing to compare, so the test stops.
    const auto first = std::find_if(listed.begin(), listed.end(), tissGuideReady);
    ASSERT_NE(first, listed.end());
    QStringList expected;
    // Collects the ids with the same two rules the box must follow, ready and of the leader's
    // batch. The comparison below is by order as well as by content.
    for (const QJsonObject& guide : listed) {
        if (tissGuideReady(guide) && sameTissBatch(guide, *first))
            expected.append(tissGuideId(guide));
    }
    EXPECT_EQ(section->selection().ids(), expected) << "the first ready guide's insurer and type, in list order";
    EXPECT_EQ(titleBox(), QVariant(Qt::Checked));
    // One guide alone could only be ticked or not, so the partly ticked state below needs at least
    // two.
    ASSERT_GE(expected.size(), 2);
    EXPECT_TRUE(button(section, QStringLiteral("Gerar lote com %1 guias").arg(expected.size())));
    // The click lands on a column title, where it could also be taken as a request to sort by that
    // column.
    EXPECT_NE(header->sortIndicatorSection(), 0) << "the click sorts nothing";

    // One unticked: the box shows it partly ticked, and clicked again ticks the rest rather than clearing.
    section->toggle(*first);
    EXPECT_EQ(titleBox(), QVariant(Qt::PartiallyChecked));
    settleLayouts();
    grabToPng(&window(), "insurance_guides_partly_ticked");
    clickTitleBox();
    EXPECT_EQ(section->selection().ids().size(), expected.size());

    // All are ticked again by now, and only from that state does a click clear. From the partly
    // ticked state the same click filled up the rest.
    clickTitleBox();
    EXPECT_TRUE(section->selection().isEmpty());
    EXPECT_EQ(titleBox(), QVariant(Qt::Unchecked));
    EXPECT_TRUE(button(section, QStringLiteral("Gerar lote")));
}

// A guide's number, day and value are read whole at every page width a side panel leaves; below 600 px of page
// the guides are cards.
TEST_F(InsuranceBillingTest, TheGuidesNumbersDaysAndValuesAreNeverCut)
{
    session();
    for (const SidePanelWidth& width : sidePanelWidths) {
        SCOPED_TRACE(width.besidePage);
        // The window is resized before the tab is built, so the tab gets its first layout at the
        // width under test.
        resizeWindow(width.window, width.window == 1024 ? 700 : 768);
        auto* tab = showBeside(new InsuranceBillingTab, width.besidePage);
        ASSERT_TRUE(waitUntil([tab] { return guides(tab) && guides(tab)->state().status() == LoadStatus::ready; }));
        settleLayouts();
        TissGuidesSection* section = guides(tab);
        // The header's count, shown once the guides came, takes its place in the header's strip.
        auto* count = section->findChild<QWidget*>(QStringLiteral("tissGuidesCount"));
        ASSERT_TRUE(count && count->isVisible());
        // Every box it sits in grows to its height: a strip placed while it was hidden stayed 0 px tall.
        EXPECT_TRUE(waitUntil([count, tab] {
            for (QWidget* box = count->parentWidget(); box && box != tab; box = box->parentWidget()) {
                if (box->height() < count->height())
                    return false;
            }
            return true;
        }));
        // The switch follows the section's own width, not the window's, so a wide window with an
        // open panel can show cards. At exactly 600 px it is still a table.
        EXPECT_EQ(section->isCompact(), section->width() < 600);
        EXPECT_EQ(section->cards()->isVisible(), section->isCompact());
        EXPECT_EQ(section->table()->isVisible(), !section->isCompact());
        if (!section->isCompact()) {
            DataTable* table = section->table();
            const QFontMetrics metrics(table->view()->font());
            const JsonRecordModel* model = table->model();
            for (const char* key : { "provider_guide_number", "executed_on", "code", "type", "total_cents" }) {
                // The column is looked up by its key, so reordering columns does not break the
                // test. A key that is missing runs the index up to columnCount, which the
                // assertion then catches.
                int column = 0;
                while (column < model->columnCount() && model->column(column).key != QLatin1String(key))
                    ++column;
                ASSERT_LT(column, model->columnCount()) << key;
                for (int row = 0; row < model->rowCount(); ++row) {
                    const QString text = model->index(row, column).data().toString();
                    // Measured for each row's real text in the table's own font: a text 70 px wide
                    // asks for a column of at least 102 px.
                    EXPECT_GE(table->view()->columnWidth(column), metrics.horizontalAdvance(text) + 32)
                        << key << " " << text.toStdString();
                }
            }
            // The longest status pill reads whole.
            int statusColumn = 0;
            while (statusColumn < model->columnCount() && model->column(statusColumn).key != u"status")
                ++statusColumn;
            ASSERT_LT(statusColumn, model->columnCount());
            // Uses the pill's own size function, so its padding is counted, and checks the width
            // even when no listed guide has this status.
            EXPECT_GE(table->view()->columnWidth(statusColumn),
                badgePill::size(table->view()->font(), QStringLiteral("Paga em parte")).width() + 32);
            // A lone issue wraps onto the row's second line: ink below where one centred line would end.
            const std::optional<int> loneRow = model->rowOfId(QStringLiteral("tg1"));
            ASSERT_TRUE(loneRow);
            const QModelIndex lone = table->view()->model()->index(*loneRow, model->columnCount() - 1);
            // The cell has to be scrolled into view first, since both its rectangle and the grab
            // below refer to the viewport.
            table->view()->scrollTo(lone);
            const QRect cell = table->view()->visualRect(lone);
            const int lineHeight = QFontMetrics(scaledFont(table->view()->font(), 0.88)).height();
            // Where a single centred line would end. In a cell starting at 0, 52 px high with 16
            // px lines, that is (52 + 16) / 2 = 34, so the grab starts at 35 and any text colour
            // found there belongs to a second line.
            const int oneLineBottom = cell.top() + (cell.height() + lineHeight) / 2;
            // The strip stops a few pixels short of the cell's foot, so that what is drawn at the
            // row's very edge is not counted as text.
            const QPixmap below = table->view()->viewport()->grab(
                QRect(cell.left(), oneLineBottom + 1, cell.width(), cell.bottom() - oneLineBottom - 4));
            EXPECT_GT(pixelsNear(below, appColors().inkMuted), 0) << "the lone issue's second line";
            // The issues cell keeps a line each; every issue of an open guide reads whole on hover.
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex issuesCell = model->index(row, model->columnCount() - 1);
                const QJsonObject shown = issuesCell.data(JsonRecordModel::RecordRole).toJsonObject();
                QStringList messages;
                // Rebuilds the expected hint from the record itself, one message to a line. A
                // guide that can no longer be edited must give no hint, even if its record still
                // carries issues.
                for (const QJsonValue& issue : shown.value(u"issues").toArray())
                    messages.append(issue.toObject().value(u"message").toString());
                EXPECT_EQ(issuesCell.data(Qt::ToolTipRole).toString(),
                    tissGuideEditable(shown) ? messages.join(u'\n') : QString())
                    << shown.value(u"id").toString().toStdString();
            }
        }
        // The section's width goes into the file name, so pictures taken at different widths do
        // not overwrite one another.
        grabToPng(tab, QStringLiteral("insurance_guides_beside_panel_%1").arg(section->width()));
    }
}

// A guide with several issues grows its row to show them all, wrapped; one without keeps the table's row height.
TEST_F(InsuranceBillingTest, AGuidesRowGrowsToItsIssues)
{
    // One short message and two long ones, so that the row has to allow for wrapping as well as
    // for the number of issues.
    const QJsonArray issues { QJsonObject {
                                  { "message", "Número da carteirinha não informado." }, { "blocking", true } },
        QJsonObject { { "message", "Sem o número da guia na operadora: o convênio aceita, mas costuma pedir." } },
        QJsonObject { { "message", "Sem a senha de autorização: este convênio exige senha para o procedimento." } } };
    const auto guideOf = [](const char* id, const QJsonArray& found) {
        return QJsonObject { { "id", id }, { "status", "draft" }, { "type", "consulta" }, { "health_insurer_id", 1 },
            { "insurer_name", "Odonto Vida" }, { "patient_name", "Paciente" }, { "total_cents", 9000 },
            { "issues", found } };
    };
    // The answer is replaced before the tab opens, so the first load already brings these two
    // guides.
    service().replace("GET", "/v1/tiss/guides",
        FakeAnswer::json(QJsonObject { { "guides", QJsonArray { guideOf("g1", issues), guideOf("g2", {}) } } }));
    InsuranceBillingTab* tab = openTab();
    settleLayouts();
    QTableView* view = guides(tab)->table()->view();
    const int many = *guides(tab)->table()->model()->rowOfId(QStringLiteral("g1"));
    const int none = *guides(tab)->table()->model()->rowOfId(QStringLiteral("g2"));
    const int lineHeight = QFontMetrics(scaledFont(view->font(), 0.88)).height();
    // Five lines: one for the short message and two for each of the long ones, in the smaller size
    // the cell draws with.
    EXPECT_GE(view->rowHeight(many), 5 * lineHeight) << "three issues, two of them on two lines";
    EXPECT_EQ(view->rowHeight(none), 52);
    const QRect cell = view->visualRect(view->model()->index(many, view->model()->columnCount() - 1));
    // Takes the last quarter of the cell, less 8 px at the foot. A 120 px cell is grabbed from 90
    // px down, where only a row that shows its last issue has ink.
    const QPixmap lastLines = view->viewport()->grab(cell.adjusted(0, cell.height() * 3 / 4, 0, -8));
    EXPECT_GT(pixelsNear(lastLines, appColors().inkMuted), 0) << "the last issue drawn at the row's foot";
    grabToPng(tab, "insurance_guides_issues");
}

// Left after saves whose answers were lost, the guide may be stored: the list is read again, nothing told saved.
TEST_F(InsuranceBillingTest, AGuideLeftAfterALostSaveReadsTheListAgain)
{
    TissGuidesSection* section = guides(openTab());
    TissGuideDialog* dialog = openGuideFromRow(section, QStringLiteral("tg1"));
    ASSERT_NE(dialog, nullptr);
    const QString path = QStringLiteral("/v1/appointments/1/tiss-guide");
    // The service does the work and drops the answer, twice, which matches the two presses the
    // helper below makes. With a single fault the second press would be answered and the dialog
    // could finish as saved.
    service().injectFault("PUT", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "PUT", path));
    // Counted after both saves and before leaving, so the extra read can only come from closing
    // the dialog.
    const std::size_t reads = service().requestsTo("GET", "/v1/tiss/guides").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TissGuideDialog>() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/tiss/guides").size() > reads; }));
    EXPECT_FALSE(notices().contains(QStringLiteral("Guia do convênio salva")));
}

// A click, Enter or the row's menu opens a guide in "Senha e guia": read-only once it can no longer change, and
// a save reads the list again. On the cards the guide opens from its button and a tap ticks it.
TEST_F(InsuranceBillingTest, AGuideOpensFromItsRowItsMenuAndItsCard)
{
    InsuranceBillingTab* tab = openTab();
    TissGuidesSection* section = guides(tab);
    TissGuideDialog* dialog = openGuideFromRow(section, QStringLiteral("tg1"));
    ASSERT_NE(dialog, nullptr);
    DataTable* table = section->table();
    EXPECT_TRUE(shows(dialog, QStringLiteral("Guia 2026001"))) << shownTexts(dialog).join(u'|').toStdString();
    EXPECT_TRUE(button(dialog, QStringLiteral("Salvar"))) << "a ready guide may still change";
    // Counted before the save, because the read that follows it may be over before the test looks
    // again.
    const std::size_t reads = service().requestsTo("GET", "/v1/tiss/guides").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/appointments/1/tiss-guide").empty(); }));
    // The request, the new read of the list and the closing of the dialog are waited for one by
    // one, so a failure shows which of them did not happen.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/tiss/guides").size() > reads; }));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TissGuideDialog>() == nullptr; }));

    // The row's menu of a batched guide.
    ASSERT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
    settleLayouts();
    QJsonObject asked;
    QPoint where;
    // The signal is watched beside the real menu, to prove that the table reports the row under
    // the pointer.
    QObject::connect(table, &DataTable::rowMenuRequested, table, [&](const QJsonObject& record, const QPoint& at) {
        asked = record;
        where = at;
    });
    const QRect batched = table->cellRect(QStringLiteral("tg2"), QStringLiteral("insurer_name"));
    ASSERT_FALSE(batched.isEmpty());
    // The event carries the point twice: within the viewport, which finds the row, and on the
    // screen.
    QContextMenuEvent right(
        QContextMenuEvent::Mouse, batched.center(), table->view()->viewport()->mapToGlobal(batched.center()));
    // sendEvent delivers before it returns, so the record can be checked on the next line without
    // waiting. The menu itself may come later and is waited for.
    QCoreApplication::sendEvent(table->view()->viewport(), &right);
    EXPECT_EQ(asked.value(u"id"), QJsonValue("tg2"));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, QStringList { "Abrir guia" }) << "a batched guide cannot be ticked";
    menu->actions().first()->trigger();
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TissGuideDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("A guia não muda mais: ela já entrou num lote ou foi cancelada.")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar")));
    closeDialogsAndWait(&window());

    resizeWindow(520, 700);
    settleLayouts();
    ASSERT_TRUE(section->isCompact());
    DataCardList* cards = section->cards();
    // A guide that is not listed becomes -1, which the assertion below turns into a clear failure.
    const int row = cards->model()->rowOfId(QStringLiteral("tg1")).value_or(-1);
    ASSERT_GE(row, 0);
    // The card is clicked by position, so it has to be inside the visible part of the list.
    cards->view()->scrollTo(cards->model()->index(row, 0));
    ASSERT_TRUE(clickCardPart(*cards, row, RecordCardDelegate::Part::card));
    EXPECT_TRUE(section->selection().contains(guide(section, QStringLiteral("tg1")))) << "a tap ticks a ready guide";
    // The delegate works with the rows the list shows, so the model's index is taken through the
    // proxy before it is asked for the rectangle.
    const QModelIndex shownCard = cards->proxy()->mapFromSource(cards->model()->index(row, 0));
    EXPECT_FALSE(cards->delegate()->linkRect(shownCard, QStringLiteral("issues")).isEmpty())
        << "a ready guide's card shows its issue, cut with an ellipsis when longer than the line";
    settleLayouts();
    // With a guide ticked the label grows from "Gerar lote" to "Gerar lote com 1 guia", which is
    // the case where it could be cut at 520 px.
    EXPECT_FALSE(cutsItsText(section->findChild<QWidget*>(QStringLiteral("tissGuidesCreateBatch"))))
        << "the longer label moves the button to a line of its own";
    grabToPng(&window(), "insurance_guides_cards_520");
    // The same card as before, but its button: this part opens the guide, while the rest of the
    // card ticks it.
    ASSERT_TRUE(clickCardPart(*cards, row, RecordCardDelegate::Part::button));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TissGuideDialog>()) != nullptr; }));
    dialog->reject();
}

// The batches and the summary by insurer on the pages a side panel leaves: cards and entries below 600 px, whose
// amounts read whole, tables at the wider ones.
TEST_F(InsuranceBillingTest, BatchesAndTheSummaryFollowThePagesWidth)
{
    session();
    for (const SidePanelWidth& width : sidePanelWidths) {
        SCOPED_TRACE(width.besidePage);
        InsuranceBillingTab* tab = openBatchesBeside(width);
        // The helper gives null when the tab did not load, and everything below uses the pointer.
        ASSERT_TRUE(tab);
        TissBatchesSection* lots = batches(tab);
        EXPECT_EQ(lots->cards()->isVisible(), lots->isCompact());
        EXPECT_EQ(lots->table()->isVisible(), !lots->isCompact());
        if (lots->isCompact()) {
            // Cards and table keep a model each, and both must hold every batch although only one
            // of them is on screen.
            EXPECT_EQ(lots->cards()->model()->rowCount(), lots->table()->model()->rowCount());
        }
        grabToPng(tab, QStringLiteral("insurance_batches_beside_panel_%1").arg(lots->width()));

        tab->showSection(2);
        // Asked for again after the switch, since section() now gives the summary. The cast would
        // be null for any other section.
        auto* summary = qobject_cast<InsuranceSummarySection*>(tab->section());
        ASSERT_TRUE(summary);
        ASSERT_TRUE(waitUntil([summary] { return summary->state().status() == LoadStatus::ready; }));
        settleLayouts();
        // The compact list may not have been built at the wider widths. The pointer is tested
        // first, so no list counts as a hidden one.
        EXPECT_EQ(summary->compactList() && summary->compactList()->isVisible(), summary->isCompact());
        if (summary->isCompact()) {
            const auto entries
                = summary->compactList()->findChildren<QWidget*>(QStringLiteral("insuranceSummaryEntry"));
            // One entry for each row shown, which includes the total row when there is one.
            EXPECT_EQ(entries.size(), summary->shownRows().size());
            for (QLabel* label : summary->compactList()->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text().startsWith(QStringLiteral("R$"))) {
                    // A label at least as wide as its size hint has room for its whole text. Only
                    // visible labels that start with "R$" are held to this; a long insurer's name
                    // may still be shortened.
                    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                }
            }
        }
        grabToPng(tab, QStringLiteral("insurance_summary_beside_panel_%1").arg(summary->width()));
    }
}

TEST_F(InsuranceBillingTest, TheTabsAndTheBatchButtonShowTheirIcons)
{
    InsuranceBillingTab* tab = openTab();
    const auto* tabs = tab->findChild<AppTabBar*>(QStringLiteral("insuranceBillingTabs"));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabIconKind(0), AppIconKind::receipt) << "Guias";
    EXPECT_EQ(tabs->tabIconKind(1), AppIconKind::inventory) << "Lotes: boxes";
    EXPECT_EQ(tabs->tabIconName(2), u"leaderboard") << "Por convênio: a podium";
    // Found inside the section, not the tab, so it is the guides' own button that is checked.
    const auto* create = tab->section()->findChild<AppCreateButton*>(QStringLiteral("tissGuidesCreateBatch"));
    ASSERT_TRUE(create);
    EXPECT_EQ(create->leadingIcon(), AppIconKind::inventory) << "the batch is drawn as boxes";

    tab->showSection(1);
    const auto* model = tab->section()->findChild<JsonRecordModel*>();
    ASSERT_TRUE(model);
    QStringList icons;
    QStringList labels;
    // Gathers the actions of all columns in order, so both lists below compare the order of the
    // buttons too, and a fifth action anywhere would fail them.
    for (const DataColumn& column : model->columns())
        for (const RecordAction& action : column.actions) {
            icons.append(action.icon);
            labels.append(action.label);
        }
    EXPECT_EQ(icons, QStringList({ "download", "send", appIconName(AppIconKind::factCheck), "undo" }))
        << "a batch's actions: download, send, fact check and undo";
    EXPECT_EQ(labels, QStringList({ "Baixar arquivo", "Marcar como enviado", "Lançar retorno", "Desfazer" }))
        << "text buttons beside their icons";
    auto* table = tab->section()->findChild<DataTable*>();
    ASSERT_TRUE(table);
    // Without rows the loop below would run zero times and pass, so the test insists on some
    // first.
    ASSERT_TRUE(waitUntil([table] { return table->view()->model()->rowCount() > 0; }));
    settleLayouts();
    // Every batch's buttons fit the cell, whatever its status shows.
    for (int row = 0; row < table->view()->model()->rowCount(); ++row) {
        const QModelIndex index = table->view()->model()->index(row, table->view()->model()->columnCount() - 1);
        // The delegate draws the buttons itself, so there are no child widgets to measure. It is
        // asked for the width it needs for this very batch, as the status decides which buttons
        // show.
        const auto* actions = qobject_cast<ActionsCellDelegate*>(table->view()->itemDelegateForIndex(index));
        ASSERT_TRUE(actions);
        const QJsonObject batch = index.data(JsonRecordModel::RecordRole).toJsonObject();
        EXPECT_LE(actions->buttons().width(batch), table->view()->visualRect(index).width()) << row;
    }
    grabToPng(tab, "insurance_batches_text_actions");
}

// A batch's buttons stand one under the other in the last column, its row as tall as they are: at 1366 px every
// column, the status too, is in view without scrolling sideways, and the third button of a closed batch works.
TEST_F(InsuranceBillingTest, TheBatchButtonsStandOneUnderTheOtherAndLeaveTheStatusInView)
{
    InsuranceBillingTab* tab = openTab();
    tab->showSection(1);
    TissBatchesSection* lots = batches(tab);
    ASSERT_TRUE(waitUntil([lots] { return lots->state().status() == LoadStatus::ready; }));
    settleLayouts();
    DataTable* table = lots->table();
    QTableView* view = table->view();
    // The buttons are in the last column, and its title is checked next so that the index cannot
    // quietly come to mean another column.
    const int last = view->model()->columnCount() - 1;
    EXPECT_EQ(view->model()->headerData(last, Qt::Horizontal).toString(), u"Ações");
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways to";
    const QJsonObject closed = lots->visibleBatches().last();
    // The three buttons measured below belong to a closed batch. If the development data changed
    // its order, the test would stop here and not at a puzzling height.
    ASSERT_EQ(closed.value(u"status").toString(), u"closed");
    const QString id = jsonIdAsString(closed.value(u"id")).value_or(QString());
    const QRect status = table->cellRect(id, QStringLiteral("status"));
    EXPECT_TRUE(view->viewport()->rect().contains(status)) << "the status whole on screen";
    const QRect cell = table->cellRect(id, QStringLiteral("actions"));
    // The height of three buttons and the two gaps between them, taken from the strip's own sizes,
    // so a change of button size does not break the test.
    EXPECT_GE(cell.height(), 3 * ActionButtonStrip::buttonSize + 2 * ActionButtonStrip::gap)
        << "download, mark as sent and undo, one under the other";
    EXPECT_LT(cell.width(), 260) << "as wide as one button";
    grabToPng(&window(), "insurance_batches_stacked_actions");

    const auto* actions = qobject_cast<ActionsCellDelegate*>(view->itemDelegateForColumn(last));
    ASSERT_TRUE(actions);
    const std::optional<QRect> undo
        = actions->buttons().rectOf(cell.adjusted(8, 0, -8, 0), closed, QStringLiteral("undo"));
    ASSERT_TRUE(undo);
    EXPECT_GT(undo->top(), cell.top() + 2 * ActionButtonStrip::buttonSize) << "the third, at the bottom";
    // The answer is queued before the click, so the question finds it waiting. It is a no, which
    // leaves the batch as it is, and the used-up answer is the proof that the button under the
    // pointer was the right one.
    answers().answerNext(confirmDialogKey, false);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, undo->center());
    EXPECT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); })) << "asked to undo";

    resizeWindow(1024, 700);
    settleLayouts();
    // The position is fixed, so the title is checked on the next line before the width is
    // measured.
    const int type = 3;
    EXPECT_EQ(view->model()->headerData(type, Qt::Horizontal).toString(), u"Tipo");
    EXPECT_GE(view->horizontalHeader()->sectionSize(type),
        view->fontMetrics().horizontalAdvance(QStringLiteral("SP/SADT")) + 2 * dataTableMetrics::cellPaddingX)
        << "the guide type read whole";
    grabToPng(&window(), "insurance_batches_stacked_actions_1024");
}

// Where the eight columns do not fit (a 1024 px window, a side panel open), the insurer, the status with its
// sending line and the buttons are in view without scrolling sideways; the columns between scroll beneath.
TEST_F(InsuranceBillingTest, TheBatchesStatusAndButtonsShowWithoutScrollingSideways)
{
    session();
    // The pages left are 1024, 1024 - 108 = 916 and 1366 - 604 = 762 px wide: all above the 600 px
    // where cards take over, yet too narrow for the eight columns.
    const SidePanelWidth widths[] = { { 1024, 0 }, { 1024, 60 + 48 }, { 1366, 224 + 380 } };
    for (const SidePanelWidth& width : widths) {
        SCOPED_TRACE(width.window - width.besidePage);
        InsuranceBillingTab* tab = openBatchesBeside(width);
        ASSERT_TRUE(tab);
        TissBatchesSection* lots = batches(tab);
        ASSERT_FALSE(lots->isCompact());
        DataTable* table = lots->table();
        QTableView* view = table->view();
        // Both conditions are needed for the checks to mean anything: there must be something to
        // scroll, and the view must still be at its start.
        ASSERT_GT(view->horizontalScrollBar()->maximum(), 0) << "the eight columns do not fit";
        ASSERT_EQ(view->horizontalScrollBar()->value(), 0);
        const QRect shown = view->viewport()->rect();
        for (const QJsonObject& batch : lots->visibleBatches()) {
            const QString id = jsonIdAsString(batch.value(u"id")).value_or(QString());
            SCOPED_TRACE(id.toStdString());
            const QRect name = table->cellRect(id, QStringLiteral("insurer_name"));
            const QRect status = table->cellRect(id, QStringLiteral("status"));
            const QRect actions = table->cellRect(id, QStringLiteral("actions"));
            EXPECT_TRUE(shown.contains(name));
            EXPECT_TRUE(shown.contains(status)) << "Situação without scrolling";
            EXPECT_TRUE(shown.contains(actions));
            // Being inside the viewport is not enough: two cells could both be in view with one
            // covering the other.
            EXPECT_FALSE(status.intersects(name) || status.intersects(actions));
            // The label comes from the same vocabulary the cell uses, so each batch is measured
            // with its own status and not with the longest one.
            const TissStatus badge = tissStatusBadge(tissBatchStatuses(), batch.value(u"status"));
            EXPECT_GE(status.width(), badgePill::size(view->font(), badge.label).width())
                << "the pill read whole: " << badge.label.toStdString();
        }
        grabToPng(
            &window(), QStringLiteral("insurance_batches_status_in_view_%1").arg(width.window - width.besidePage));
    }
}

TEST_F(InsuranceBillingTest, EachListSaysAboveItsTableHowItIsBilled)
{
    InsuranceBillingTab* tab = openTab();
    // Only the opening words of each hint are given, so the rest of the text can be reworded
    // without touching the test.
    const struct
    {
        int section;
        QString opening;
    } cases[] = { { 0, QStringLiteral("A guia nasce do agendamento") }, { 1, QStringLiteral("Baixe o arquivo") },
        { 2, QStringLiteral("Pela data do atendimento") } };
    for (const auto& c : cases) {
        tab->showSection(c.section);
        auto* table = tab->section()->findChild<DataTable*>();
        // Each section loads its own list, and the table's position is compared only once it has
        // rows.
        ASSERT_TRUE(waitUntil([table] { return table->view()->model()->rowCount() > 0; })) << c.section;
        QLabel* hint = nullptr;
        // The hint has no name to look for, so it is found by how its text starts. It stays null
        // when no label matches.
        for (QLabel* label : tab->section()->findChildren<QLabel*>()) {
            if (label->text().startsWith(c.opening))
                hint = label;
        }
        ASSERT_TRUE(hint) << c.section;
        EXPECT_TRUE(hint->isVisible()) << c.section;
        EXPECT_EQ(hint->property("textRole").toString(), u"caption") << c.section << ": small muted text";
        // Wrapped to the section's width, whole, above the table.
        const QRect shown(hint->mapTo(tab, QPoint(0, 0)), hint->size());
        EXPECT_GE(shown.height(), hint->heightForWidth(shown.width())) << c.section;
        EXPECT_LE(shown.right(), tab->width()) << c.section;
        // Both positions are mapped to the tab, because the hint and the table may sit in
        // different parents and their own coordinates could not be compared.
        EXPECT_LT(shown.bottom(), table->mapTo(tab, QPoint(0, 0)).y()) << c.section;
    }
}

TEST_F(InsuranceBillingTest, AnInsurerIsBilledFromGuidesToItsReturn)
{
    InsuranceBillingTab* tab = openTab();
    TissGuidesSection* section = guides(tab);
    // Two guides of the same insurer and type, 9000 cents each. The amounts further down all
    // follow from these: 18000 charged, 15000 paid, 3000 glossed.
    section->toggle(guide(section, QStringLiteral("tg1")));
    section->toggle(guide(section, QStringLiteral("tg14")));
    click(section, QStringLiteral("Gerar lote com 2 guias"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Lote 13 gerado com 2 guias.")); }));
    // The whole body is compared, so a field too many fails as well. The ids are in the order the
    // guides were ticked.
    EXPECT_EQ(service().requestsTo("POST", "/v1/tiss/batches").front().json().toObject(),
        (QJsonObject { { "health_insurer_id", "401" }, { "guide_ids", QJsonArray { "tg1", "tg14" } } }));
    // Looked for in the whole window, since the button is offered outside the guides section. It
    // must also move the tab to the batches, which the index below confirms.
    ASSERT_TRUE(click(&window(), QStringLiteral("Ver lotes")));
    ASSERT_TRUE(waitUntil([tab] { return batches(tab) && batches(tab)->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(tab->tabs()->currentIndex(), 1);
    TissBatchesSection* lots = batches(tab);
    // The new batch comes first in the list, and its number is checked at once, since all the
    // later steps use this record's id.
    const QJsonObject created = lots->visibleBatches().first();
    EXPECT_EQ(created.value(u"number").toString(), u"13");
    EXPECT_EQ(created.value(u"total_cents").toInteger(), 18000);
    grabToPng(&window(), "insurance_batches");
    resizeWindow(1024, 700);
    grabToPng(&window(), "insurance_batches_1024");

    lots->markSent(created);
    auto* sent = visibleDialog<MarkSentDialog>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->dateField()->value(), QDate(2026, 12, 16)) << "the clinic's today";
    // Typed with a space at each end on purpose: the body sent must hold "PRT-77" without them.
    type(sent->protocolField(), QStringLiteral(" PRT-77 "));
    grabDialogToPng(sent, "mark_sent_dialog");
    click(sent, QStringLiteral("Marcar como enviado"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<MarkSentDialog>(); }));
    EXPECT_EQ(
        service()
            .requestsTo("PUT", "/v1/tiss/batches/" + jsonIdAsString(created.value(u"id")).value_or(QString()) + "/sent")
            .front()
            .json()
            .toObject(),
        (QJsonObject { { "protocol_number", "PRT-77" }, { "sent_at", "2026-12-16" } }));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(
            QStringLiteral("Lote marcado como enviado. A conta a receber do convênio já está em Receitas."));
    }));
    // The list has to show the new status before the next step, which takes its record from it:
    // the one kept in `created` still says closed.
    ASSERT_TRUE(waitUntil([lots] { return lots->visibleBatches().first().value(u"status").toString() == u"sent"; }));

    lots->registerReturn(lots->visibleBatches().first());
    TissBatchReturnDialog* back = nullptr;
    // The dialog can be on screen before its guides have arrived, and the fields exist only with
    // them, so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return (back = visibleDialog<TissBatchReturnDialog>()) && back->pending(); }));
    ASSERT_EQ(back->pending()->size(), 2);
    back->summary()->ensurePolished();
    EXPECT_GE(back->summary()->font().weight(), QFont::DemiBold) << "the summary in the small title style";
    // Each paid field starts at the amount charged, so before any typing the paid total equals the
    // charged one and the glosa is zero.
    EXPECT_EQ(back->summary()->text(),
        QStringLiteral("Cobrado ") + formatCents(18000) + QStringLiteral(" · Pago ") + formatCents(18000)
            + QStringLiteral(" · Glosa ") + formatCents(0));
    EXPECT_TRUE(back->glossField(1)->isHidden()) << "paid in full: no glosa";
    auto* paidAt = findNamed<AppDateField>(back, QStringLiteral("tissReturnDate"));
    ASSERT_TRUE(paidAt);
    for (const QAbstractButton* shown : paidAt->findChildren<QAbstractButton*>())
        EXPECT_NE(shown->toolTip(), u"remover data do pagamento") << "the day cannot be cleared, so no clear button";
    // Amounts are typed as cents: 6000 is R$ 60,00 of the 90,00 charged, which leaves 3000 cents
    // that need a reason.
    retype(back->paidField(1), QStringLiteral("6000"));
    EXPECT_TRUE(waitUntil([back] { return back->glossField(1)->isVisible(); })) << "paid less: a glosa";
    // Counted before the press, to show that the missing reason is caught in the dialog and no
    // request goes out.
    const std::size_t returnsBefore
        = service()
              .requestsTo(
                  "POST", "/v1/tiss/batches/" + jsonIdAsString(created.value(u"id")).value_or(QString()) + "/return")
              .size();
    click(back, QStringLiteral("Lançar retorno"));
    EXPECT_EQ(back->glossField(1)->frame()->errorText(), u"Escolha o motivo da glosa");
    EXPECT_EQ(service()
                  .requestsTo("POST",
                      "/v1/tiss/batches/" + jsonIdAsString(created.value(u"id")).value_or(QString()) + "/return")
                  .size(),
        returnsBefore)
        << "refused before anything is sent";

    back->glossField(1)->input()->setFocus();
    type(back->glossField(1)->input(), QStringLiteral("valor"));
    // The search waits for a pause in the typing, measured by the app's clock. That clock is a
    // manual one here, so the pause passes only when the test moves it on.
    clock.advance(TissSearchField::searchPause);
    ASSERT_TRUE(waitUntil([back] { return !back->glossField(1)->offered().isEmpty(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/tiss/terms").back().queryValue(QStringLiteral("table")), u"38");
    // Something must be chosen from the offered terms, as the typed word alone is no reason. The
    // first one's code is what the body below must carry.
    back->glossField(1)->choose(back->glossField(1)->offered().first());
    grabDialogToPng(back, "tiss_return_dialog");
    click(back, QStringLiteral("Lançar retorno"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TissBatchReturnDialog>(); }));
    const QJsonObject body
        = service()
              .requestsTo(
                  "POST", "/v1/tiss/batches/" + jsonIdAsString(created.value(u"id")).value_or(QString()) + "/return")
              .back()
              .json()
              .toObject();
    EXPECT_EQ(body.value(u"paid_at").toString(), u"2026-12-16");
    // The guide paid in full goes without a gloss_code. Only tg14, 3000 cents short, has one.
    EXPECT_EQ(body.value(u"guides").toArray(),
        (QJsonArray { QJsonObject { { "id", "tg1" }, { "paid_cents", 9000 } },
            QJsonObject { { "id", "tg14" }, { "paid_cents", 6000 }, { "gloss_code", "1705" } } }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Retorno do convênio lançado")); }));
    // Waited for before the summary is opened, so that its figures are read after the return is
    // stored.
    ASSERT_TRUE(
        waitUntil([lots] { return lots->visibleBatches().first().value(u"status").toString() == u"partially_paid"; }));

    tab->showSection(2);
    auto* summary = qobject_cast<InsuranceSummarySection*>(tab->section());
    ASSERT_TRUE(summary);
    ASSERT_TRUE(waitUntil([summary] { return summary->state().status() == LoadStatus::ready; }));
    const JsonList rows = summary->shownRows();
    const auto odonto = std::find_if(rows.begin(), rows.end(),
        [](const QJsonObject& row) { return row.value(u"insurer_name").toString() == u"Odonto Vida"; });
    ASSERT_NE(odonto, rows.end());
    const JsonRecordModel* model = summary->table()->model();
    // The summary's rows go by the insurer's id, not by its name.
    const int row = *model->rowOfId(QStringLiteral("401"));
    // 9000 for tg1 and 6000 for tg14.
    EXPECT_EQ(model->index(row, 5).data().toString(), formatCents(15000)) << "received";
    EXPECT_EQ(model->index(row, 6).data().toString(), formatCents(3000)) << "glossed";
    // 3000 glossed out of the 18000 answered is 16.67 %, shown with one decimal and a comma.
    EXPECT_EQ(model->index(row, 7).data().toString(), u"16,7%");
    EXPECT_EQ(rows.last().value(u"insurer_name").toString(), u"Total");
    resizeWindow(1366, 768);
    grabToPng(&window(), "insurance_summary");
}

// The summary of a single insurer has no total row; without totals the total row reads "—"; no rows read as the
// empty state, which names the period once both its dates are set.
TEST_F(InsuranceBillingTest, ABatchWhoseAnswerIsLostIsToldAsUnconfirmedAndTheGuidesAreReadAgain)
{
    InsuranceBillingTab* tab = openTab();
    TissGuidesSection* section = guides(tab);
    section->toggle(guide(section, QStringLiteral("tg1")));
    // The batch is made and only its answer is lost, so the screen cannot tell whether it exists.
    // It must say so, and not report a failure that would invite a second batch.
    service().injectFault("POST", "/v1/tiss/batches", { FakeFault::Kind::dropAfterWork });
    const size_t reads = service().requestsTo("GET", "/v1/tiss/guides").size();
    click(section, QStringLiteral("Gerar lote com 1 guia"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível gerar o lote.")));
    // Reading again is the only way to find out which guides are still ready.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/tiss/guides").size() > reads; }));
    EXPECT_TRUE(section->selection().isEmpty()) << "the guides may be in the batch now: none stays ticked";
}

TEST_F(InsuranceBillingTest, TheSummaryTotalsFromTwoInsurersAndTellsAnEmptyPeriod)
{
    InsuranceBillingTab* tab = openTab();
    // No insurer_name, so the row must fall back to the word "Convênio". No total amount either,
    // which is why its cell shows a dash.
    const QJsonObject nameless { { "health_insurer_id", "9" }, { "guides_count", 3 }, { "production_cents", 27000 },
        { "pending_count", 1 }, { "paid_cents", 0 }, { "glossed_cents", 0 } };
    // Replaced before the section is shown, because showing it is what sets off the first read.
    service().replace(
        "GET", "/v1/tiss/summary", FakeAnswer::json(QJsonObject { { "insurers", QJsonArray { nameless } } }));
    tab->showSection(2);
    auto* summary = qobject_cast<InsuranceSummarySection*>(tab->section());
    ASSERT_TRUE(waitUntil([summary] { return summary->state().status() == LoadStatus::ready; }));
    const JsonRecordModel* model = summary->table()->model();
    ASSERT_EQ(model->rowCount(), 1) << "one insurer, no total row";
    EXPECT_EQ(model->index(0, 0).data().toString(), u"Convênio");
    EXPECT_EQ(model->index(0, 3).data().toString(), u"—\n1 com pendência") << "no amount, and the pending text";
    // With nothing paid and nothing glossed there is no answered amount to divide by, so a dash
    // stands where 0% would mislead.
    EXPECT_EQ(model->index(0, 7).data().toString(), u"—") << "nothing answered yet: no rate";

    QJsonObject other = nameless;
    other.insert("health_insurer_id", "10");
    other.insert("insurer_name", "Vida Plena");
    service().replace(
        "GET", "/v1/tiss/summary", FakeAnswer::json(QJsonObject { { "insurers", QJsonArray { nameless, other } } }));
    summary->load();
    // Two insurers and the total row make three.
    ASSERT_TRUE(waitUntil([model] { return model->rowCount() == 3; }));
    EXPECT_EQ(model->index(2, 0).data().toString(), u"Total");
    // The total is taken from the answer and not added up from the rows: the two insurers have 3
    // guides each, yet the row says 0, not 6.
    EXPECT_EQ(model->index(2, 1).data().toString(), u"0") << "no totals in the answer";
    EXPECT_EQ(model->index(2, 2).data().toString(), u"—");

    resizeWindow(560, 700);
    settleLayouts();
    ASSERT_TRUE(summary->isCompact());
    const auto* counts = summary->compactList()->findChild<QWidget*>(QStringLiteral("insuranceSummaryCounts"));
    ASSERT_TRUE(counts);
    QStringList words;
    // Each label's text is noted along with whether it is muted, so one comparison covers the
    // words, their order and which of them stand back.
    for (const QLabel* label : counts->findChildren<QLabel*>())
        words.append(label->text()
            + (label->property("textRole").toString() == u"muted" ? QStringLiteral(" (muted)") : QString()));
    EXPECT_EQ(words, QStringList({ "3", "atendimentos (muted)", "1 com pendência" }));
    resizeWindow(1366, 768);

    // An answer without an "insurers" list is read as no insurers, not as an error.
    service().replace("GET", "/v1/tiss/summary", FakeAnswer::json(QJsonObject {}));
    summary->load();
    ASSERT_TRUE(waitUntil([model] { return model->rowCount() == 0; }));
    // Gives the title only while the empty state is visible, so one that was built but is hidden
    // behind the table does not count.
    const auto emptyTitle = [summary] {
        const auto* empty = summary->findChild<EmptyState*>();
        return empty && empty->isVisible() ? empty->title() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return emptyTitle() == u"Nenhum atendimento de convênio"; }));
    EXPECT_EQ(summary->findChild<EmptyState*>()->message(),
        u"O resumo aparece quando um agendamento é marcado com convênio.");
    EXPECT_EQ(summary->findChild<EmptyState*>()->iconName(), u"leaderboard");
    // With both dates set the title names the period and the general explanation goes away. The
    // last request must carry the end date in ISO form.
    summary->setPeriod({ QStringLiteral("custom"), QDate(2026, 12, 1), QDate(2026, 12, 31) });
    EXPECT_TRUE(waitUntil([&] { return emptyTitle() == u"Nenhum atendimento de convênio no período"; }));
    EXPECT_TRUE(summary->findChild<EmptyState*>()->message().isEmpty());
    EXPECT_EQ(service().requestsTo("GET", "/v1/tiss/summary").back().queryValue(QStringLiteral("to")), u"2026-12-31");
}

// The insurer picker offers the insurers of every load so far, each under its newest name, though their names are
// read only when the picker opens or an insurer is chosen.
TEST_F(InsuranceBillingTest, TheInsurerPickerOffersTheInsurersOfEveryLoad)
{
    session();
    // Turns pairs of id and name into ready guides, numbered tg1, tg2 and on by their place, and
    // makes them the answer for every later read until it is called again.
    const auto serve = [this](const QList<std::pair<int, const char*>>& insurers) {
        QJsonArray guides;
        for (const auto& [id, name] : insurers)
            guides.append(QJsonObject { { "id", QStringLiteral("tg%1").arg(guides.size() + 1) }, { "status", "ready" },
                { "type", "consulta" }, { "health_insurer_id", id }, { "insurer_name", name },
                { "patient_name", "Paciente" }, { "total_cents", 9000 } });
        service().replace("GET", "/v1/tiss/guides", FakeAnswer::json(QJsonObject { { "guides", guides } }));
    };
    // Changing the status is only the means of causing a read, since the fixed answer ignores the
    // filter. The wait then asks for a ready state with the number of guides just served.
    const auto reload = [](TissGuidesSection* section, const QString& status, qsizetype count) {
        section->setStatusFilter(status);
        return waitUntil([section, count] {
            return section->state().status() == LoadStatus::ready && section->visibleGuides().size() == count;
        });
    };
    // Insurer 401 comes twice here and must be offered once.
    serve({ { 401, "Unimed" }, { 402, "Amil" }, { 401, "Unimed" } });
    TissGuidesSection* section = guides(openTab());
    auto* picker = section->findChild<AppChipSelect*>(QStringLiteral("tissGuidesInsurer"));
    const auto offered = [picker] {
        QStringList labels;
        for (const AppSelectOption& option : picker->options())
            labels.append(option.label);
        return labels;
    };
    EXPECT_EQ(picker->text(), u"Todos os convênios");

    // The second load renames 401, adds 403 and leaves 402 out. The picker must take the new name,
    // add the new insurer at the end and keep the absent one.
    serve({ { 403, "Bradesco" }, { 401, "Unimed Rio" } });
    ASSERT_TRUE(reload(section, QStringLiteral("ready"), 2));
    // Set from code, without opening the picker, so its text must find the name "Bradesco" by
    // itself.
    section->setInsurerFilter(QStringLiteral("403"));
    EXPECT_EQ(picker->text(), u"Bradesco");
    EXPECT_EQ(section->visibleGuides().size(), 1);
    EXPECT_EQ(offered(), (QStringList { "Todos os convênios", "Unimed Rio", "Amil", "Bradesco" }))
        << "the first load's insurers stay, under the newest names";
    section->setInsurerFilter(std::nullopt);
    EXPECT_EQ(picker->text(), u"Todos os convênios");

    serve({ { 404, "SulAmérica" }, { 402, "Amil" } });
    ASSERT_TRUE(reload(section, QStringLiteral("draft"), 2));
    // This time the choice is made in the opened picker, so an insurer from the newest load must
    // already be offered there.
    ASSERT_TRUE(chooseOption(picker, QStringLiteral("SulAmérica")));
    EXPECT_EQ(picker->text(), u"SulAmérica");
    EXPECT_EQ(section->visibleGuides().size(), 1);
    EXPECT_EQ(offered(), (QStringList { "Todos os convênios", "Unimed Rio", "Amil", "Bradesco", "SulAmérica" }));
}

TEST_F(InsuranceBillingTest, AClosedBatchIsUndoneAndItsGuidesAreReadyAgain)
{
    InsuranceBillingTab* tab = openTab();
    tab->showSection(1);
    TissBatchesSection* lots = batches(tab);
    ASSERT_TRUE(waitUntil([lots] { return lots->state().status() == LoadStatus::ready; }));
    ASSERT_EQ(lots->visibleBatches().size(), 3);
    const QJsonObject closed = lots->visibleBatches().last();
    // Kept now, while the list is complete, for the lost undo at the end of the test.
    const QJsonObject partial = lots->visibleBatches().at(0);
    EXPECT_EQ(closed.value(u"status").toString(), u"closed");
    EXPECT_EQ(tissCompetence(closed.value(u"competence")), u"12/2026");

    // The answer has to be queued before undo asks its question. The first run says no, the second
    // yes.
    answers().answerNext(confirmDialogKey, false);
    lots->undo(closed);
    // A request that should not be sent cannot be waited for, so the test gives it 100 ms to turn
    // up before looking.
    waitUntil([] { return false; }, 100ms);
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/tiss/batches/tb1").empty()) << "cancelled: nothing sent";
    answers().answerNext(confirmDialogKey, true);
    lots->undo(closed);
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Lote desfeito. As guias voltaram para a lista de prontas."));
    }));
    ASSERT_TRUE(waitUntil([lots] { return lots->visibleBatches().size() == 2; }));
    // Read from the service's own store, not from the screen: undoing the batch must also free its
    // guides for another one.
    EXPECT_EQ(dev::tissGuideById(devService().store(), QStringLiteral("tg2"))->value(u"status").toString(), u"ready");

    // An undo whose answer is lost may be done: told as unconfirmed and the batches are read again.
    service().injectFault("DELETE", "/v1/tiss/batches/{id}", { FakeFault::Kind::dropAfterWork });
    // Counted after the first undo has finished its own read, so that read is not mistaken for the
    // one expected here.
    const size_t reads = service().requestsTo("GET", "/v1/tiss/batches").size();
    answers().answerNext(confirmDialogKey, true);
    lots->undo(partial);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/tiss/batches").size() > reads; }));
}

// Marking a batch sent whose answers are lost: told as unknown, pressed again under the same key, and once the
// dialog is left the batches are read again (the batch may be sent), without telling it saved.
TEST_F(InsuranceBillingTest, ABatchMarkedSentWhoseAnswerIsLostIsReadAgainWhenTheDialogIsLeft)
{
    InsuranceBillingTab* tab = openTab();
    tab->showSection(1);
    TissBatchesSection* lots = batches(tab);
    ASSERT_TRUE(waitUntil([lots] { return lots->state().status() == LoadStatus::ready; }));
    const QJsonObject closed = lots->visibleBatches().last();
    ASSERT_EQ(closed.value(u"status").toString(), u"closed");
    const QString path = "/v1/tiss/batches/" + jsonIdAsString(closed.value(u"id")).value_or(QString()) + "/sent";
    // Two faults for the two presses the helper makes, so neither of them is answered and the
    // dialog stays open.
    service().injectFault("PUT", path, { FakeFault::Kind::dropAfterWork }, 2);
    lots->markSent(closed);
    MarkSentDialog* sent = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sent = visibleDialog<MarkSentDialog>()) != nullptr; }));
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), sent, QStringLiteral("Marcar como enviado"), "PUT", path));
    // Counted before "Cancelar", so the read waited for next is the one that leaving the dialog
    // causes.
    const size_t reads = service().requestsTo("GET", "/v1/tiss/batches").size();
    ASSERT_TRUE(click(sent, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/tiss/batches").size() > reads; }));
    ASSERT_TRUE(waitUntil([lots] { return lots->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(lots->visibleBatches().last().value(u"status").toString(), u"sent") << "the service did the work";
    EXPECT_FALSE(notices().contains(
        QStringLiteral("Lote marcado como enviado. A conta a receber do convênio já está em Receitas.")));

    // A dialog left without sending reads nothing.
    const size_t quiet = service().requestsTo("GET", "/v1/tiss/batches").size();
    lots->markSent(lots->visibleBatches().first());
    ASSERT_TRUE(waitUntil([&] { return (sent = visibleDialog<MarkSentDialog>()) != nullptr; }));
    ASSERT_TRUE(click(sent, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<MarkSentDialog>(); }));
    // Leaves time for an unwanted read to show before the count is compared.
    waitUntil([] { return false; }, 100ms);
    EXPECT_EQ(service().requestsTo("GET", "/v1/tiss/batches").size(), quiet);
}

// The batch file opens in the browser once, however often its button is pressed while its address is asked.
TEST_F(InsuranceBillingTest, ABatchFileOpensOnceHoweverOftenPressed)
{
    RecordingDesktopService desktop;
    // Overridden before the section is built, so that opening the file is recorded and no browser
    // starts.
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    session();
    auto* lots = show(new TissBatchesSection);
    ASSERT_TRUE(waitUntil([lots] { return lots->state().status() == LoadStatus::ready; }));
    const QJsonObject batch = lots->visibleBatches().first();
    // Built from the batch's own file id, so the replaced answer serves just this file.
    const QString address = "/v1/files/" + batch.value(u"xml_file_id").toString() + "/download-url";
    // The storage's address as the service gives it: signed, on https.
    service().replace("GET", address,
        FakeAnswer::json(QJsonObject { { "download_url", "https://storage.example.com/lote.xml?sig=1" } }));
    // Two calls in a row with no event handled between them: the second comes while the first is
    // still waiting for its address, and must be ignored.
    lots->download(batch);
    lots->download(batch);
    ASSERT_TRUE(waitUntil([&] { return !desktop.opened.isEmpty(); }));
    EXPECT_EQ(service().requestsTo("GET", address).size(), 1u);
    EXPECT_EQ(desktop.opened.size(), 1);
    // Once opened, it may be opened again.
    lots->download(batch);
    // The lock lasts only as long as the question. After the first opening the same batch can be
    // downloaded again, which makes two in all.
    ASSERT_TRUE(waitUntil([&] { return desktop.opened.size() == 2; }));
}

TEST_F(InsuranceBillingTest, TheReturnTakesNoTypingWhileItIsSent)
{
    session();
    auto* lots = show(new TissBatchesSection);
    service().replace("GET", "/v1/tiss/batches/b77",
        FakeAnswer::json(QJsonObject {
            { "id", "b77" }, { "guides", QJsonArray { QJsonObject { { "id", "g1" }, { "total_cents", 10000 } } } } }));
    // The answer is held back for 300 ms, which leaves a time in which the dialog is still open
    // but the return is already on its way.
    service().replace("POST", "/v1/tiss/batches/b77/return",
        FakeAnswer::json(QJsonObject { { "batch", QJsonObject { { "id", "b77" } } } }).after(300ms));
    // The record is made up here and need not be in the list: the dialog reads the batch's guides
    // by its id.
    lots->registerReturn(QJsonObject { { "id", "b77" }, { "number", 77 }, { "status", "sent" } });
    TissBatchReturnDialog* back = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (back = visibleDialog<TissBatchReturnDialog>()) && back->pending(); }));
    click(back, QStringLiteral("Lançar retorno"));
    // Typed right after the press, before the answer can have come. The field must keep the 10000
    // cents that were sent.
    retype(back->paidField(0), QStringLiteral("5000"));
    EXPECT_EQ(back->paidField(0)->text(), formatCents(10000)) << "a change now would close unsent";
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TissBatchReturnDialog>(); }));
    // The body confirms it from the other side: the amount charged went out, not the 5000 typed
    // later.
    EXPECT_EQ(service().requestsTo("POST", "/v1/tiss/batches/b77/return").front().json().toObject().value(u"guides"),
        (QJsonArray { QJsonObject { { "id", "g1" }, { "paid_cents", 10000 } } }));
}

// A patient's name reaches the guide's tick box as written: its "&" is neither dropped nor a shortcut letter.
TEST_F(InsuranceBillingTest, AGuideOfTheReturnShowsItsPatientsNameAsWritten)
{
    session();
    auto* lots = show(new TissBatchesSection);
    service().replace("GET", "/v1/tiss/batches/b79",
        FakeAnswer::json(QJsonObject { { "id", "b79" },
            { "guides",
                QJsonArray { QJsonObject { { "id", "g1" }, { "provider_guide_number", "12" },
                    { "patient_name", "Ana & Bia" }, { "total_cents", 10000 } } } } }));
    lots->registerReturn(QJsonObject { { "id", "b79" }, { "number", 79 }, { "status", "sent" } });
    TissBatchReturnDialog* back = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (back = visibleDialog<TissBatchReturnDialog>()) && back->pending(); }));
    const QCheckBox* box = back->includedBox(0);
    ASSERT_TRUE(box);
    // In a box's text a single & marks a shortcut letter, so it is doubled to be shown as one. The
    // dash at the end stands for the date, which this guide does not have.
    EXPECT_EQ(box->text(), QStringLiteral("Guia 12 · Ana && Bia · —")) << "a box shows a doubled & as one";
    EXPECT_TRUE(QKeySequence::mnemonic(box->text()).isEmpty()) << "no shortcut letter";
    click(back, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TissBatchReturnDialog>(); }));
}

// A batch whose guides an earlier return all covered: each is one small muted line, and there is nothing left to
// date, total or send.
TEST_F(InsuranceBillingTest, AReturnOfAnAlreadyReturnedBatchOnlyListsItsLines)
{
    session();
    auto* lots = show(new TissBatchesSection);
    // The guide's 10000 cents are already answered, 8000 paid and 2000 glossed. The spaces around
    // its number and the ISO date are there to be tidied: the line must read "881" and
    // "03/11/2026".
    service().replace("GET", "/v1/tiss/batches/b78",
        FakeAnswer::json(QJsonObject { { "id", "b78" },
            { "guides",
                QJsonArray { QJsonObject { { "id", "g1" }, { "provider_guide_number", " 881 " },
                    { "patient_name", "Ana Souza" }, { "executed_on", "2026-11-03" }, { "total_cents", 10000 },
                    { "paid_cents", 8000 }, { "glossed_cents", 2000 } } } } }));
    lots->registerReturn(QJsonObject { { "id", "b78" }, { "number", 78 }, { "status", "sent" } });
    TissBatchReturnDialog* back = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (back = visibleDialog<TissBatchReturnDialog>()) && back->pending(); }));
    // A list that is there but empty: the guides have been read and none is left to answer, which
    // is not the same as still loading.
    EXPECT_TRUE(back->pending()->isEmpty());
    const auto* line = findNamed<QLabel>(back, QStringLiteral("tissReturnDone"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(),
        QStringLiteral("Guia 881 · Ana Souza · 03/11/2026: retorno já lançado (pago ") + formatCents(8000)
            + QStringLiteral(", glosa ") + formatCents(2000) + QStringLiteral(")."));
    EXPECT_EQ(line->property("textRole").toString(), u"caption");
    // The summary and the date are not built at all, while the save button stays in place but
    // disabled.
    EXPECT_FALSE(back->summary());
    EXPECT_FALSE(findNamed<QWidget>(back, QStringLiteral("tissReturnDate")));
    EXPECT_FALSE(findNamed<QPushButton>(back, QStringLiteral("tissReturnSave"))->isEnabled());
    click(back, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TissBatchReturnDialog>(); }));
}
