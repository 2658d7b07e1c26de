// The list pages inside the shell on a 1366×768 screen and in a 1024×700 window, against the demo clinic:
// every table shows the column that names its rows and its buttons, however narrow the page. The pictures
// are looked at by hand; the assertions are what a picture cannot be trusted to show.

#include "app/router_view.h"
#include "core/routing/app_router.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/financial/financial_schedule_table.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QListView>
#include <QPointer>
#include <QTableView>

using namespace oravela;
using namespace oravela::tests;

namespace {

// One RouterView serves the whole test: the first openPage() builds it, and later calls, even
// after the window changes size, only move its router.
class ListPagesLookTest : public ScreenTest
{
protected:
    // Returns once a page is there and no fade overlay is left in the window. A wait that runs out
    // is recorded as a failure without stopping the test, so the caller still has to check the
    // result for null.
    QWidget* openPage(const QString& location)
    {
        session();
        if (!m_view) {
            // Queued before the view exists, so the answer, no clinic chosen, is already waiting
            // if the dialog is asked for while the view is built.
            answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
            m_view = show(new RouterView);
        }
        scope().read(appRouterProvider).go(location);
        EXPECT_TRUE(waitUntil([this] { return m_view->page() && !window().findChild<FadeThroughOverlay*>(); }));
        settleLayouts();
        return m_view->page();
    }

    QPointer<RouterView> m_view;
};

// Gives the first visible T below the page, or null, so the call can serve as the condition of a
// wait.
template <typename T> T* shownChild(QWidget* page)
{
    for (T* child : page->findChildren<T*>()) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// A table counts only once it has rows, since expectNameAndButtonsShown() measures row 0.
DataTable* filledTable(QWidget* page)
{
    for (DataTable* table : page->findChildren<DataTable*>()) {
        if (table->isVisible() && table->model()->rowCount() > 0)
            return table;
    }
    return nullptr;
}

QListView* filledTiles(QWidget* page)
{
    auto* tiles = page->findChild<QListView*>(QStringLiteral("patientsTiles"));
    return tiles && tiles->isVisible() && tiles->model() && tiles->model()->rowCount() > 0 ? tiles : nullptr;
}

// The first row's name cell keeps its minimum and, like its buttons, lies in view.
void expectNameAndButtonsShown(DataTable* table)
{
    // contains() asks for the whole cell: in a viewport 900 pixels wide, a cell of 200 that starts
    // at 750 would end at 950 and fail.
    const QRect shown = table->view()->viewport()->rect();
    const int name = table->nameColumn();
    // A failure here leaves only this helper; the test goes on to take its picture.
    ASSERT_GE(name, 0);
    const QRect nameCell = table->shownCellRect(0, name);
    EXPECT_GE(nameCell.width(), 200);
    EXPECT_TRUE(shown.contains(nameCell)) << "the name column is in view";
    // A negative column means the table has no buttons, and the check is skipped.
    if (const int actions = table->actionsColumn(); actions >= 0) {
        EXPECT_TRUE(shown.contains(table->shownCellRect(0, actions))) << "the buttons are in view";
    }
}

} // namespace

TEST_F(ListPagesLookTest, EveryTableShowsItsNameColumnAndItsButtons)
{
    enum class Kind { dataTable, schedule, agenda };
    const struct
    {
        const char* name;
        int width;
        int height;
    } sizes[] = { { "1366", 1366, 768 }, { "1024", 1024, 700 } };
    const struct
    {
        const char* name;
        const char* location;
        Kind kind;
    } pages[] = {
        { "patients", "/pacientes", Kind::dataTable },
        { "stock", "/estoque", Kind::dataTable },
        { "procedures", "/configuracoes?tab=procedimentos", Kind::dataTable },
        { "financial", "/financeiro?type=income", Kind::schedule },
        { "agenda", "/agenda", Kind::agenda },
    };
    for (const auto& size : sizes) {
        resizeWindow(size.width, size.height);
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(page.name) + " " + size.name);
            QWidget* shown = openPage(QString::fromLatin1(page.location));
            ASSERT_TRUE(shown);
            switch (page.kind) {
            case Kind::dataTable: {
                // Either form ends the wait; which one is shown is asked again after the layouts
                // settle, as that can still change it.
                ASSERT_TRUE(waitUntil([shown] { return filledTable(shown) || filledTiles(shown); }));
                settleLayouts();
                // A page too narrow for its table shows tiles, each with its name and menu.
                if (QListView* tiles = filledTiles(shown))
                    EXPECT_LT(tiles->width(), 960) << "tiles only where the table would not fit";
                else
                    expectNameAndButtonsShown(filledTable(shown));
                break;
            }
            case Kind::schedule: {
                // Set by the wait below, whose last turn leaves the visible schedule here for the
                // checks.
                FinancialScheduleTable* schedule = nullptr;
                ASSERT_TRUE(waitUntil([&] {
                    schedule = shownChild<FinancialScheduleTable>(shown);
                    return schedule && !schedule->visibleRows().isEmpty();
                }));
                settleLayouts();
                // The wide table fits whole, or the rows are cards that show both.
                if (!schedule->isCompact()) {
                    EXPECT_LE(schedule->findChild<QWidget*>(QStringLiteral("scheduleHeader"))->parentWidget()->width(),
                        schedule->offeredWidth());
                }
                // 1366 < 1366 is false, so the wide table is required there; 1024 < 1366 is true
                // and requires the cards.
                EXPECT_EQ(schedule->isCompact(), size.width < 1366);
                break;
            }
            // Only a visible day grid is required, with or without entries; the rest is left to
            // the picture.
            case Kind::agenda:
                ASSERT_TRUE(waitUntil([shown] { return shownChild<AgendaDayGridView>(shown) != nullptr; }));
                settleLayouts();
                break;
            }
            // Taken after the layouts settle, under a name such as list_stock_1024.
            grabToPng(&window(), QStringLiteral("list_%1_%2").arg(QLatin1String(page.name), QLatin1String(size.name)));
        }
    }
}
