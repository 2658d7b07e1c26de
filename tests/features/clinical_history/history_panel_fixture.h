// The record page's history tab opened on the demo clinic, for the tests of what it shows and does: a
// desktop that only notes the addresses handed to the browser, and helpers to filter, find and open entries.
#pragma once

#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_history/widgets/clinical_history_panel.h"
#include "features/clinical_history/widgets/history_timeline_delegate.h"
#include "features/clinical_history/widgets/history_timeline_list.h"
#include "features/clinical_history/widgets/record_edit_dialog.h"
#include "features/clinical_history/widgets/record_versions_dialog.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/screens/medical_record_screen.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

// Opens a patient's record page with the history panel in its slot and offers the moves a user
// makes there. open() comes first: it sets the screen and panel pointers that the other helpers
// use without a null check. Entries are addressed by title, which keyTitled() turns into a key;
// the timeline turns the key into a row and the delegate turns the row into the rectangle of a
// painted part, which clickPart() then clicks. The menu and viewer helpers build on that click.
class HistoryTestDesktop final : public DesktopService
{
public:
    // Answering true makes the caller carry on as if the browser had opened.
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class ClinicalHistoryPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The override is in place before open() builds the page, so the page finds this desktop
        // when it asks for one.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
        service().replace(
            "GET", "/v1/treatment-plans/final-stretch", FakeAnswer::json(QJsonObject { { "rows", QJsonArray() } }));
        // The demo owner's saved filters are their own test's business.
        service().replace(
            "GET", "/v1/record-filter-preferences", FakeAnswer::json(QJsonObject { { "filters", QJsonObject() } }));
    }

    // `recordSlots`: the page's other panels, beside the history.
    ClinicalHistoryPanel* open(const QString& patientId = QStringLiteral("1"), MedicalRecordSlots recordSlots = {})
    {
        session();
        // Set after the argument is received, so a history factory passed in by a test is
        // replaced.
        recordSlots.tabs[MedicalRecordTab::history] = createClinicalHistoryPanel;
        MedicalRecordRoute route;
        route.patientId = patientId;
        screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
        EXPECT_TRUE(waitUntil([this] { return screen->state()->hasLoaded(); }));
        EXPECT_TRUE(waitUntil([this] { return screen->findChild<ClinicalHistoryPanel*>() != nullptr; }));
        panel = screen->findChild<ClinicalHistoryPanel*>();
        // Saved defaults may still change the filters after the panel appears; returning earlier
        // would let them alter the list in the middle of a test.
        EXPECT_TRUE(waitUntil([this] { return !panel->awaitsSavedDefaults(); }));
        QCoreApplication::processEvents();
        return panel;
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (const HistoryEntry& entry : panel->visibleEntries())
            titles.append(entry.record.value("title").toString());
        return titles;
    }

    QStringList subTabLabels() const
    {
        QStringList labels;
        for (AppTabChip* chip : findNamed<QWidget>(panel, "historySubTabs")->findChildren<AppTabChip*>())
            labels.append(chip->text());
        return labels;
    }

    void chooseSubTab(const QString& label)
    {
        for (AppTabChip* chip : findNamed<QWidget>(panel, "historySubTabs")->findChildren<AppTabChip*>()) {
            // Only the beginning has to match, so a chip whose text goes on after the label is
            // still found. The first match is clicked, and a label that matches nothing leaves the
            // sub-tab as it was.
            if (chip->text().startsWith(label)) {
                QTest::mouseClick(chip, Qt::LeftButton);
                QCoreApplication::processEvents();
                return;
            }
        }
    }

    void pick(const char* filter, const QString& label)
    {
        auto* chip = findNamed<AppMultiChipSelect>(panel, QString::fromLatin1(filter));
        ASSERT_NE(chip, nullptr);
        // toggleMenu() would close a panel that is already open, so it is called only when there
        // is none. This lets a test pick several options in a row.
        if (!chip->openPanel())
            chip->toggleMenu();
        QListView* list = chip->openPanel()->list();
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // The whole label must match here, unlike in chooseSubTab(), and a missing option
            // fails the test.
            if (model->index(row, 0).data().toString() == label) {
                QTest::mouseClick(
                    list->viewport(), Qt::LeftButton, {}, list->visualRect(model->index(row, 0)).center());
                return;
            }
        }
        FAIL() << "no option " << label.toStdString();
    }

    // Looks only among the entries the filters let through; when titles repeat, the first one
    // wins.
    std::optional<QString> keyTitled(const QString& title) const
    {
        for (const HistoryEntry& entry : panel->visibleEntries()) {
            if (entry.record.value("title").toString() == title)
                return entry.key;
        }
        return std::nullopt;
    }

    // Where a part of the entry is drawn, once the list has scrolled it into view; empty when not listed.
    QRect partOf(const QString& title, HistoryTimelineDelegate::Part part) const
    {
        const auto key = keyTitled(title);
        HistoryTimelineList* list = panel->timeline();
        const auto row = key ? list->rowOf(*key) : std::nullopt;
        if (!row)
            return {};
        const QModelIndex index = list->view()->model()->index(*row, 0);
        // Scrolling comes before visualRect(), whose result is in viewport coordinates and would
        // be out of date after a scroll.
        list->view()->scrollTo(index);
        return list->delegate()->partRect(list->view()->visualRect(index), index, part, list->view()->font());
    }

    bool clickPart(const QString& title, HistoryTimelineDelegate::Part part)
    {
        QRect area;
        // The entry takes its place once the list is laid out; a click before that lands outside it.
        waitUntil([&] {
            area = partOf(title, part);
            // The height limit serves the card click below, which lands 6 pixels above the bottom
            // edge: with a height of 7 that is exactly the top row of the rectangle, with less it
            // would fall outside.
            return area.isValid() && area.height() > 6 && panel->timeline()->view()->viewport()->rect().contains(area);
        });
        if (!area.isValid())
            return false;
        QPoint at = area.center();
        // A card is clicked near its bottom right corner, since its middle may be covered by
        // another part with its own reaction.
        if (part == HistoryTimelineDelegate::Part::card)
            at = area.bottomRight() - QPoint(8, 6);
        QTest::mouseClick(panel->timeline()->view()->viewport(), Qt::LeftButton, {}, at);
        return true;
    }

    // The entry's origin menu, with `label` chosen; false when the entry offers no choice.
    bool chooseOrigin(const QString& title, const QString& label)
    {
        // movable() is asked first, so an entry without a choice returns at once instead of
        // waiting for a menu that will not open.
        return movable(title) && chooseFromMenu(title, HistoryTimelineDelegate::Part::origin, label);
    }

    // The menu that `part` of the entry opens, with `label` chosen; false when it offers no such line.
    bool chooseFromMenu(const QString& title, HistoryTimelineDelegate::Part part, const QString& label)
    {
        if (!clickPart(title, part))
            return false;
        QMenu* menu = nullptr;
        if (!waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == label) {
                action->trigger();
                // trigger() runs the action but leaves the popup open, so it is closed by hand
                // before the next step.
                menu->close();
                return true;
            }
        }
        menu->close();
        return false;
    }

    bool movable(const QString& title) const
    {
        const auto key = keyTitled(title);
        const auto row = key ? panel->timeline()->rowOf(*key) : std::nullopt;
        // The flag is read from the row's record in the model; a record without the field counts
        // as not movable.
        return row
            && panel->timeline()
                   ->view()
                   ->model()
                   ->index(*row, 0)
                   .data(JsonRecordModel::RecordRole)
                   .toJsonObject()
                   .value("history_movable")
                   .toBool();
    }

    RecordViewDialog* openItem(const QString& title)
    {
        EXPECT_TRUE(clickPart(title, HistoryTimelineDelegate::Part::card)) << title.toStdString();
        // The viewer is asked for right after the click, with no wait in between.
        return panel->openViewer();
    }

    HistoryTestDesktop desktop;
    // Both pointers belong to the latest open(); a second call in the same test points them at the
    // new page.
    MedicalRecordScreen* screen = nullptr;
    ClinicalHistoryPanel* panel = nullptr;
};

} // namespace oravela::tests
