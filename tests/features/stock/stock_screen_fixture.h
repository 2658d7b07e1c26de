#pragma once

#include "core/time/app_clock.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "features/stock/models/stock_table_rows.h"
#include "features/stock/screens/stock_screen.h"
#include "features/stock/widgets/stock_item_view_dialog.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "table_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

namespace oravela::tests {

// The stock page of the demo clinic, on a clock the test moves.
class StockScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
    }

    void TearDown() override
    {
        closeTopLevelsBut(&window());
        ScreenTest::TearDown();
    }

    StockScreen* open(const StockScreenInputs& inputs = {})
    {
        session();
        auto* screen = show(new StockScreen(inputs));
        EXPECT_TRUE(settled(screen, 1));
        return screen;
    }

    // Waits until `count` item pages were asked for and no visible load runs.
    bool settled(StockScreen* screen, size_t count)
    {
        return waitUntil([this, screen, count] {
            return itemRequests().size() >= count && !screen->state().isLoading() && !screen->state().isRefreshing()
                && screen->state().page().status() != LoadStatus::loading;
        });
    }

    // A notice with this text, on the dialog or on the window.
    bool told(QWidget& dialog, const QString& text) const
    {
        return noticesOn(dialog).contains(text) || notices().contains(text);
    }

    // Waits until the dialog's button with this label can be pressed again.
    static bool pressable(QWidget* dialog, const char* label)
    {
        return waitUntil([dialog, label] { return button(dialog, label) && button(dialog, label)->isEnabled(); });
    }

    // The item list requests, without the one-row counts of the other tab.
    std::vector<RecordedRequest> itemRequests()
    {
        std::vector<RecordedRequest> pages;
        for (const RecordedRequest& request : service().requestsTo("GET", "/v1/stock/items")) {
            if (request.queryValue(QStringLiteral("per_page")) != u"1")
                pages.push_back(request);
        }
        return pages;
    }

    static QStringList shownNames(StockScreen* screen)
    {
        QStringList names;
        const JsonRecordModel* model = screen->table()->model();
        const StockRowCells cells(screen->state());
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(cells.of(model->record(row)).value(u"_name").toString());
        return names;
    }

    static QJsonObject shownRow(StockScreen* screen, const QString& id)
    {
        const std::optional<int> row = screen->table()->model()->rowOfId(id);
        const StockRowCells cells(screen->state());
        return row ? cells.of(screen->table()->model()->record(*row)) : QJsonObject();
    }

    static void clickCell(StockScreen* screen, const QString& id, const QString& key)
    {
        const QRect cell = screen->table()->cellRect(id, key);
        ASSERT_FALSE(cell.isEmpty()) << "no cell " << key.toStdString() << " for " << id.toStdString();
        QTest::mouseClick(screen->table()->view()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    static void clickHeader(StockScreen* screen, const QString& title)
    {
        QHeaderView* header = screen->table()->view()->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            if (header->model()->headerData(column, Qt::Horizontal).toString() == title) {
                const QPoint at(
                    header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        ADD_FAILURE() << "no header " << title.toStdString();
    }

    // Clicks the visible button whose tooltip is `tip` (the icon buttons).
    static bool clickTip(QWidget* root, const QString& tip)
    {
        for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
            if (candidate->toolTip() == tip && candidate->isVisible() && candidate->isEnabled()) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    static void clickWidget(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Clicks the icon button `key` ("view", "delete") of the row's actions cell.
    static bool clickRowAction(StockScreen* screen, const QString& id, const QString& key)
    {
        return clickTableAction(*screen->table(), id, key);
    }

    // Opens the item view from the row's "view" action and waits for its lots.
    StockItemViewDialog* openItemView(StockScreen* screen, const QString& id)
    {
        EXPECT_TRUE(clickRowAction(screen, id, "view"));
        StockItemViewDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<StockItemViewDialog>();
            return dialog && dialog->lotsTable() && button(dialog, "Editar") != nullptr;
        }));
        return dialog;
    }

    ManualClock clock;
};

} // namespace oravela::tests
