// The task boards as a clinic's team meets them against the development service, signed in as the demo
// owner (Dra. Ana Souza, whose own board opens first): pipes switched under a slow answer, cards dragged
// with a filter on and moved by their arrows, a refused move, columns swapped and deleted, tasks created,
// edited, forwarded, archived, restored and purged, pipes deleted, the team summary, comments and
// attachments, and a task opened from the address.

#include "core/api/api_call_log.h"
#include "core/api/error_texts.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_mime.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_card_painter.h"
#include "core/widgets/board/board_column_panel.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/data/sortable_header_label.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/tasks/models/task_board_data.h"
#include "features/tasks/screens/tasks_screen.h"
#include "features/tasks/task_create_form.h"
#include "features/tasks/widgets/task_archive_dialogs.h"
#include "features/tasks/widgets/task_attachments_section.h"
#include "features/tasks/widgets/task_card_painter.h"
#include "features/tasks/widgets/task_checklist_editor.h"
#include "features/tasks/widgets/task_column_form_dialog.h"
#include "features/tasks/widgets/task_comments_section.h"
#include "features/tasks/widgets/task_dialogs.h"
#include "features/tasks/widgets/task_empty_pipe_panel.h"
#include "features/tasks/widgets/task_forward_dialog.h"
#include "features/tasks/widgets/task_pipe_chip_row.h"
#include "features/tasks/widgets/task_pipe_dialogs.h"
#include "features/tasks/widgets/team_summary_dialog.h"

#include "chosen_file_picker.h"
#include "fake_service.h"
#include "patient_picker_driver.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <tuple>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Whether a list under `root` names `text` (rows cut with "…" are ElidedLabels).
bool tasksListed(QWidget* root, const QString& text)
{
    // The whole text has to match, not a fragment of it, and a hidden label does not count. So
    // false is the answer both for a row that was removed and for one that still exists in a list
    // no longer on screen.
    const QList<ElidedLabel*> labels = root->findChildren<ElidedLabel*>();
    return std::any_of(labels.begin(), labels.end(),
        [&text](const ElidedLabel* label) { return label->isVisible() && label->text() == text; });
}

// Whether a comment shown under `root` reads `text`.
bool commentReads(QWidget* root, const QString& text)
{
    // A fragment is enough here, unlike in tasksListed, because the preview's document may hold
    // more than the words looked for. A preview without a document is skipped instead of being
    // read through a null pointer.
    const QList<RichContentPreview*> previews = root->findChildren<RichContentPreview*>();
    return std::any_of(previews.begin(), previews.end(), [&text](const RichContentPreview* preview) {
        return preview->isVisible() && preview->document() && preview->document()->toPlainText().contains(text);
    });
}

// Shared ground of the screen tests. The helpers below reach the board through m_screen, so a test
// calls open(), or sets m_screen itself, before it uses them. What the user sees is read through
// shown() and list(), and what the service keeps through stored(), so that a test can hold one
// against the other.
class TasksScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the lines below use its window and provider scope. The
        // overrides are in place before session() and before a test shows its screen, so whatever
        // reads these providers afterwards gets the test's picker and desktop.
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // A factory, so the picker is made when the provider is read and not during set-up. The
        // test that attaches files fills m_paths before it opens the screen, and a new test should
        // keep that order.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(m_paths));
        });
        // Tests switch m_desktop.opens and read m_desktop.opened on the fixture's own object,
        // which works only while the scope hands out this very instance.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, m_desktop);
        session();
    }

    void TearDown() override
    {
        // A failed ASSERT leaves a test early, often with a dialog still open. Those dialogs are
        // closed and waited for before the base takes down what they were shown on.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The page, once the board of `pipeColumn`'s pipe shows.
    TasksScreen* open(std::optional<QString> task = std::nullopt, const QString& pipeColumn = QStringLiteral("k1"))
    {
        // m_screen is set before the wait because the wait reads the board through it. The screen
        // is returned even when the column never shows: a function with a return value cannot use
        // ASSERT, so the failure is recorded and the test runs on.
        m_screen = show(new TasksScreen(std::move(task)));
        EXPECT_TRUE(waitUntil([&] { return list(pipeColumn) != nullptr; }));
        return m_screen;
    }

    // Null means either that the board has no such column or that its list is hidden. Tests use
    // both sides: non-null as the sign that a pipe's board has arrived, null as the sign that it
    // has not or is gone.
    BoardCardList* list(const QString& columnId) const
    {
        BoardCardList* found = m_screen->board()->cardList(columnId);
        return found && found->isVisible() ? found : nullptr;
    }

    // The cards a column shows, top to bottom.
    QStringList shown(const QString& columnId) const
    {
        // Read from the list's model, so the filter and the column's sort order have already been
        // applied. A missing column and an empty one both give an empty list; where the difference
        // matters, list() tells them apart.
        QStringList ids;
        if (BoardCardList* cards = list(columnId)) {
            for (const QJsonObject& card : cards->cardModel()->cards())
                ids.append(card.value(u"id").toString());
        }
        return ids;
    }

    // The column's tasks as the service keeps them.
    QStringList stored(const QString& columnId)
    {
        // An archived task still carries its column_id in the store, so it is left out by the
        // presence of archived_at. No filter or sort of the screen reaches this list, which makes
        // it the reference for where a move really landed.
        QList<QJsonObject> tasks;
        for (const QJsonValue& value : devService().store().all(QStringLiteral("tasks"))) {
            const QJsonObject task = value.toObject();
            if (task.value(u"column_id").toString() == columnId && !task.contains(u"archived_at"))
                tasks.append(task);
        }
        // Sorted by position, with a missing one read as 0. The sort is stable, so tasks with
        // equal positions stay in the order the store lists them and the result does not vary
        // between runs.
        std::stable_sort(tasks.begin(), tasks.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"position").toInteger() < b.value(u"position").toInteger();
        });
        QStringList ids;
        for (const QJsonObject& task : tasks)
            ids.append(task.value(u"id").toString());
        return ids;
    }

    // Marks one record so that the development service refuses a certain call on it, for instance
    // demo_refuse_move for a move. The mark counts from the next request on: t90 receives its
    // demo_fail_purge while the archive dialog is already open, and the purge that follows is
    // refused.
    void flag(const QString& collection, const QString& id, const QString& key)
    {
        devService().store().update(collection, id, QJsonObject { { key, true } });
    }

    // A point of the card `cardId` in its list's viewport where the part is drawn ("" for the card itself).
    QPoint partOf(const QString& columnId, const QString& cardId, const QString& part)
    {
        // The column must be on screen and hold the card, since neither the list nor the row is
        // checked before use. Callers wait for the board first.
        BoardCardList* cards = list(columnId);
        const int row = cards->cardModel()->rowOf(cardId);
        // The card is scrolled into view and the layout settled before its rectangle is read. The
        // rectangle is in viewport coordinates, and a click outside the visible viewport would not
        // reach the card.
        cards->scrollTo(cards->model()->index(row, 0));
        settleLayouts();
        const QRect rect = cards->cardRectAt(row);
        const QJsonObject card = cards->cardModel()->cards().at(row);
        // The painter is asked, on a grid of two pixels, which part lies under each point, with
        // the size and font the list draws with, so tests hold no coordinates of their own. The
        // first match counts: with the card at (0, 100) and a part first met at (40, 60), the
        // result is (40, 160). An empty part name finds the first point where the painter names no
        // part.
        for (int y = 2; y < rect.height(); y += 2) {
            for (int x = 2; x < rect.width(); x += 2) {
                if (cards->painter()->partAt(card, rect.size(), { x, y }, cards->font()) == part)
                    return rect.topLeft() + QPoint(x, y);
            }
        }
        // ADD_FAILURE is used because ASSERT cannot leave a function that returns a value. The
        // null point returned after it is what a caller can test for, as the board's first test
        // does with the WhatsApp mark.
        ADD_FAILURE() << "no part " << part.toStdString() << " on " << cardId.toStdString();
        return {};
    }

    void clickCard(const QString& columnId, const QString& cardId, const QString& part = {})
    {
        // The point is worked out before the click because partOf may scroll the list, which would
        // shift a point taken earlier. The click goes to the viewport, where an item view receives
        // its mouse events.
        const QPoint at = partOf(columnId, cardId, part);
        QTest::mouseClick(list(columnId)->viewport(), Qt::LeftButton, {}, at);
    }

    // Lets the card go on `ontoCardId` of the column (its end when empty), as the system's drop would.
    void drop(const QString& cardId, const QString& fromColumn, const QString& toColumn, const QString& ontoCardId)
    {
        // A real drag runs a loop of the system's own that a test cannot steer, so the two events
        // that matter to the target are built and sent by hand.
        BoardCardList* target = list(toColumn);
        // Without a card to land on, the point lies four pixels above the viewport's bottom edge,
        // which is below the last card in a column that does not fill its height.
        const QPoint at = ontoCardId.isEmpty() ? QPoint(20, target->viewport()->height() - 4)
                                               : partOf(toColumn, ontoCardId, QStringLiteral("")) + QPoint(0, 0);
        // The payload names the card and the column it leaves, so the target learns the source
        // from the data and not from the pointer. Nothing has to be pressed or drawn in fromColumn
        // for the move to work.
        QMimeData* mime = boardCardMime({ cardId, fromColumn });
        // The enter event goes first, as in a real drag: it is there that a target takes up the
        // drag and says whether it accepts this data.
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &dropped);
        // The events only borrow the data. sendEvent returns after the event has been handled, so
        // the data is still alive for both events and is freed here once.
        delete mime;
    }

    void choosePipe(const QString& pipeId, const QString& firstColumn)
    {
        // ASSERT leaves only this helper. The calling test goes on with the old pipe still on
        // screen, so after a failure here the later failures of that test are mostly its echo.
        QWidget* chip = m_screen->chipRow()->chipOf(pipeId);
        ASSERT_NE(chip, nullptr);
        QTest::mouseClick(chip, Qt::LeftButton);
        // firstColumn must belong to the pipe being chosen. A column of the pipe already on screen
        // would satisfy the wait at once, before the new board has arrived.
        ASSERT_TRUE(waitUntil([&] { return list(firstColumn) != nullptr; }));
    }

    // Counts requests that reached the service, not answers shown. A higher number proves that a
    // reload was asked for; tests that need its result also wait for the ready status or for the
    // cards.
    qsizetype boardLoads() { return service().requestsTo("GET", "/v1/tasks/board").size(); }

    // One button both enters and leaves edit mode, so a test has to know which state it is in.
    // Those that go on to another step toggle it back.
    void toggleEditMode() { QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "tasksEditBoard"), Qt::LeftButton); }

    // Null when the column is missing or when its header holds no such button, which is how tests
    // read that a tool is not offered. The keys in use are "left", "right", "edit" and "delete";
    // outside edit mode tests wait for the button to appear.
    AppIconButton* columnTool(const QString& columnId, const QString& key)
    {
        BoardColumnPanel* panel = m_screen->board()->panel(columnId);
        return panel ? panel->header()->findChild<AppIconButton*>(QStringLiteral("boardColumnTool_") + key) : nullptr;
    }

    // Clicks the card where no part of it is named, because the arrows, the patient line and the
    // other marks have actions of their own. The result can be null after a failed wait, so
    // callers check it before use.
    TaskEditDialog* openEdit(const QString& columnId, const QString& cardId)
    {
        clickCard(columnId, cardId);
        TaskEditDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskEditDialog>()) != nullptr; }));
        return dialog;
    }

    // The board opened on the edit dialog of "t3", once its comments are read.
    TaskCommentsSection* openCommentsOfT3(TaskEditDialog*& dialog)
    {
        // Gives back both the dialog, through the reference, and its comments, since the tests
        // type into one and close the other. Null means that the form did not open or its comments
        // were still being read at the end of the wait; dialog may then be set all the same.
        open();
        dialog = openEdit("k1", "t3");
        if (!dialog || !waitUntil([dialog] { return !dialog->comments()->isLoading(); }))
            return nullptr;
        return dialog->comments();
    }

    // Holds the files a test writes to attach. The directory is removed with its contents when the
    // fixture is destroyed, so nothing remains between tests.
    QTemporaryDir m_folder;
    // What the file picker answers with; empty unless a test fills it.
    QStringList m_paths;
    // Records the addresses handed to the system instead of opening them. Its opens flag decides
    // whether opening is reported as done.
    RecordingDesktopService m_desktop;
    // Null until open() or the test itself shows a screen. The helpers use it unchecked.
    TasksScreen* m_screen = nullptr;
};

} // namespace

TEST_F(TasksScreenTest, TheOwnersBoardShowsEveryDeadlineAndPriority)
{
    // Three facts are taken from the first load: the pipe chosen without a click, the cards column
    // by column and the total. Six cards in k1, t5 and t6 in k2 and two in k3 make up the 10 of
    // the subtitle.
    open();
    EXPECT_EQ(m_screen->state().selectedPipeId(), "tp-ana");
    // The order is that of the stored positions, not of the ids: t10 stands before t7.
    EXPECT_EQ(shown("k1"), (QStringList { "t1", "t2", "t3", "t4", "t10", "t7" })) << "the archived task stays out";
    EXPECT_EQ(shown("k3"), (QStringList { "t8", "t9" }));
    EXPECT_EQ(m_screen->findChild<PageHeader*>()->subtitle(), "10 de 10 tarefas");
    // static_cast makes no check, so this holds only while the tasks board is drawn by a
    // TaskCardPainter. The cast is needed for the questions below, which the general card painter
    // does not know.
    const TaskCardPainter& painter = static_cast<const TaskCardPainter&>(m_screen->board()->painter());
    // Looks the card up again on each use, so the painter is asked about the object the list holds
    // at that moment and not about an older copy.
    const auto card = [this](const QString& column, const QString& id) {
        return list(column)->cardModel()->cards().at(list(column)->cardModel()->rowOf(id));
    };
    // Ana's own tasks show no avatar on her board, and t4 then says who forwarded it.
    EXPECT_EQ(painter.toolTipOf(card("k1", "t3"), taskCardPart::patient), "Maria Aparecida da Silva");
    EXPECT_FALSE(partOf("k1", "t3", taskCardPart::whatsApp).isNull());
    // At 800 pixels the footer stays on one line. The opposite case, a width of 160 with both
    // arrows, has a test of its own.
    EXPECT_FALSE(painter.footerWraps(card("k3", "t8"), 800, m_screen->font()));
    EXPECT_TRUE(painter.placeOf(card("k3", "t9")).inDoneColumn);
    // Arrows follow the column's place on the board: k1 is the first column, so its cards have
    // nothing to their left but can go right.
    EXPECT_FALSE(painter.placeOf(card("k1", "t1")).canMoveLeft);
    EXPECT_TRUE(painter.placeOf(card("k1", "t1")).canMoveRight);
    grabToPng(&window(), "tasks_board_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "tasks_board_1024");
    // "Nova coluna" narrows on a compact window and widens again, as the window crosses the breakpoint.
    auto* addColumn = findNamed<QWidget>(m_screen, "taskAddColumn");
    // The button has its full width at 1024 as well. The narrower 200 is expected at a window
    // width of 560, so the breakpoint lies between the two.
    EXPECT_EQ(addColumn->width(), 240);
    resizeWindow(560, 700);
    EXPECT_TRUE(waitUntil([&] { return addColumn->width() == 200; }));
    // The header's actions take their own line above the filters, never over them.
    auto* header = m_screen->findChild<PageHeader*>();
    // The button and the filter bar have different parents, so both are mapped to the screen's
    // coordinates before they are compared. Layouts are settled on every round because the header
    // takes its new shape only after the resize has been handled.
    EXPECT_TRUE(waitUntil([&] {
        settleLayouts();
        const QRect actions(findNamed<QWidget>(m_screen, "tasksEditBoard")->mapTo(m_screen, QPoint(0, 0)),
            findNamed<QWidget>(m_screen, "tasksEditBoard")->size());
        return actions.bottom() < m_screen->filterBar()->mapTo(m_screen, QPoint(0, 0)).y();
    })) << header->height();
    // The button that creates a pipe has a shorter text at this width, so tests that run at
    // several widths find it by its object name.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(findNamed<QWidget>(m_screen, "taskPipeCreate"))->text(), "Nova");
    grabToPng(&window(), "tasks_board_560");
    // Back to the first size: the button has to react to the breakpoint in both directions, not
    // only on the way down.
    resizeWindow(1366, 768);
    EXPECT_TRUE(waitUntil([&] { return addColumn->width() == 240; }));
}

TEST_F(TasksScreenTest, CardDeadlinesAreLabelledForTheDayTheBoardIsDrawnOn)
{
    // One painter across the rows, as a board open past midnight: labels read once must not outlive their day.
    TaskCardPainter painter;
    struct Case
    {
        QDate today;
        const char* due;
        bool done;
        QString label;
    };
    // The rows are ordered so that the same due date comes back after the day has moved.
    // 2026-12-16 reads "Hoje" on the 16th and "Atrasada 1 dia" on the 17th; 2026-12-17 goes from
    // "Amanhã" to "Hoje". A label kept by due date alone would fail in the second half. In a done
    // column the plain date shows on either day.
    const Case cases[] = {
        { QDate(2026, 12, 16), "2026-12-16", false, "Hoje" },
        { QDate(2026, 12, 16), "2026-12-16", true, "16/12" },
        { QDate(2026, 12, 16), "2026-12-17", false, "Amanhã" },
        { QDate(2026, 12, 17), "2026-12-16", false, "Atrasada 1 dia" },
        { QDate(2026, 12, 17), "2026-12-17", false, "Hoje" },
        { QDate(2026, 12, 17), "2026-12-16", true, "16/12" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + c.due);
        // Set for every row, as one painter serves them all. The day comes from the table and not
        // from the clock, so the expected labels hold whenever the test runs.
        painter.setToday(c.today);
        const std::optional<TaskDueStatus> status = painter.dueStatusOf(QJsonObject { { "due_date", c.due } }, c.done);
        // Asserted before the label is read, since reading through an empty optional is undefined.
        ASSERT_TRUE(status);
        EXPECT_EQ(status->label, c.label);
    }
    // An empty due date is not an unreadable one: it yields no status at all, so the card has
    // nothing to label.
    EXPECT_FALSE(painter.dueStatusOf(QJsonObject { { "due_date", "" } }, false));
}

TEST_F(TasksScreenTest, ACardMeasuredAgainInAnotherColumnTakesThatColumnsArrows)
{
    // The same card object moved between columns: its height kept from the first column would drop the arrows'
    // footer line at a width where they wrap it.
    TaskCardPainter painter;
    const QJsonObject card { { "id", "t1" }, { "title", "Ligar" } };
    // Narrow enough that the two arrows no longer fit on the footer's line, while the footer
    // without them still does. The two checks of footerWraps below pin both sides.
    const int narrow = 160;
    // A default place allows no move in either direction, as in a board with a single column.
    painter.setPlaces({ { "t1", TaskCardPlace {} } });
    // Measured before the places change, so the painter has had the chance to keep a height for
    // this card. The later comparison means something only in this order.
    const int alone = painter.cardHeight(card, narrow, QFont());
    EXPECT_FALSE(painter.footerWraps(card, narrow, QFont()));
    // The id, the title and the width stay the same and only the place differs. So the greater
    // height further down can come from nothing but the arrows' extra footer line.
    painter.setPlaces({ { "t1", TaskCardPlace { .canMoveLeft = true, .canMoveRight = true } } });
    EXPECT_TRUE(painter.footerWraps(card, narrow, QFont()));
    EXPECT_GT(painter.cardHeight(card, narrow, QFont()), alone);
    EXPECT_EQ(painter.menuEntries(card).size(), 5) << "Abrir, both moves, Encaminhar, Excluir";
    // A card without a known place is treated as one that cannot move: the two moves drop out of
    // the five entries and three remain.
    painter.setPlaces({});
    EXPECT_EQ(painter.menuEntries(card).size(), 3);
}

// The card's menu (the menu key on the chosen card) offers what its patient line offers a pointer.
TEST_F(TasksScreenTest, ACardsPatientIsReachedFromItsMenuByKeyboard)
{
    open();
    QStringList asked;
    // The screen only announces where it wants to go, and the test collects the addresses instead
    // of following them. The screen is also the connection's context, so the connection ends with
    // it.
    QObject::connect(
        m_screen, &TasksScreen::navigationRequested, m_screen, [&asked](const QString& to) { asked.append(to); });
    BoardCardList* cards = list("k1");
    const int row = cards->cardModel()->rowOf("t3");
    cards->setFocus();
    // The menu key acts on the current card, so the card is made current first. Focus alone would
    // leave open which card is meant.
    cards->setCurrentIndex(cards->model()->index(row, 0));
    QTest::keyClick(cards, Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // The list of actions is copied while the menu is open. It serves both to read the entries
    // and, after the menu is closed, to trigger one of them.
    const QList<QAction*> actions = menu->actions();
    QStringList entries;
    for (const QAction* action : actions)
        entries.append(action->text());
    EXPECT_TRUE(entries.contains("Abrir conversa no WhatsApp")) << entries.join(", ").toStdString();
    const qsizetype record = entries.indexOf("Abrir ficha");
    ASSERT_GE(record, 0) << entries.join(", ").toStdString();
    // The trigger follows the close at once. No event loop runs in between, so a menu that is
    // deleted later on closing still has its actions alive here.
    menu->close();
    actions.at(record)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    // The 1 in the address is the id of the patient t3 belongs to; the card's own id plays no part
    // in it.
    EXPECT_EQ(asked.first(), "/pacientes/1/prontuario");
}

TEST_F(TasksScreenTest, APipeChosenWhileAnotherLoadsEndsOnTheLastOneChosen)
{
    open();
    const qsizetype loads = boardLoads();
    // The next board answer (Clínica's) comes late; the one after it (Compras) at once.
    service().injectFault("GET", "/v1/tasks/board", { FakeFault::Kind::late, 400ms });
    // The chip is clicked directly. choosePipe would wait for the column of a board that is meant
    // to come late, and the second choice has to be made before that.
    QTest::mouseClick(m_screen->chipRow()->chipOf("tp1"), Qt::LeftButton);
    // The second pipe is chosen only after the first request has reached the service. Otherwise
    // the delay could fall on the request for tp-compras, and the answers would come in the
    // ordinary order.
    ASSERT_TRUE(waitUntil([&] { return boardLoads() == loads + 1; }));
    choosePipe("tp-compras", "cc1");
    // Clínica's answer arrives after Compras was shown, and is dropped.
    ASSERT_TRUE(waitUntil([this] {
        return scope().read(apiCallLogProvider).entries().filter(QStringLiteral("GET /v1/tasks/board")).size() >= 3;
    }));
    // The state, the columns and the selected chip are each checked, since a late answer could
    // replace one and leave the others. c1 would be on the board if the late answer had been
    // taken.
    EXPECT_EQ(m_screen->state().selectedPipeId(), "tp-compras");
    EXPECT_NE(list("cc1"), nullptr);
    EXPECT_EQ(m_screen->board()->cardList("c1"), nullptr);
    EXPECT_EQ(m_screen->chipRow()->selectedPipeId(), "tp-compras");
}

TEST_F(TasksScreenTest, ACardDraggedWithAFilterOnLandsInTheStoredOrder)
{
    open();
    m_screen->filterBar()->setExpanded(true);
    // The filter hides t2, t10 and t7, so places on screen and places in the store part ways: t4
    // is shown third but stored fourth. The rest of the test depends on that gap.
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(m_screen, "taskAssigneeFilter"), "Dra. Ana Souza"));
    ASSERT_TRUE(waitUntil([this] { return shown("k1") == QStringList({ "t1", "t3", "t4" }); }));
    grabToPng(&window(), "tasks_board_filtered");
    // The subtitle counts over the whole board: three cards in k1 and two in the other columns
    // pass the filter, out of ten.
    EXPECT_EQ(m_screen->findChild<PageHeader*>()->subtitle(), "5 de 10 tarefas");
    // "Minhas tarefas" shows a filled person while on, an outlined one while off.
    EXPECT_EQ(findNamed<AppChipShell>(m_screen, "taskOnlyMineOff")->leadingIcon(), AppIconKind::personOutline);
    EXPECT_EQ(findNamed<AppChipShell>(m_screen, "taskOnlyMineOn")->leadingIcon(), AppIconKind::person);
    // t5 let go on t4, shown third: it lands before t4 in the stored order (index 3), not at index 2.
    drop("t5", "k2", "k1", "t4");
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/tasks/t5/move").empty(); }));
    // The whole body is compared, so a further field sent by mistake would show. The index is
    // counted without the filter: t1 is 0, t2 is 1, t3 is 2 and t4 is 3, so t5 takes 3 and t4
    // moves to 4.
    const QJsonObject sent = service().requestsTo("PATCH", "/v1/tasks/t5/move").back().json().toObject();
    EXPECT_EQ(sent, (QJsonObject { { "column_id", "k1" }, { "position", 3 } }));
    EXPECT_EQ(shown("k1"), (QStringList { "t1", "t3", "t5", "t4" })) << "shown at once";
    // The hidden t2 stays between t1 and t3, and t10 and t7 stay at the end. A position taken from
    // the filtered list would have put t5 before t3 here.
    EXPECT_EQ(stored("k1"), (QStringList { "t1", "t2", "t3", "t5", "t4", "t10", "t7" }));
    EXPECT_EQ(stored("k2"), QStringList { "t6" });

    // With "Nome do cartão" t1 is shown third; a card let go on it lands before it where it is stored (0).
    ASSERT_TRUE(chooseMenuEntry(
        m_screen->board()->panel("k1")->header()->findChild<AppIconButton*>("taskColumnSort"), "Nome do cartão"));
    ASSERT_TRUE(waitUntil([this] { return shown("k1") == QStringList({ "t3", "t4", "t1", "t5" }); }));
    // Now the sort order separates the screen from the store as well. t1 is shown at index 2 but
    // stored at 0, so 0 is the position that has to be sent, and t8 becomes the first stored card
    // although the screen lists by name.
    drop("t8", "k3", "k1", "t1");
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/tasks/t8/move").empty(); }));
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/tasks/t8/move").back().json().toObject().value(u"position"), 0);
    EXPECT_EQ(stored("k1").first(), "t8");
}

// "Minhas tarefas" and a member chosen in "Responsável" each clear the other, as the chips show.
TEST_F(TasksScreenTest, MyTasksAndAChosenAssigneeExcludeEachOther)
{
    open();
    m_screen->filterBar()->setExpanded(true);
    // The select is kept across the whole test, while the "Minhas tarefas" chip is looked up each
    // time: its object name ends in On or Off with its state, so finding it under one name and
    // visible is itself the check.
    auto* assignee = findNamed<AppChipSelect>(m_screen, "taskAssigneeFilter");
    ASSERT_TRUE(chooseOption(assignee, "Dr. Bruno Lima"));
    ASSERT_TRUE(waitUntil([this] { return shown("k1") == QStringList({ "t2" }); }));
    // The filters fold away once a choice is made: opened again to reach the chip.
    m_screen->filterBar()->setExpanded(true);
    QTest::mouseClick(findNamed<AppChipShell>(m_screen, "taskOnlyMineOff"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return shown("k1") == QStringList({ "t1", "t3", "t4" }); }));
    // The value must be null, not merely different. A member left chosen beside "Minhas tarefas"
    // would narrow the board by two rules at once.
    EXPECT_TRUE(assignee->value().isNull()) << "the member's choice is cleared";
    EXPECT_TRUE(waitUntil([this] { return findNamed<AppChipShell>(m_screen, "taskOnlyMineOn")->isVisible(); }));
    EXPECT_EQ(m_screen->findChild<PageHeader*>()->subtitle(), "5 de 10 tarefas");

    ASSERT_TRUE(chooseOption(assignee, "Elisa Martins"));
    // t9 is this member's only task. It lies in k3, so k1 is expected to be empty and the subtitle
    // to count 1 of 10.
    ASSERT_TRUE(waitUntil([this] { return shown("k3") == QStringList({ "t9" }); }));
    m_screen->filterBar()->setExpanded(true);
    EXPECT_TRUE(waitUntil([this] { return findNamed<AppChipShell>(m_screen, "taskOnlyMineOff")->isVisible(); }))
        << "only mine turned off";
    EXPECT_TRUE(shown("k1").isEmpty());
    EXPECT_EQ(m_screen->findChild<PageHeader*>()->subtitle(), "1 de 10 tarefas");
}

// The sort button marks the order in use, tall entries, and turns to the accent for any order but the manual one.
TEST_F(TasksScreenTest, TheSortButtonShowsWhetherAColumnKeepsItsStoredOrder)
{
    open();
    // Looked up on every use, and tested for null in the wait further down, so the test does not
    // rely on the header keeping the same button after an order is chosen.
    const auto sortButton
        = [this] { return m_screen->board()->panel("k1")->header()->findChild<AppIconButton*>("taskColumnSort"); };
    // An invalid colour means that the button has no colour of its own, which is how the manual
    // order is told from the others.
    EXPECT_FALSE(sortButton()->iconColor().isValid());
    QTest::mouseClick(sortButton(), Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QStringList checked;
    for (QAction* entry : menu->actions()) {
        if (entry->isChecked())
            checked.append(entry->text());
        // The height is checked on every entry, not just the first, so that one entry drawn
        // differently would show.
        EXPECT_EQ(menu->actionGeometry(entry).height(), 48) << entry->text().toStdString();
    }
    EXPECT_EQ(checked, QStringList { "Manual (arrastar)" });
    grabToPng(menu, "tasks_column_sort_menu");
    menu->close();
    // First away from the manual order, then back to it. The second step shows that the accent is
    // also taken off again, not only put on.
    for (const auto& [order, accent] : { std::pair { "Prazo", true }, std::pair { "Manual (arrastar)", false } }) {
        SCOPED_TRACE(order);
        ASSERT_TRUE(chooseMenuEntry(sortButton(), QString::fromUtf8(order)));
        ASSERT_TRUE(waitUntil([&] { return sortButton() && sortButton()->iconColor().isValid() == accent; }));
        if (accent) {
            EXPECT_EQ(sortButton()->iconColor(), currentAccent().primary);
        }
    }
}

TEST_F(TasksScreenTest, ARefusedMoveIsToldAndTheCardGoesBack)
{
    // Set before the screen opens, so the refusal is ready when the arrow is clicked. The rest of
    // the board works as usual.
    flag(QStringLiteral("tasks"), QStringLiteral("t2"), QStringLiteral("demo_refuse_move"));
    open();
    const qsizetype loads = boardLoads();
    clickCard("k1", "t2", taskCardPart::moveRight);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/tasks/t2/move").empty(); }));
    // The arrow names the top of the next column as the place: position 0 in k2, ahead of t5 and
    // t6.
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/tasks/t2/move").back().json().toObject(),
        (QJsonObject { { "column_id", "k2" }, { "position", 0 } }));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains("Erro ao mover tarefa: Esta tarefa não pode mudar de lugar agora."); }));
    // The card's return is accepted only together with a new board request. Seeing t2 in k1 alone
    // would prove nothing, since it was there before the move.
    ASSERT_TRUE(waitUntil([&] { return boardLoads() > loads && shown("k1").contains("t2"); }));
    EXPECT_EQ(shown("k2"), (QStringList { "t5", "t6" }));
}

TEST_F(TasksScreenTest, AMoveKeepsItsPlaceAgainstAnOlderReload)
{
    open();
    // A reload asked before the move answers after it: the board is not put back as it was.
    service().injectFault("GET", "/v1/tasks/board", { FakeFault::Kind::late, 300ms });
    const qsizetype before = boardLoads();
    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "tasksRefresh"), Qt::LeftButton);
    // The late answer is meant for this refresh. The card is moved only after the request has
    // arrived, so the refresh holds the old order and the move is the newer fact.
    ASSERT_TRUE(waitUntil([&] { return boardLoads() == before + 1; }));
    // Counted again before the click, so the late refresh is not taken for the reload that follows
    // the move.
    const qsizetype loads = boardLoads();
    clickCard("k1", "t1", taskCardPart::moveRight);
    // No wait: the card changes columns on screen within the click, before the service has
    // answered.
    EXPECT_EQ(shown("k2").first(), "t1");
    ASSERT_TRUE(waitUntil([&] { return boardLoads() > loads; })) << "loaded again once the move was stored";
    // The request count shows only that the reload was asked for. With the status ready the board
    // has settled, and t1 has to be first in both the shown and the stored order.
    ASSERT_TRUE(waitUntil([this] { return m_screen->state().board().status() == LoadStatus::ready; }));
    EXPECT_EQ(shown("k2").first(), "t1");
    EXPECT_EQ(stored("k2").first(), "t1");
}

TEST_F(TasksScreenTest, ASwapWhoseSecondWriteFailsReloadsTheBoard)
{
    // cc2 receives the second of the two writes. Refusing that one leaves a swap half stored, the
    // case where the screen cannot know the order without asking.
    flag(QStringLiteral("task_columns"), QStringLiteral("cc2"), QStringLiteral("demo_fail_position"));
    open();
    choosePipe("tp-compras", "cc1");
    toggleEditMode();
    ASSERT_TRUE(waitUntil([this] { return columnTool("cc1", "right") != nullptr; }));
    EXPECT_EQ(columnTool("cc1", "left"), nullptr) << "the first column has no left arrow";
    EXPECT_EQ(columnTool("cc2", "right"), nullptr) << "the last column has no right arrow";
    EXPECT_EQ(columnTool("cc1", "delete"), nullptr) << "a column showing cards cannot be deleted";
    EXPECT_NE(columnTool("cc2", "delete"), nullptr);
    EXPECT_TRUE(
        shows(m_screen, "Modo de edição: renomeie, mova e exclua colunas pelos botões no cabeçalho de cada uma."));
    // The header's button now reads "Concluir edição do quadro", beside "Atualizar", both within the header.
    auto* header = m_screen->findChild<PageHeader*>();
    auto* done = findNamed<QAbstractButton>(m_screen, "tasksEditBoard");
    EXPECT_EQ(done->text(), "Concluir edição do quadro");
    const QList<QWidget*> actions = header->actions();
    // A button can lie within the header and still be covered or clipped away, so its visible
    // region is checked besides its rectangle. Both are retried because the longer text changes
    // the layout only after edit mode is on.
    EXPECT_TRUE(waitUntil([&] {
        settleLayouts();
        return std::all_of(actions.begin(), actions.end(), [header](const QWidget* action) {
            return header->rect().contains(QRect(action->mapTo(header, QPoint(0, 0)), action->size()))
                && !action->visibleRegion().isEmpty();
        });
    }));
    grabToPng(&window(), "tasks_board_edit_mode");
    // Taken just before the click, after the loads from opening the screen and changing the pipe,
    // so a higher count can only come from the swap.
    const qsizetype loads = boardLoads();
    QTest::mouseClick(columnTool("cc1", "right"), Qt::LeftButton);
    // The wait is for the write to cc2, the second one; the write to cc1 has been recorded by then
    // and is read without a wait of its own. Each write carries only the position: cc1 moves from
    // 0 to 1 and cc2 is asked to go to 0.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/tasks/columns/cc2").size() == 1; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/tasks/columns/cc1").back().json().toObject(),
        (QJsonObject { { "position", 1 } }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/tasks/columns/cc2").back().json().toObject(),
        (QJsonObject { { "position", 0 } }));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains("Erro ao mover coluna: Não foi possível mudar a ordem da coluna."); }));
    ASSERT_TRUE(waitUntil([&] { return boardLoads() > loads; })) << "the half-stored swap is shown as stored";
}

// "Nova coluna" asks with an empty name and the default colour, stays open on a blank name (Enter as the button)
// and sends the pipe's id; a column without colour or name is edited with the grey default (kept unstored when
// untouched) and "Criar".
TEST_F(TasksScreenTest, ColumnsAreCreatedAndEditedWithTheirDefaults)
{
    // The two records are bared before the screen loads: cc2 has no colour at all, while cc1 has a
    // name that is present but empty. Each drives a different default of the form.
    devService().store().removeKeys(QStringLiteral("task_columns"), QStringLiteral("cc2"), { QStringLiteral("color") });
    devService().store().update(QStringLiteral("task_columns"), QStringLiteral("cc1"), QJsonObject { { "name", "" } });
    open();
    choosePipe("tp-compras", "cc1");
    // A form that closes and one that opens next are different objects, so the pointer is fetched
    // anew for every opening and checked by the caller.
    const auto openForm = [] {
        TaskColumnFormDialog* form = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (form = visibleDialog<TaskColumnFormDialog>()) != nullptr; }));
        return form;
    };
    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "taskAddColumn"), Qt::LeftButton);
    TaskColumnFormDialog* form = openForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(shows(form, "Nova coluna"));
    EXPECT_EQ(form->nameField()->text(), "");
    EXPECT_EQ(form->colorField()->color().toLower(), "#6366f1");
    EXPECT_EQ(form->submitButton()->text(), "Criar");
    type(form->nameField(), "  ");
    QTest::keyClick(form->nameField(), Qt::Key_Return);
    // Staying open cannot be waited for. The pending events are worked off first, so a form that
    // was about to close would have done so before the check.
    settleLayouts();
    EXPECT_TRUE(form->isVisible()) << "a blank name keeps the form open";
    // The spaces around the name are there on purpose: the body sent must hold "Revisão" without
    // them.
    retype(form->nameField(), " Revisão ");
    QTest::keyClick(form->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/tasks/columns").size() == 1; }));
    // The colour was never touched, and still the default is sent for a new column. The edit of
    // cc2 below differs: there the default shown stands for nothing stored and stays out of the
    // body.
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks/columns").back().json().toObject(),
        (QJsonObject { { "name", "Revisão" }, { "color", "#6366f1" }, { "pipe_id", "tp-compras" } }));
    ASSERT_TRUE(waitUntil([this] { return m_screen->board()->columns().size() == 3; }));

    // The edit button exists only in edit mode, and the headers take it up after the toggle, hence
    // the wait before the click.
    toggleEditMode();
    ASSERT_TRUE(waitUntil([this] { return columnTool("cc2", "edit") != nullptr; }));
    QTest::mouseClick(columnTool("cc2", "edit"), Qt::LeftButton);
    form = openForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(shows(form, "Editar coluna"));
    EXPECT_EQ(form->colorField()->color().toLower(), "#64748b");
    EXPECT_EQ(form->submitButton()->text(), "Salvar");
    ASSERT_TRUE(click(form, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/tasks/columns/cc2").size() == 1; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/tasks/columns/cc2").back().json().toObject(),
        (QJsonObject { { "name", "Pedido feito" } }))
        << "the grey shown for a column without colour is not stored unless chosen";
    // The next form is of the same type, so the old one has to be gone first. Otherwise openForm
    // would find the form that is closing and the checks would read the wrong column.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskColumnFormDialog>() == nullptr; }));

    ASSERT_TRUE(waitUntil([this] { return columnTool("cc1", "edit") != nullptr; }));
    QTest::mouseClick(columnTool("cc1", "edit"), Qt::LeftButton);
    form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nameField()->text(), "");
    EXPECT_EQ(form->submitButton()->text(), "Criar") << "a column without a name";
    type(form->nameField(), "Pedir");
    ASSERT_TRUE(click(form, "Criar"));
    // The button reads "Criar" because the name is empty, but the column exists already. The
    // request has to be a PUT to cc1, and the count of POSTs stays at the one from the start of
    // the test.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/tasks/columns/cc1").size() == 1; }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/tasks/columns").size() == 1) << "it still updates the column";
}

TEST_F(TasksScreenTest, DeletingTheLastColumnOfAThematicPipeOffersThePipe)
{
    open();
    choosePipe("tp-marketing", "cm1");
    toggleEditMode();
    ASSERT_TRUE(waitUntil([this] { return columnTool("cm1", "delete") != nullptr; }));
    // Answers are queued before the action that asks. The confirmation takes the queued answer
    // instead of waiting for a user, so the order of these two lines matters.
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(columnTool("cm1", "delete"), Qt::LeftButton);
    QDialog* question = nullptr;
    // The offer is a second question, asked only after the column is gone, and it is a real dialog
    // that the test reads and clicks. Its text is part of the condition, so another dialog found
    // first does not end the wait.
    ASSERT_TRUE(waitUntil([&] {
        return (question = visibleDialog<QDialog>({ &window() })) != nullptr && shows(question, "ficou sem colunas");
    }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/tasks/columns/cm1").size(), 1u);
    EXPECT_TRUE(shows(m_screen, "Esta pipeline não tem colunas"));
    // The panel takes the place of the columns behind the question. Its buttons are looked up by
    // name on the screen, not in the dialog, which has a delete button of its own.
    auto* panel = findNamed<QWidget>(m_screen, "taskEmptyPipePanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->findChild<EmptyState*>()->iconName(), QStringLiteral("view_column")) << "the column mark";
    EXPECT_EQ(findNamed<AppChipShell>(m_screen, "taskEmptyPipeDelete")->leadingIcon(), AppIconKind::trash);
    EXPECT_EQ(findNamed<AppChipShell>(m_screen, "taskEmptyPipeNewColumn")->leadingIcon(), AppIconKind::add);
    ASSERT_TRUE(click(question, "Excluir pipeline"));
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("DELETE", "/v1/tasks/pipes/tp-marketing").size() == 1; }));
    // The pipe on screen no longer exists, so the selection has to move. It goes back to the
    // owner's pipe, the one the page opened with.
    ASSERT_TRUE(waitUntil([this] { return m_screen->state().selectedPipeId() == "tp-ana"; }));
    EXPECT_EQ(m_screen->chipRow()->chipOf("tp-marketing"), nullptr);
}

// The panel's two actions sit side by side, centred, and wrap onto a second line when the room is short.
TEST_F(TasksScreenTest, TheEmptyPipePanelsActionsWrapWhenNarrow)
{
    // Shown on its own, without the screen or a board, since only the arrangement of its two
    // buttons is in question.
    auto* panel = show(new TaskEmptyPipePanel(QStringLiteral("Marketing"), true, true));
    auto* create = findNamed<QWidget>(panel, "taskEmptyPipeNewColumn");
    auto* remove = findNamed<QWidget>(panel, "taskEmptyPipeDelete");
    ASSERT_TRUE(create && remove);
    settleLayouts();
    EXPECT_EQ(create->y(), remove->y());
    // QRect::right() is the last pixel inside the rectangle, so one more is taken off to get the
    // gap. With the first button from 100 to 179 and the second starting at 188, 188 - 179 - 1
    // gives 8.
    EXPECT_EQ(remove->x() - create->geometry().right() - 1, 8);
    const QPoint middle = create->parentWidget()->rect().center();
    // Two pixels of tolerance allow for integer halves on both sides of the comparison.
    EXPECT_NEAR((create->geometry().left() + remove->geometry().right()) / 2, middle.x(), 2);
    // The window gets exactly the two buttons' widths with nothing for the gap of 8 between them.
    // With 150 and 130 that is 280 where 288 would be needed, so they cannot share a line whatever
    // their texts measure.
    resizeWindow(create->width() + remove->width(), 700);
    settleLayouts();
    EXPECT_GE(remove->y(), create->geometry().bottom() + 8) << "wrapped below";
    EXPECT_TRUE(remove->isVisible());
}

TEST_F(TasksScreenTest, AMembersPipeWithoutColumnsIsNotOfferedForDeletion)
{
    open();
    // The chip is clicked directly because choosePipe waits for a column and this pipe has none.
    // The sentence on the empty panel serves as the sign of arrival.
    QTest::mouseClick(m_screen->chipRow()->chipOf("tp-elisa"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return shows(m_screen, "A pipeline de Elisa Martins não tem colunas"); }));
    // A person's own board goes with the person. The panel leaves the delete button out, and the
    // menu's entry leads to an explanation that points to the team page instead of deleting.
    EXPECT_EQ(findNamed<QWidget>(m_screen, "taskEmptyPipeDelete"), nullptr);
    grabToPng(&window(), "tasks_member_pipe_without_columns");
    EXPECT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Excluir este quadro?"));
    QDialog* explanation = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (explanation = visibleDialog<QDialog>({ &window() })) != nullptr; }));
    EXPECT_TRUE(shows(explanation, "Este quadro é de Elisa Martins"));
    QStringList asked;
    QObject::connect(
        m_screen, &TasksScreen::navigationRequested, m_screen, [&asked](const QString& to) { asked.append(to); });
    ASSERT_TRUE(click(explanation, "Abrir Equipe"));
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    // The address includes the tab, so the user lands on the list of members and not on the first
    // page of the settings.
    EXPECT_EQ(asked.first(), "/configuracoes?tab=profissionais");
}

// The archived pipes of the last board are listed without a request, a long list scrolls inside the dialog,
// and "Restaurar" brings the pipe back as the one shown.
TEST_F(TasksScreenTest, AnArchivedPipeIsListedFromTheBoardAndRestoredAsTheOneShown)
{
    // Stored before the screen opens, so the first board answer already carries them. Together
    // with tp-reforma, archived from the start, they make the 21 in the menu entry.
    for (int index = 0; index < 20; ++index) {
        devService().store().create(QStringLiteral("task_pipes"),
            QJsonObject { { "name", QStringLiteral("Campanha de vacinação do inverno, turma %1").arg(index) },
                { "is_default", false }, { "archived", true }, { "position", 20 + index } });
    }
    open();
    // Compared again once the dialog is open. An unchanged count shows that the rows came from the
    // board already held.
    const qsizetype listReads = service().requestsTo("GET", "/v1/tasks/archived").size();
    ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Arquivadas (21)"));
    QDialog* archive = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (archive = visibleDialog<QDialog>({ &window() })) != nullptr; }));
    EXPECT_TRUE(shows(archive, "Pipelines arquivadas"));
    EXPECT_EQ(service().requestsTo("GET", "/v1/tasks/archived").size(), listReads) << "read from the board";
    settleLayouts();
    EXPECT_LE(archive->frameGeometry().bottom(), window().geometry().bottom()) << "the dialog fits the window";
    auto* scroll = findNamed<QScrollArea>(archive, "taskArchivedPipesScroll");
    ASSERT_TRUE(scroll);
    // A scroll bar with a maximum of 0 has nothing to scroll. A positive one, together with the
    // dialog ending within the window, shows that the rows are scrolled and not cut off.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the rows scroll";
    grabToPng(archive, "tasks_archived_pipes");
    // All rows carry the same button text. The test relies on tp-reforma's row coming first, ahead
    // of the twenty added at positions 20 to 39.
    ASSERT_TRUE(click(archive, "Restaurar"));
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/tasks/pipes/tp-reforma/unarchive").size() == 1; }));
    ASSERT_TRUE(waitUntil([this] { return m_screen->chipRow()->chipOf("tp-reforma") != nullptr; }));
    EXPECT_EQ(m_screen->state().selectedPipeId(), "tp-reforma");
}

// "Nova pipeline" opens filled with its name and "Em branco"; a template chosen is sent and the new pipe is shown;
// a blank name closes and sends nothing; a rename keeps the pipe on screen; an archive lets the service choose.
TEST_F(TasksScreenTest, PipesAreCreatedFromATemplateRenamedAndArchived)
{
    open();
    const auto openForm = [this] {
        TaskPipeFormDialog* form = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (form = visibleDialog<TaskPipeFormDialog>()) != nullptr; }));
        return form;
    };
    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "taskPipeCreate"), Qt::LeftButton);
    TaskPipeFormDialog* form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nameField()->text(), "Nova pipeline");
    EXPECT_TRUE(form->templateField()->value().isNull()) << "\"Em branco\" at first";
    // A blank name here closes the form, unlike the column form, which stays open. As closing
    // alone would also follow a successful creation, the missing POST is checked too.
    retype(form->nameField(), "   ");
    ASSERT_TRUE(click(form, "Criar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskPipeFormDialog>() == nullptr; }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/tasks/pipes").empty()) << "a blank name creates nothing";

    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "taskPipeCreate"), Qt::LeftButton);
    form = openForm();
    ASSERT_TRUE(form);
    retype(form->nameField(), "Recepção");
    ASSERT_TRUE(chooseOption(form->templateField(), "Quadro simples"));
    ASSERT_TRUE(click(form, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/tasks/pipes").size() == 1; }));
    // The user chooses the template by its title, "Quadro simples", while the service is sent its
    // key, "kanban".
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks/pipes").back().json().toObject(),
        (QJsonObject { { "name", "Recepção" }, { "template", "kanban" } }));
    // The new pipe is shown, with the template's three columns.
    ASSERT_TRUE(waitUntil([this] {
        const std::optional<QString> shownPipe = m_screen->state().selectedPipeId();
        return shownPipe && *shownPipe != "tp-ana" && m_screen->board()->columns().size() == 3
            && m_screen->board()->columns().first().column.value(u"pipe_id").toVariant().toString() == *shownPipe;
    }));
    // Kept for the rest of the test, where the rename and the archive have to go to this pipe's
    // own address.
    const std::optional<QString> created = m_screen->state().selectedPipeId();
    ASSERT_TRUE(created);
    EXPECT_EQ(m_screen->chipRow()->selectedPipeId(), created);

    ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Renomear pipeline"));
    form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nameField()->text(), "Recepção");
    retype(form->nameField(), "Recepção e agenda");
    QTest::keyClick(form->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/tasks/pipes/" + *created).size() == 1; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/tasks/pipes/" + *created).back().json().toObject(),
        (QJsonObject { { "name", "Recepção e agenda" } }));
    // The chip is fetched again in each round, so it does not matter whether the rename changes
    // the chip's text or replaces the chip.
    ASSERT_TRUE(waitUntil([&] {
        auto* chip = qobject_cast<QAbstractButton*>(m_screen->chipRow()->chipOf(*created));
        return chip && chip->text() == "Recepção e agenda";
    }));
    EXPECT_EQ(m_screen->state().selectedPipeId(), created) << "the renamed pipe stays on screen";

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Arquivar pipeline"));
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("POST", "/v1/tasks/pipes/" + *created + "/archive").size() == 1; }));
    // After the archive the request for the board names no pipe of the page's own choice, and the
    // service's answer settles on the owner's pipe.
    ASSERT_TRUE(waitUntil([this] { return m_screen->state().selectedPipeId() == "tp-ana"; }));
    EXPECT_EQ(m_screen->chipRow()->chipOf(*created), nullptr);
}

// A clinic without pipelines is offered its first, the page's only way on.
TEST_F(TasksScreenTest, WithoutPipelinesThePageOffersTheFirst)
{
    // Every list is present but empty, as a new clinic would answer, so the page is tested on
    // emptiness and not on missing keys.
    service().replace("GET", "/v1/tasks/board",
        FakeAnswer::json(QJsonObject { { "columns", QJsonArray() }, { "pipes", QJsonArray() },
            { "pipe_templates", QJsonArray() }, { "archived_pipes", QJsonArray() } }));
    // open() cannot be used, since it waits for a column to show and this board has none.
    m_screen = show(new TasksScreen(std::nullopt));
    ASSERT_TRUE(waitUntil([this] { return shows(m_screen, "Nenhuma pipeline ainda"); }));
    EXPECT_EQ(m_screen->findChild<EmptyState*>()->iconName(), QStringLiteral("view_column"));
    ASSERT_TRUE(click(m_screen, "Nova pipeline"));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<TaskPipeFormDialog>() != nullptr; }));
}

TEST_F(TasksScreenTest, CreatingATaskRefusesABlankTitleAndSendsOnlyWhatWasSet)
{
    open();
    QTest::mouseClick(
        m_screen->board()->panel("k2")->header()->findChild<AppIconButton*>("taskColumnAdd"), Qt::LeftButton);
    TaskCreateDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskCreateDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, "Nova tarefa — Fazendo"));
    // The patient field is not there from the start in every case, so the picture is taken only
    // once it shows and the layout has settled.
    ASSERT_TRUE(waitUntil([&] {
        settleLayouts();
        return dialog->form().patientField()->isVisible();
    }));
    grabToPng(dialog, "tasks_create_dialog");
    // Spaces instead of nothing, so a test for an empty text alone would let this title through.
    // The dialog stays open and the same field is corrected afterwards.
    type(dialog->form().titleField(), "   ");
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("O título da tarefa é obrigatório."); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/tasks").empty());
    retype(dialog->form().titleField(), "Comprar fio dental");
    ASSERT_TRUE(chooseOption(dialog->form().priorityField(), "Alta"));
    // Without the delay the answer could arrive before the busy text and the disabled button are
    // read.
    service().injectFault("POST", "/v1/tasks", { FakeFault::Kind::late, 300ms });
    ASSERT_TRUE(click(dialog, "Criar"));
    auto* create = findNamed<QPushButton>(dialog, "taskCreateSubmit");
    EXPECT_EQ(create->text(), "Criando…");
    EXPECT_FALSE(create->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/tasks").size() == 1; }));
    // The comparison is exact, so fields the user left alone, such as the due date, the patient or
    // the checklist, must be absent and not sent as null. Editing follows the other rule: there a
    // cleared field is sent as null.
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks").back().json().toObject(),
        (QJsonObject { { "column_id", "k2" }, { "title", "Comprar fio dental" }, { "priority", "high" } }));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskCreateDialog>() == nullptr; }));
    // k2 started with t5 and t6; the third card is the new one, shown after the dialog has closed.
    ASSERT_TRUE(waitUntil([this] { return shown("k2").size() == 3; }));
}

// A new task whose answer was lost may be stored: the dialog stays with the unconfirmed notice and "Criar"
// again sends the first key, so the board holds it once; left with "Cancelar" instead, the board is read
// again and shows it.
TEST_F(TasksScreenTest, ANewTaskWhoseAnswerIsLostIsToldAsUnconfirmedAndStoredOnce)
{
    open();
    // Brings a new task to the point where the service has stored it but the form does not know.
    // Both halves of the test start from there. It returns a pointer, so it uses EXPECT and leaves
    // the null check to the caller.
    const auto create = [this](const QString& title) {
        QTest::mouseClick(
            m_screen->board()->panel("k2")->header()->findChild<AppIconButton*>("taskColumnAdd"), Qt::LeftButton);
        TaskCreateDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskCreateDialog>()) != nullptr; }));
        if (!dialog)
            return dialog;
        type(dialog->form().titleField(), title);
        // The service does its work and then drops the answer, so the task is stored while the
        // application sees a failed call. An ordinary refusal would leave nothing stored and would
        // not show the danger of a second copy.
        service().injectFault("POST", "/v1/tasks", { FakeFault::Kind::dropAfterWork });
        // The same notice may already be on screen from an earlier round. Comparing with the
        // newest one before the click makes sure that this click produced it.
        const int before = newestNotice(ErrorTexts::unconfirmedSave);
        EXPECT_TRUE(click(dialog, "Criar"));
        EXPECT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
            << notices().join(" | ").toStdString();
        // The retry is possible only once the button is enabled again, and a click before that
        // would be lost.
        EXPECT_TRUE(waitUntil([&] { return findNamed<QPushButton>(dialog, "taskCreateSubmit")->isEnabled(); }));
        EXPECT_EQ(visibleDialog<TaskCreateDialog>(), dialog) << "the typed task stays for a retry";
        return dialog;
    };

    TaskCreateDialog* dialog = create(QStringLiteral("Comprar fio dental"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskCreateDialog>() == nullptr; }));
    // Two requests were sent, yet k2 grows only from two cards to three. The equal Idempotency-Key
    // below is what lets the service recognise the second request as the first one repeated.
    ASSERT_TRUE(waitUntil([this] { return shown("k2").size() == 3; }));
    const auto posts = service().requestsTo("POST", "/v1/tasks");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));

    dialog = create(QStringLiteral("Repor luvas"));
    ASSERT_NE(dialog, nullptr);
    // This time the user gives up instead of trying again. The task is in the store all the same,
    // so the fourth card can appear only if leaving the form reads the board again.
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskCreateDialog>() == nullptr; }));
    EXPECT_TRUE(waitUntil([this] { return shown("k2").size() == 4; })) << "the board is read again";
}

// A column or pipeline whose answer was lost may be stored: told as unconfirmed, and left with "Cancelar", the
// board is read again and shows it.
TEST_F(TasksScreenTest, ANewColumnOrPipelineWhoseAnswerIsLostIsReadAgainWhenTheFormIsLeft)
{
    open();
    // One row for each form: the button that opens it, the address of its POST, the name typed,
    // and which list of the board's data must hold that name at the end.
    const struct
    {
        const char* button;
        QString path;
        QString name;
        QString list; // what the board's data holds it in
    } cases[] = {
        { "taskAddColumn", QStringLiteral("/v1/tasks/columns"), QStringLiteral("Revisão"), QStringLiteral("columns") },
        { "taskPipeCreate", QStringLiteral("/v1/tasks/pipes"), QStringLiteral("Recepção"), QStringLiteral("pipes") },
    };
    // Looks into the screen's loaded data rather than at widgets, so columns and pipes are checked
    // in one way. While no data is held it answers false, and the waits simply ask again.
    const auto holds = [this](const QString& list, const QString& name) {
        const TaskBoardData* data = m_screen->state().data();
        if (!data)
            return false;
        const JsonList& records = list == u"pipes" ? data->pipes : data->columns;
        return std::any_of(records.cbegin(), records.cend(),
            [&](const QJsonObject& record) { return record.value(u"name").toString() == name; });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(findNamed<QAbstractButton>(m_screen, c.button), Qt::LeftButton);
        QDialog* form = nullptr;
        QLineEdit* name = nullptr;
        // The two forms are different types without a shared name field, so whichever is visible
        // fills both variables. name is set whenever form is.
        ASSERT_TRUE(waitUntil([&] {
            if (auto* column = visibleDialog<TaskColumnFormDialog>()) {
                form = column;
                name = column->nameField();
            } else if (auto* pipe = visibleDialog<TaskPipeFormDialog>()) {
                form = pipe;
                name = pipe->nameField();
            }
            return form != nullptr;
        }));
        retype(name, c.name);
        service().injectFault("POST", c.path, { FakeFault::Kind::dropAfterWork });
        const int before = newestNotice(ErrorTexts::unconfirmedSave);
        ASSERT_TRUE(click(form, "Criar"));
        ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
            << notices().join(" | ").toStdString();
        // Before the form is left the board still shows the old state, although the service has
        // stored the record. That makes the later true a proof of the reload.
        EXPECT_FALSE(holds(c.list, c.name));
        ASSERT_TRUE(click(form, "Cancelar"));
        EXPECT_TRUE(waitUntil([&] { return holds(c.list, c.name); })) << "the board is read again";
    }
}

// An edit or a forward whose answer was lost may be stored: leaving its form reads the board again, so what
// it shows is what the service keeps.
TEST_F(TasksScreenTest, AnEditWhoseAnswerIsLostIsReadAgainWhenTheFormIsLeft)
{
    open();
    // Ids are turned to text through a variant because the service may write them as a number or a
    // string. An unknown id gives an empty text, which no expected name equals.
    const auto named = [](const JsonList& records, const QString& id) {
        for (const QJsonObject& record : records) {
            if (record.value(u"id").toVariant().toString() == id)
                return record.value(u"name").toString();
        }
        return QString();
    };
    // Reads one value of a task wherever it now lies on the board, since boardCard looks through
    // all the columns. An empty text stands for both a missing task and a missing value.
    const auto taskValue = [this](const QString& id, QStringView key) {
        const std::optional<QJsonObject> task = boardCard(m_screen->state().columns(), id);
        return task ? task->value(key).toVariant().toString() : QString();
    };
    // A null field marks the forward, which needs no typing and goes out as a POST; the three
    // edits type a text first and go out as a PUT. The ASSERTs leave only this lambda, so the
    // check after each call still runs.
    const auto leaveAfterLostAnswer
        = [this](QDialog* form, QLineEdit* field, const QString& text, const QString& path, const QString& button) {
              if (field)
                  retype(field, text);
              service().injectFault(field ? "PUT" : "POST", path, { FakeFault::Kind::dropAfterWork });
              const int before = newestNotice(ErrorTexts::unconfirmedSave);
              ASSERT_TRUE(click(form, button));
              ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
                  << notices().join(" | ").toStdString();
              ASSERT_TRUE(click(form, "Cancelar"));
          };

    {
        SCOPED_TRACE("forward");
        clickCard("k1", "t4", taskCardPart::forward);
        TaskForwardDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskForwardDialog>()) != nullptr; }));
        // The person proposed at first is user 2. The test changes nothing in the form, so this is
        // also the assignee the board must show afterwards.
        ASSERT_EQ(dialog->chosenUserId(), "2");
        leaveAfterLostAnswer(dialog, nullptr, {}, "/v1/tasks/t4/forward", "Encaminhar");
        EXPECT_TRUE(waitUntil([&] { return taskValue("t4", u"assigned_user_id") == "2"; }));
    }
    {
        SCOPED_TRACE("task");
        TaskEditDialog* dialog = openEdit("k1", "t3");
        ASSERT_NE(dialog, nullptr);
        // The form is left alone until its comments have been read, so the save is the only call
        // of the dialog still open when its answer is dropped.
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->comments()->isLoading(); }));
        leaveAfterLostAnswer(
            dialog, dialog->findChild<QLineEdit*>("taskTitle"), "Ligar para o laboratório", "/v1/tasks/t3", "Salvar");
        EXPECT_TRUE(waitUntil([&] { return taskValue("t3", u"title") == "Ligar para o laboratório"; }));
    }
    {
        SCOPED_TRACE("column");
        toggleEditMode();
        ASSERT_TRUE(waitUntil([this] { return columnTool("k1", "edit") != nullptr; }));
        QTest::mouseClick(columnTool("k1", "edit"), Qt::LeftButton);
        TaskColumnFormDialog* form = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<TaskColumnFormDialog>()) != nullptr; }));
        leaveAfterLostAnswer(form, form->nameField(), "Triagem", "/v1/tasks/columns/k1", "Salvar");
        EXPECT_TRUE(waitUntil([&] { return named(m_screen->state().columns(), "k1") == "Triagem"; }));
        // Edit mode is left again so that the last block finds the board as it was at the start.
        toggleEditMode();
    }
    {
        SCOPED_TRACE("pipe");
        // The pipe to rename is opened first because the menu acts on the one being shown.
        choosePipe("tp-compras", "cc1");
        ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Renomear pipeline"));
        TaskPipeFormDialog* form = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<TaskPipeFormDialog>()) != nullptr; }));
        leaveAfterLostAnswer(form, form->nameField(), "Compras e estoque", "/v1/tasks/pipes/tp-compras", "Salvar");
        EXPECT_TRUE(waitUntil([&] { return named(m_screen->state().pipes(), "tp-compras") == "Compras e estoque"; }));
    }
}

// Esc on a new task the user typed into asks before dropping it: "Continuar editando" keeps the typing,
// "Descartar" drops it (the next one opens empty); an untouched one closes at once.
TEST_F(TasksScreenTest, EscapeOnATypedNewTaskAsksBeforeDroppingIt)
{
    open();
    const auto openCreate = [this] {
        QTest::mouseClick(
            m_screen->board()->panel("k1")->header()->findChild<AppIconButton*>("taskColumnAdd"), Qt::LeftButton);
        TaskCreateDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskCreateDialog>()) != nullptr; }));
        return dialog;
    };
    // Waits without recording a failure and returns null when no question came, so the caller's
    // own ASSERT reports it. The question is looked for under the new-task dialog, not in the
    // whole window.
    const auto question = [] {
        AppDialog* shown = nullptr;
        waitUntil([&] {
            shown = findNamed<AppDialog>(visibleDialog<TaskCreateDialog>(), "discardChangesDialog");
            return shown && shown->isVisible();
        });
        return shown && shown->isVisible() ? shown : nullptr;
    };

    TaskCreateDialog* dialog = openCreate();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog->form().titleField(), Qt::Key_Escape);
    // Checked without a wait: the untouched form closes while the key press is being handled.
    EXPECT_EQ(visibleDialog<TaskCreateDialog>(), nullptr) << "nothing typed: closed at once";

    dialog = openCreate();
    ASSERT_NE(dialog, nullptr);
    type(dialog->form().titleField(), "Ligar para a Sra. Conceição");
    // Text goes into both the title and the description, and Esc is pressed inside the
    // description. An editor that kept the key to itself would leave the dialog without its
    // question.
    RichTextEdit* description = dialog->form().descriptionEditor()->textEdit();
    description->setFocus();
    type(description, "Confirmar o retorno");
    QTest::keyClick(description, Qt::Key_Escape);
    AppDialog* asked = question();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(shows(asked, "Você tem alterações não salvas. Deseja descartá-las?"));
    // The guard turns null once the question has been deleted. Waiting for that keeps the second
    // call of question() from finding the first one still on its way out.
    QPointer<AppDialog> askedGuard(asked);
    ASSERT_TRUE(click(asked, "Continuar editando"));
    ASSERT_TRUE(waitUntil([&] { return !askedGuard; }));
    // The same object is expected, not merely a dialog of the same kind: a new one opened in its
    // place would have lost the typing.
    ASSERT_EQ(visibleDialog<TaskCreateDialog>(), dialog) << "kept, with what was typed";
    EXPECT_EQ(dialog->form().titleField()->text(), "Ligar para a Sra. Conceição");
    EXPECT_TRUE(description->toPlainText().startsWith("Confirmar o retorno"));

    QTest::keyClick(dialog->form().titleField(), Qt::Key_Escape);
    asked = question();
    ASSERT_NE(asked, nullptr);
    ASSERT_TRUE(click(asked, "Descartar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskCreateDialog>() == nullptr; }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/tasks").empty());
    dialog = openCreate();
    ASSERT_NE(dialog, nullptr);
    // A dropped draft must not come back. The new form is opened from the same column, where
    // anything kept would most likely show.
    EXPECT_TRUE(dialog->form().titleField()->text().isEmpty()) << "dropped, as the user chose";
}

TEST_F(TasksScreenTest, ATaskOnSomebodyElsesBoardSaysWhose)
{
    open();
    // The board shown decides the notice: the task goes to a pipe that belongs to another member,
    // so the user is told where it has gone.
    choosePipe("tp-bruno", "kb1");
    QTest::mouseClick(
        m_screen->board()->panel("kb1")->header()->findChild<AppIconButton*>("taskColumnAdd"), Qt::LeftButton);
    TaskCreateDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskCreateDialog>()) != nullptr; }));
    type(dialog->form().titleField(), "Ver exame");
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Tarefa criada no quadro de Dr. Bruno Lima."); }));
}

TEST_F(TasksScreenTest, EditingClearsWithNullsAndKeepsTheChecklistClean)
{
    open();
    TaskEditDialog* dialog = openEdit("k1", "t4");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleField()->text(), "Enviar orçamento ao José");
    EXPECT_EQ(dialog->assigneeField()->value().toString(), "1");
    EXPECT_EQ(dialog->dueDateField()->value(), QDate(2026, 12, 17));
    // The patient's WhatsApp link and the comments fill in after the form is shown, and a picture
    // taken earlier would show them missing.
    ASSERT_TRUE(waitUntil([&] {
        settleLayouts();
        return findNamed<QWidget>(dialog, "taskPatientWhatsApp")->isVisible() && dialog->comments()->isVisible();
    }));
    grabToPng(dialog, "tasks_edit_dialog_1366");
    resizeWindow(1024, 700);
    ASSERT_TRUE(waitUntil([&] {
        settleLayouts();
        return dialog->width() <= 1024;
    }));
    grabToPng(dialog, "tasks_edit_dialog_1024");
    // Across the wide breakpoint the comments move below the fields, and back beside them.
    QWidget* comments = dialog->comments();
    // The description's parent holds the main fields. It serves as the measure for the comments:
    // the same top edge when they sit side by side, a top below its bottom edge when they are
    // stacked.
    QWidget* main = dialog->descriptionEditor()->parentWidget();
    EXPECT_EQ(comments->y(), main->y());
    resizeWindow(560, 700);
    EXPECT_TRUE(waitUntil([&] {
        settleLayouts();
        return comments->y() > main->geometry().bottom();
    }));
    grabToPng(dialog, "tasks_edit_dialog_560");
    resizeWindow(1024, 700);
    EXPECT_TRUE(waitUntil([&] {
        settleLayouts();
        // Both conditions are needed. An equal top edge alone could be met halfway through the
        // layout, before the side column has its fixed width of 320.
        return comments->y() == main->y() && comments->width() == 320;
    }));
    ASSERT_TRUE(chooseOption(dialog->assigneeField(), "Ninguém"));
    // The date field's icon button is the one that clears it. It is there because t4 has a due
    // date, checked above.
    auto* clearDue = dialog->dueDateField()->findChild<AppIconButton*>();
    ASSERT_NE(clearDue, nullptr);
    QTest::mouseClick(clearDue, Qt::LeftButton);
    EXPECT_FALSE(dialog->dueDateField()->value().isValid());
    ASSERT_TRUE(removePickedPatient(dialog->patientField()));
    ASSERT_TRUE(click(dialog, "Adicionar item"));
    ASSERT_TRUE(click(dialog, "Adicionar item"));
    // The two new rows may not be ready at once, so the list is fetched again in every round until
    // two of its fields are visible. Hidden ones are dropped afterwards, and only then do the
    // indices 0 and 1 mean the first and second row on screen.
    QList<QLineEdit*> items = dialog->checklist()->findChildren<QLineEdit*>("taskChecklistText");
    ASSERT_TRUE(waitUntil([&] {
        items = dialog->checklist()->findChildren<QLineEdit*>("taskChecklistText");
        return std::count_if(items.begin(), items.end(), [](QLineEdit* e) { return e->isVisible(); }) == 2;
    }));
    items.removeIf([](QLineEdit* e) { return !e->isVisible(); });
    type(items.at(0), "Ligar antes");
    // A row with only spaces, to show that it is left out when the task is saved. Its neighbour is
    // ticked, so the text and the tick of one row are checked together.
    type(items.at(1), "   ");
    QList<QCheckBox*> ticks = dialog->checklist()->findChildren<QCheckBox*>("taskChecklistDone");
    ticks.removeIf([](QCheckBox* box) { return !box->isVisible(); });
    QTest::mouseClick(ticks.at(0), Qt::LeftButton);
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/tasks/t4").size() == 1; }));
    const QJsonObject sent = service().requestsTo("PUT", "/v1/tasks/t4").back().json().toObject();
    // isNull() is false for a key that is absent, since a missing value is undefined and not null.
    // These three lines therefore prove that the keys were sent, with null as the order to clear
    // them.
    EXPECT_TRUE(sent.value(u"assigned_user_id").isNull());
    EXPECT_TRUE(sent.value(u"due_date").isNull());
    EXPECT_TRUE(sent.value(u"patient_id").isNull());
    EXPECT_EQ(sent.value(u"title"), "Enviar orçamento ao José");
    EXPECT_EQ(sent.value(u"description"), "Ele pediu o orçamento do clareamento por WhatsApp.");
    // Two rows were on screen and one entry is sent: the blank one is gone and the other keeps its
    // tick.
    EXPECT_EQ(sent.value(u"checklist"), (QJsonArray { QJsonObject { { "text", "Ligar antes" }, { "done", true } } }));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
    // The null is not stored as a value. The service drops the key, so the saved task looks like
    // one that was never assigned.
    const std::optional<QJsonObject> saved = devService().store().find("tasks", "t4");
    EXPECT_FALSE(saved->contains(u"assigned_user_id"));
}

TEST_F(TasksScreenTest, LeavingTheEditFormForThePatientsRecordAsksWhenSomethingWasTyped)
{
    open();
    QStringList asked;
    QObject::connect(
        m_screen, &TasksScreen::navigationRequested, m_screen, [&asked](const QString& to) { asked.append(to); });
    TaskEditDialog* dialog = openEdit("k1", "t4");
    ASSERT_NE(dialog, nullptr);
    retype(dialog->titleField(), "Enviar orçamento revisado");
    // The first answer says no. The click then has to leave the dialog as it was, and as nothing
    // visible happens, the test waits until the queued answer has been used.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(dialog, "Abrir ficha"));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_TRUE(dialog->isVisible()) << "kept editing";
    // The same click again with a yes. Leaving drops the typed title: the address goes out and no
    // PUT was sent.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, "Abrir ficha"));
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    EXPECT_EQ(asked.first(), "/pacientes/2/prontuario");
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/tasks/t4").empty());
}

TEST_F(TasksScreenTest, WithoutTheMembersTheFirstLoadOffersARetryAndTheFormKeepsTheAssignee)
{
    // Replaced before the screen is shown, so the very first load meets the error. With no board
    // yet to fall back on, the page as a whole goes into its error view.
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500));
    m_screen = show(new TasksScreen);
    ASSERT_TRUE(waitUntil([this] { return m_screen->state().view() == TaskBoardState::View::error; }));
    EXPECT_TRUE(shows(m_screen, "Não foi possível carregar as tarefas. Toque em “Tentar novamente”."));
    // The retry succeeds with an empty list of members. An empty list is a valid answer, so the
    // board has to open even though no one can be matched to an assignee.
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }));
    ASSERT_TRUE(click(m_screen, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([this] { return list("k1") != nullptr; }));
    // A task whose assignee the members do not list keeps that person among the choices.
    const QJsonObject task { { "id", "t3" }, { "title", "Confirmar retorno da Maria" }, { "assigned_user_id", 1 },
        { "assigned_user", QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } } } };
    // Asked without members, the function gives two choices: the first entry and, after it, the
    // person taken from the task's own assigned_user. The numeric id 1 comes out as the text "1".
    const QList<AppSelectOption> options = taskAssigneeOptions({}, task);
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options.at(1).label, "Dra. Ana Souza");
    EXPECT_EQ(options.at(1).value.toString(), "1");
    // The member's name differs from the one in the task and only the id agrees. Two choices
    // instead of three show that people are matched by id.
    EXPECT_EQ(taskAssigneeOptions({ { { "id", 1 }, { "name", "Ana" } } }, task).size(), 2) << "listed once";
}

TEST_F(TasksScreenTest, AForwardRefusedByTheServiceKeepsTheNote)
{
    service().replace("POST", "/v1/tasks/t4/forward",
        FakeAnswer::json(QJsonObject { { "message", "Dr. Bruno está de férias." } }, 422));
    open();
    clickCard("k1", "t4", taskCardPart::forward);
    TaskForwardDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskForwardDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, "Esta tarefa veio de Dr. Bruno Lima. Deixe assim para devolver."));
    const auto* hintIcon = dialog->findChild<QLabel*>(QStringLiteral("taskForwardHintIcon"));
    ASSERT_NE(hintIcon, nullptr);
    // The label holds only pixels, so the icon expected is drawn with the same colour and size and
    // the two pictures are compared.
    EXPECT_EQ(hintIcon->pixmap().toImage(), iconPixmap(u"undo", appColors().inkMuted, 16).toImage())
        << "an undo arrow: the task goes back";
    EXPECT_EQ(dialog->chosenUserId(), "2");
    type(dialog->noteField(), "Orçamento revisado");
    ASSERT_TRUE(click(dialog, "Encaminhar"));
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains("Erro ao encaminhar tarefa: Dr. Bruno está de férias."); }));
    // A refused forward must not cost the user the note. The dialog stays, and the second attempt
    // further down sends what is still in it without typing again.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->noteField()->toPlainText(), "Orçamento revisado");
    // The form holds the user as the text "2", while the body carries the number 2.
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks/t4/forward").back().json().toObject(),
        (QJsonObject { { "assigned_user_id", 2 }, { "note", "Orçamento revisado" } }));
    // Once the service takes it, the board reloads and says to whom.
    service().replace("POST", "/v1/tasks/t4/forward", FakeAnswer::json(QJsonObject { { "task", QJsonObject {} } }));
    ASSERT_TRUE(click(dialog, "Encaminhar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Tarefa encaminhada para Dr. Bruno Lima."); }));
}

// A board write whose answer was lost is told as unconfirmed and the board read again: it shows what the
// service did.
TEST_F(TasksScreenTest, ABoardWriteWhoseAnswerIsLostIsToldAndTheBoardReadAgain)
{
    open();
    // The common course of the four blocks: the answer is dropped after the work, the action is
    // run, the notice has to be newer than the ones before, and then the screen has to reach the
    // state the service is in. done is asked again and again until it holds, so it must not change
    // anything.
    const auto lostThenRead = [this](const QByteArray& method, const QString& path, const std::function<void()>& act,
                                  const std::function<bool()>& done) {
        service().injectFault(method, path, { FakeFault::Kind::dropAfterWork });
        const int before = newestNotice(ErrorTexts::unconfirmedSave);
        act();
        ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
            << notices().join(" | ").toStdString();
        EXPECT_TRUE(waitUntil(done)) << "the board is read again";
    };
    {
        SCOPED_TRACE("archive a task");
        lostThenRead(
            "DELETE", "/v1/tasks/t10",
            [this] {
                // In the removal question 0 chooses the archive and 1 the deletion for good. The
                // answer is queued inside the action so that it is there just before the click
                // that asks.
                answers().answerNext(taskRemoveDialogKey, 0);
                clickCard("k1", "t10", taskCardPart::remove);
            },
            [this] { return !shown("k1").contains("t10"); });
    }
    {
        SCOPED_TRACE("delete a column");
        choosePipe("tp-marketing", "cm1");
        toggleEditMode();
        ASSERT_TRUE(waitUntil([this] { return columnTool("cm1", "delete") != nullptr; }));
        // The pipe's only column is deleted, so a board read again has no columns at all.
        lostThenRead(
            "DELETE", "/v1/tasks/columns/cm1",
            [this] {
                answers().answerNext(confirmDialogKey, true);
                QTest::mouseClick(columnTool("cm1", "delete"), Qt::LeftButton);
            },
            [this] { return m_screen->state().columns().isEmpty(); });
    }
    {
        SCOPED_TRACE("delete a pipeline");
        // This block goes on from the one before: the pipe is still on screen, now without
        // columns, and the menu acts on it. The blocks cannot be reordered or run alone.
        lostThenRead(
            "DELETE", "/v1/tasks/pipes/tp-marketing",
            [this] {
                answers().answerNext(confirmDialogKey, true);
                ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Excluir pipeline"));
            },
            [this] { return m_screen->chipRow()->chipOf("tp-marketing") == nullptr; });
    }
    {
        SCOPED_TRACE("archive a pipeline");
        choosePipe("tp-compras", "cc1");
        lostThenRead(
            "POST", "/v1/tasks/pipes/tp-compras/archive",
            [this] {
                answers().answerNext(confirmDialogKey, true);
                ASSERT_TRUE(
                    chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Arquivar pipeline"));
            },
            [this] { return m_screen->chipRow()->chipOf("tp-compras") == nullptr; });
    }
}

// A removal or a pipe's restore chosen again while the first one's write is on its way asks nothing and sends
// nothing more: a second write would be refused, and one that worked told as a failure.
TEST_F(TasksScreenTest, ABoardWriteChosenAgainWhileItTravelsSendsOnce)
{
    open();
    // Makes the same choice twice while the first write is still travelling and checks that the
    // second one came to nothing. choose must be repeatable as it stands, so it finds its card or
    // button anew each time.
    const auto once = [this](const QByteArray& method, const QString& path, const QString& dialogKey,
                          const std::function<void()>& choose) {
        // The answer takes a second and a half, which leaves time for the second choice before the
        // first write is done.
        service().replace(method, path, FakeAnswer::empty().after(1500ms));
        // The confirmation is answered with a yes; the other two dialogs take a number, and 0
        // stands for the archive in one and for the first row in the other.
        const QVariant answer = dialogKey == confirmDialogKey ? QVariant(true) : QVariant(0);
        answers().answerNext(dialogKey, answer);
        // A second answer is queued on purpose. If the second choice asked again it would use this
        // one up, so finding it unused at the end shows that no question came.
        answers().answerNext(dialogKey, answer);
        choose();
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo(method, path).size() == 1; }));
        choose();
        // Counted after the second choice and before the answer is due, so the next board request
        // marks the end of the first write.
        const qsizetype loads = boardLoads();
        ASSERT_TRUE(waitUntil([&] { return boardLoads() > loads; })) << "the board is read once the write is done";
        settleLayouts();
        EXPECT_EQ(service().requestsTo(method, path).size(), 1u);
        EXPECT_TRUE(answers().hasPending(dialogKey)) << "the second choice asked nothing";
        // The unused answer is taken out. Left in the queue, it would answer the first question of
        // the next block and upset that block's count.
        answers().take(dialogKey);
    };
    {
        SCOPED_TRACE("archive a task");
        once("DELETE", "/v1/tasks/t10", taskRemoveDialogKey, [this] { clickCard("k1", "t10", taskCardPart::remove); });
    }
    {
        SCOPED_TRACE("delete a column");
        choosePipe("tp-marketing", "cm1");
        toggleEditMode();
        ASSERT_TRUE(waitUntil([this] { return columnTool("cm1", "delete") != nullptr; }));
        once("DELETE", "/v1/tasks/columns/cm1", confirmDialogKey,
            [this] { QTest::mouseClick(columnTool("cm1", "delete"), Qt::LeftButton); });
        // The next block deletes the same pipe from the menu, with the board out of edit mode
        // again.
        toggleEditMode();
    }
    {
        SCOPED_TRACE("delete a pipeline");
        once("DELETE", "/v1/tasks/pipes/tp-marketing", confirmDialogKey, [this] {
            ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Excluir pipeline"));
        });
    }
    {
        SCOPED_TRACE("restore an archived pipeline");
        // tp-reforma is the only archived pipe, hence the 1 in the entry and row 0 as the answer.
        once("POST", "/v1/tasks/pipes/tp-reforma/unarchive", archivedPipesDialogKey, [this] {
            ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Arquivadas (1)"));
        });
    }
}

TEST_F(TasksScreenTest, ArchiveRestoreAndAPurgeThatStopsHalfway)
{
    open();
    // Archived from the board, then restored from the archive.
    answers().answerNext(taskRemoveDialogKey, 0);
    clickCard("k1", "t10", taskCardPart::remove);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Tarefa arquivada. Ela fica em Tarefas arquivadas."); }));
    // The archive and the deletion for good share one address. Only the parameter force tells them
    // apart, and here it must be missing.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/tasks/t10").back().queryValue("force"), "");
    ASSERT_TRUE(waitUntil([this] { return !shown("k1").contains("t10"); }));
    ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Tarefas arquivadas"));
    QDialog* archive = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (archive = findNamed<QDialog>(&window(), "taskArchivedDialog")) && archive->isVisible(); }));
    EXPECT_TRUE(tasksListed(archive, "Treinamento da equipe no novo prontuário"));
    EXPECT_TRUE(tasksListed(archive, "Renovar alvará"));
    grabToPng(archive, "tasks_archived_dialog");
    ASSERT_TRUE(click(archive, "Restaurar"));
    // The board behind the dialog gets its card back while the list stays open and drops the row.
    // The two are waited for separately, since they follow from different updates.
    ASSERT_TRUE(waitUntil([this] { return shown("k1").contains("t10"); }));
    ASSERT_TRUE(waitUntil([&] { return !tasksListed(archive, "Treinamento da equipe no novo prontuário"); }));

    // A purge refused by the service keeps its row.
    flag(QStringLiteral("tasks"), QStringLiteral("t90"), QStringLiteral("demo_fail_purge"));
    answers().answerNext(confirmDialogKey, true);
    // t10 has left the list, so the purge button found belongs to "Renovar alvará", the task t90
    // that was marked just before.
    QTest::mouseClick(archive->findChild<AppIconButton*>("taskArchivedPurge"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains("Erro ao excluir tarefa: Falha ao apagar os anexos da tarefa."); }));
    EXPECT_TRUE(tasksListed(archive, "Renovar alvará"));
    // The archive is closed before the test returns to the cards of the board behind it.
    archive->reject();

    // A purge from the board whose second call fails: archived, reloaded, and said so.
    flag(QStringLiteral("tasks"), QStringLiteral("t7"), QStringLiteral("demo_fail_purge"));
    // Answer 1 asks for deletion for good, which takes two calls: one that archives and one with
    // force=1 that removes. The mark on t7 lets the first through and stops the second.
    answers().answerNext(taskRemoveDialogKey, 1);
    clickCard("k1", "t7", taskCardPart::remove);
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains("A tarefa foi arquivada, mas não excluída: Falha ao apagar os anexos da tarefa.");
    }));
    const auto deletes = service().requestsTo("DELETE", "/v1/tasks/t7");
    // The number of calls is asserted before the second is read. The card leaves the board even
    // though the purge failed, because the first call did archive it.
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes.at(1).queryValue("force"), "1");
    ASSERT_TRUE(waitUntil([this] { return !shown("k1").contains("t7"); }));
}

// The archive notice's "Ver arquivadas" opens the list with the task just archived; an untitled one reads
// "Tarefa"; a refused purge sends nothing; restoring the last rows leaves "Nenhuma tarefa arquivada.".
TEST_F(TasksScreenTest, TheArchiveNoticeOpensTheListThatEmptiesAsRowsAreRestored)
{
    // The title is removed altogether and not set to an empty text, so the row has no value to
    // show and falls back to the general word.
    devService().store().removeKeys(QStringLiteral("tasks"), QStringLiteral("t90"), { QStringLiteral("title") });
    open();
    answers().answerNext(taskRemoveDialogKey, 0);
    clickCard("k1", "t10", taskCardPart::remove);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Tarefa arquivada. Ela fica em Tarefas arquivadas."); }));
    // The notice carries its own button, which is looked for in the main window. It is clicked
    // while the notice is still up, right after it was seen.
    ASSERT_TRUE(click(&window(), QStringLiteral("Ver arquivadas")));
    QDialog* archive = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (archive = findNamed<QDialog>(&window(), "taskArchivedDialog")) && archive->isVisible(); }));
    EXPECT_TRUE(tasksListed(archive, "Treinamento da equipe no novo prontuário"));
    // tasksListed compares whole texts, so the longer titles in the list cannot be taken for the
    // bare "Tarefa".
    EXPECT_TRUE(tasksListed(archive, "Tarefa"));
    answers().answerNext(confirmDialogKey, false);
    // The last purge button belongs to the untitled t90, below the task archived a moment ago. The
    // request checked afterwards is the one for t90, so the row matters.
    QTest::mouseClick(archive->findChildren<AppIconButton*>("taskArchivedPurge").last(), Qt::LeftButton);
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/tasks/t90").empty()) << "refused, nothing sent";
    EXPECT_TRUE(tasksListed(archive, "Tarefa"));
    // Two rows are restored one after the other. Each round waits for the row to be gone, first
    // for one button left and then for none, so the next click does not hit a row that is already
    // being restored.
    for (int left = 2; left > 0; --left) {
        ASSERT_TRUE(click(archive, "Restaurar"));
        ASSERT_TRUE(
            waitUntil([&] { return archive->findChildren<AppIconButton*>("taskArchivedPurge").size() == left - 1; }));
    }
    EXPECT_TRUE(waitUntil([&] { return shows(archive, "Nenhuma tarefa arquivada."); }));
    ASSERT_TRUE(waitUntil([this] { return shown("k1").contains("t10") && shown("k1").contains("t90"); }));
}

TEST_F(TasksScreenTest, APipeThatStillHoldsTasksIsOfferedTheArchive)
{
    open();
    choosePipe("tp-compras", "cc1");
    // The yes answers the question about deleting. The service then declines because the pipe
    // still holds a task, and that refusal is turned into the offer to archive.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Excluir pipeline"));
    QDialog* offer = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (offer = visibleDialog<QDialog>({ &window() })) != nullptr && shows(offer, "ainda tem"); }));
    EXPECT_TRUE(shows(offer, "A pipeline ainda tem 1 tarefa."));
    EXPECT_TRUE(shows(offer, "Quer arquivar \"Compras\" em vez de excluir?"));
    ASSERT_TRUE(click(offer, "Arquivar"));
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/tasks/pipes/tp-compras/archive").size() == 1; }));
    ASSERT_TRUE(waitUntil([this] { return m_screen->state().selectedPipeId() == "tp-ana"; }));
    EXPECT_EQ(m_screen->chipRow()->chipOf("tp-compras"), nullptr);
    // tp-reforma was archived from the start and tp-compras joins it. The count comes from the
    // board's data, so the menu's number of archived pipes follows from the same reload.
    EXPECT_EQ(m_screen->state().data()->archivedPipes.size(), 2);
}

TEST_F(TasksScreenTest, TheTeamSummarySortsByOverdueTasks)
{
    open();
    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "tasksTeamSummary"), Qt::LeftButton);
    TeamSummaryBody* body = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (body = findNamed<TeamSummaryBody>(&window(), "teamSummaryBody")) && body->isVisible(); }));
    auto* overdue = body->findChild<SortableHeaderLabel*>("teamSummaryHeader2");
    // The first click sorts by this column and the second turns the order round, so the check for
    // a descending order waits for the first click to take effect. With two overdue tasks the
    // first row is then the member who has most.
    QTest::mouseClick(overdue, Qt::LeftButton);
    overdue = body->findChild<SortableHeaderLabel*>("teamSummaryHeader2");
    ASSERT_TRUE(waitUntil([&] { return body->sortColumn() == 2; }));
    // A re-sorted table may hold a new header label while the old one waits to be deleted. The
    // last one of that name is taken for the one on screen.
    QTest::mouseClick(body->findChildren<SortableHeaderLabel*>("teamSummaryHeader2").last(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !body->sortAscending(); }));
    const JsonList rows = body->shownRows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value(u"name"), "Dr. Bruno Lima");
    EXPECT_EQ(rows.at(0).value(u"overdue_count"), 2);
    EXPECT_EQ(rows.at(1).value(u"name"), "Dra. Ana Souza");
    EXPECT_TRUE(body->findChildren<AppIconButton*>("teamSummaryAttention").size() >= 5)
        << "the owner may call attention";
    ASSERT_TRUE(waitUntil([&] { return tasksListed(body, "Dr. Bruno Lima") || shows(body, "2"); }));
    settleLayouts();
    grabToPng(body->window(), "tasks_team_summary");
    // The megaphones fit beside the names in the dialog's 560 px, with no sideways scroll.
    auto* scroll = qobject_cast<QScrollArea*>(body->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    const AppIconButton* megaphone = body->findChildren<AppIconButton*>("teamSummaryAttention").first();
    // The button's right edge is mapped to the viewport and compared with its width. A scroll
    // range of 0 alone would not show a button that is cut off.
    EXPECT_LE(megaphone->mapTo(scroll->viewport(), QPoint(megaphone->width(), 0)).x(), scroll->viewport()->width());
}

// Narrow windows list each member on two lines, the counts written out, the overdue part in the alert colour.
TEST_F(TasksScreenTest, CompactTeamSummaryRowsWordTheirCounts)
{
    // The second row has no counts and no user id. Missing counts have to read as 0 with the
    // plural words, and a person without an id cannot be called upon.
    const JsonList rows { { { "user_id", 2 }, { "name", "Dr. Bruno Lima" }, { "open_count", 1 }, { "overdue_count", 2 },
                              { "done_count", 1 } },
        { { "name", "Sem conta" } } };
    auto* body = show(new TeamSummaryBody(rows, true, true));
    // The line is put together from several labels so that the overdue part can have a colour of
    // its own. The pieces are therefore checked one by one, with the separators that belong to
    // them.
    const auto texts = [body] {
        QStringList shown;
        for (const QLabel* label : body->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                shown.append(label->text());
        }
        return shown;
    };
    // Singular and plural follow the number: 1 gives "aberta" and "concluída", 0 gives "abertas"
    // and "concluídas".
    EXPECT_TRUE(texts().contains("1 aberta · ")) << texts().join('|').toStdString();
    EXPECT_TRUE(texts().contains(" · 1 concluída"));
    EXPECT_TRUE(texts().contains("0 abertas · "));
    EXPECT_TRUE(texts().contains(" · 0 concluídas"));
    const QList<QLabel*> overdue = body->findChildren<QLabel*>("teamSummary_overdue_count");
    ASSERT_EQ(overdue.size(), 2);
    // The first row has two overdue tasks and is marked by colour and weight; the second has none
    // and keeps the role of a plain caption, so a zero does not raise an alarm.
    EXPECT_EQ(overdue.at(0)->property("textRole").toString(), "danger");
    EXPECT_EQ(overdue.at(0)->font().weight(), QFont::DemiBold);
    EXPECT_EQ(overdue.at(1)->property("textRole").toString(), "caption");
    EXPECT_EQ(body->findChildren<AppIconButton*>("teamSummaryAttention").size(), 1) << "none without a user id";
}

TEST_F(TasksScreenTest, CommentsSendWithCtrlEnterAndAFailedListSaysSo)
{
    TaskEditDialog* dialog = nullptr;
    TaskCommentsSection* comments = openCommentsOfT3(dialog);
    ASSERT_NE(comments, nullptr);
    EXPECT_TRUE(commentReads(comments, "Ela prefere ser chamada à tarde."));
    QTextEdit* composer = comments->composer()->textEdit();
    // The shortcut belongs to the field being typed in, so the composer has the focus before the
    // keys are sent.
    composer->setFocus();
    type(composer, "Liguei, confirmou.");
    QTest::keyClick(composer, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/tasks/t3/comments").size() == 1; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks/t3/comments").back().json().toObject().value(u"body"),
        "Liguei, confirmou.");
    // One comment was there already, so two means that the new one has been added. Its text is
    // waited for separately because the data can be ahead of the tiles.
    ASSERT_TRUE(waitUntil([&] { return comments->comments().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return commentReads(comments, "Liguei, confirmou."); }));
    settleLayouts();
    grabToPng(comments, "tasks_comments");
    // Each comment lies in a box with rounded corners: its corner shows what is behind it, its inside the fill.
    QWidget* tile = comments->findChild<QWidget*>("taskCommentTile");
    ASSERT_TRUE(tile);
    const QImage box = tile->grab().toImage();
    // The second point lies four pixels in at half the height, clear of the rounding and of the
    // text. A square box would give the same colour at both points.
    EXPECT_NE(box.pixelColor(0, 0), box.pixelColor(4, box.height() / 2));
    // "Copiar" reads in the muted colour, as its icon.
    auto* copy = tile->findChild<QPushButton*>("taskCommentCopy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->palette().color(QPalette::ButtonText), appColors().inkMuted);
    // An empty composer sends nothing.
    QTest::keyClick(composer, Qt::Key_Return, Qt::ControlModifier);
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
    // Counted only after the dialog has closed, so a request sent by the empty composer would have
    // had time to arrive. The one POST is the comment sent above.
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks/t3/comments").size(), 1u);

    flag(QStringLiteral("tasks"), QStringLiteral("t1"), QStringLiteral("demo_fail_comments"));
    dialog = openEdit("k1", "t1");
    ASSERT_TRUE(waitUntil([&] { return dialog->comments()->loadFailed(); }));
    EXPECT_TRUE(shows(dialog->comments(), "Não foi possível carregar os comentários."));
    // A list that could not be read must not look like a task without comments, so the sentence
    // for the empty list has to be absent beside the error.
    EXPECT_FALSE(shows(dialog->comments(), "Nenhum comentário ainda."));
}

// "Copiar" copies a comment's words; one holding only a picture, stored as its delta or as HTML, has none to copy.
// A comment without an author or a time reads "Usuário" and shows no time.
TEST_F(TasksScreenTest, ACommentIsCopiedOnlyWhenItHasWords)
{
    const QString picture = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    // A picture in the delta form: an insert that holds an object instead of text, followed by the
    // line break that ends it. Neither piece holds a word to copy.
    const QJsonArray pictureOnly { QJsonObject { { "insert", QJsonObject { { "image", picture } } } },
        QJsonObject { { "insert", "\n" } } };
    // The first comment has words but neither author nor time. The second carries a picture as a
    // delta, with only the placeholder character for an embedded object in its plain body; the
    // third carries one as HTML in the body itself.
    const QJsonArray thread {
        QJsonObject { { "id", "c1" }, { "body", "Retorno na sexta." } },
        QJsonObject {
            { "id", "c2" }, { "user_name", "Ana" }, { "body", QString(QChar(0xFFFC)) }, { "body_delta", pictureOnly } },
        QJsonObject { { "id", "c3" }, { "user_name", "Bia" },
            { "body", QStringLiteral("<p><img src=\"%1\"></p>").arg(picture) } },
    };
    service().replace("GET", "/v1/tasks/t3/comments", FakeAnswer::json(QJsonObject { { "comments", thread } }));
    TaskEditDialog* dialog = nullptr;
    TaskCommentsSection* comments = openCommentsOfT3(dialog);
    ASSERT_NE(comments, nullptr);
    const QList<QWidget*> tiles = comments->findChildren<QWidget*>("taskCommentTile");
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_TRUE(shows(tiles.at(0), "Usuário"));
    EXPECT_EQ(tiles.at(0)->findChild<QLabel*>("taskCommentTime"), nullptr);

    // A known text is put on the clipboard first, so the test can tell "left alone" from
    // "emptied".
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    // A notice can appear on the dialog or on the main window, and the same sentence comes twice
    // in this test. Both places are counted, and each case waits for the count to rise.
    const auto told = [this, dialog](const char* text) {
        const QString notice = QString::fromUtf8(text);
        return noticesOn(*dialog).count(notice) + notices().count(notice);
    };
    // The two pictures come before the comment with words. In that order the clipboard must still
    // read "antes" after each of them; the last case then replaces it.
    const QList<std::tuple<int, const char*, const char*>> cases { { 1, "Este comentário não tem texto.", "antes" },
        { 2, "Este comentário não tem texto.", "antes" }, { 0, "Comentário copiado.", "Retorno na sexta." } };
    for (const auto& [tile, notice, clipboard] : cases) {
        SCOPED_TRACE(tile);
        const qsizetype before = told(notice);
        auto* copy = tiles.at(tile)->findChild<QPushButton*>("taskCommentCopy");
        ASSERT_TRUE(copy);
        copy->click();
        EXPECT_TRUE(waitUntil([&] { return told(notice) > before; }));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(clipboard));
    }
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
}

// A comment sent while the thread is still being read stays listed when the list, read before it, arrives.
TEST_F(TasksScreenTest, ACommentSentWhileTheThreadLoadsStaysListed)
{
    const QJsonObject earlier { { "id", "c-old" }, { "user_name", "Dra. Ana Souza" },
        { "body", "Ela prefere ser chamada à tarde." } };
    // The delayed answer holds only the old comment, as a list read before the new one was stored
    // would. Taken as it is, it would push the new comment off the screen.
    service().replace("GET", "/v1/tasks/t3/comments",
        FakeAnswer::json(QJsonObject { { "comments", QJsonArray { earlier } } }).after(3000ms));
    open();
    TaskEditDialog* dialog = openEdit("k1", "t3");
    ASSERT_NE(dialog, nullptr);
    TaskCommentsSection* comments = dialog->comments();
    // The case is worth testing only while the list is still on its way, so the test stops here if
    // the answer came sooner.
    ASSERT_TRUE(comments->isLoading());
    QTextEdit* composer = comments->composer()->textEdit();
    composer->setFocus();
    type(composer, "Liguei, confirmou.");
    QTest::keyClick(composer, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/tasks/t3/comments").size() == 1; }));
    // Both have to be over, the sending and the loading, before the list is judged: the loss would
    // happen in whichever ends last.
    ASSERT_TRUE(waitUntil([&] { return !comments->isSending() && !comments->isLoading(); }));
    ASSERT_EQ(comments->comments().size(), 2);
    // The older comment stands first although it arrived second, so the late list was merged ahead
    // of the new comment and not appended after it.
    EXPECT_EQ(comments->comments().at(0).value(u"id"), "c-old");
    EXPECT_TRUE(commentReads(comments, "Liguei, confirmou."));
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
}

// A comment the service stored whose answer was lost stays in the composer with the unconfirmed notice; sent
// again, it goes under its first key and the task holds it once.
TEST_F(TasksScreenTest, ACommentSentAgainAfterALostAnswerIsStoredOnce)
{
    TaskEditDialog* dialog = nullptr;
    TaskCommentsSection* comments = openCommentsOfT3(dialog);
    ASSERT_NE(comments, nullptr);
    // The address is given as a pattern, while the requests are read back further down under the
    // real id t3.
    service().injectFault("POST", "/v1/tasks/{id}/comments", { FakeFault::Kind::dropAfterWork });
    QTextEdit* composer = comments->composer()->textEdit();
    composer->setFocus();
    type(composer, "Liguei, confirmou.");
    QTest::keyClick(composer, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave)
            || notices().contains(ErrorTexts::unconfirmedSave);
    }));
    // Sending has to be over before the shortcut is used again, since the composer sends nothing
    // while a comment is on its way. The text is still in it, so the retry needs no typing.
    ASSERT_TRUE(waitUntil([&] { return !comments->isSending(); }));
    EXPECT_EQ(composer->toPlainText(), "Liguei, confirmou.");

    QTest::keyClick(composer, Qt::Key_Return, Qt::ControlModifier);
    // The retry succeeds and the list shows one new comment beside the old one, not two. Both
    // requests carry the same key, by which the service knows the second as a repeat.
    ASSERT_TRUE(waitUntil([&] { return comments->comments().size() == 2; }));
    const auto posts = service().requestsTo("POST", "/v1/tasks/t3/comments");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
    // The form is opened anew so that the count comes from the service and not from what the first
    // dialog had put together on its own.
    dialog = openEdit("k1", "t3");
    ASSERT_TRUE(waitUntil([&] { return dialog && !dialog->comments()->isLoading(); }));
    EXPECT_EQ(dialog->comments()->comments().size(), 2) << "the task holds the comment once";
}

// A file tile's name breaks between words, never inside one that fits, and its second line ends in "…" when the
// name goes on.
TEST(TaskAttachmentNames, BreakBetweenWordsOverTwoLines)
{
    QFont small;
    // A size in pixels does not depend on the screen's resolution. The same font is used for the
    // measurement and for the function, so both judge the width of 84 alike.
    small.setPixelSize(11);
    const QFontMetrics metrics(small);
    const int width = 84;
    struct Case
    {
        const char* name;
        int lines;
        bool cut;
    };
    // The names cover one line, a break between words, a cut after the second line, and a long
    // name without spaces. The last has no place to break between words, so only its line count,
    // its widths and its ending are checked.
    const Case cases[] = {
        { "laudo.pdf", 1, false },
        { "Exame de sangue.pdf", 2, false },
        { "Raio X panorâmico da arcada superior completa.pdf", 2, true },
        { "relatorio_financeiro_dezembro_2026_final.pdf", 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const QStringList lines = taskAttachmentNameLines(name, small, width);
        ASSERT_EQ(lines.size(), c.lines);
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width);
        EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.cut);
        if (name.contains(u' ') && lines.size() > 1) {
            // The first line's length is also the index of the character that follows it in the
            // name. If the first line were "Exame de", that would be index 8, a space; a break
            // inside a word would find a letter there.
            EXPECT_EQ(name.at(lines.first().size()), u' ') << "broken after a whole word";
        }
    }
}

TEST_F(TasksScreenTest, AnAttachmentTheSystemCouldNotOpenIsTold)
{
    service().replace("GET", "/v1/files/{id}/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://files.oravela.dev/pedido.pdf" } }));
    // The system is made to decline, but the address is still recorded. So the test can tell a
    // file that was never tried from one that could not be opened.
    m_desktop.opens = false;
    open();
    TaskEditDialog* dialog = openEdit("k1", "t1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return dialog->attachments()->attachments().size() == 2 && !dialog->attachments()->isLoading(); }));
    // Pictures and other files share one object name for their tiles. The picture tile is a
    // RemoteImageThumbnail, so leaving that type out finds the document among the two attachments.
    QAbstractButton* file = nullptr;
    for (QAbstractButton* tile : dialog->attachments()->findChildren<QAbstractButton*>("taskAttachmentTile"))
        if (!qobject_cast<RemoteImageThumbnail*>(tile) && tile->isVisible())
            file = tile;
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(file, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QString::fromUtf8("Não foi possível abrir o anexo.")); }));
    EXPECT_EQ(m_desktop.opened, QList<QUrl> { QUrl("https://files.oravela.dev/pedido.pdf") });
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
}

// A file's tile and its close mark are Tab stops that show a ring while they hold the focus; Space opens the file,
// and on the mark deletes it.
TEST_F(TasksScreenTest, AnAttachmentIsReachedAndActedOnByKeyboard)
{
    service().replace("GET", "/v1/files/{id}/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://files.oravela.dev/pedido.pdf" } }));
    open();
    TaskEditDialog* dialog = openEdit("k1", "t1");
    ASSERT_NE(dialog, nullptr);
    TaskAttachmentsSection* attachments = dialog->attachments();
    ASSERT_TRUE(waitUntil([&] { return attachments->attachments().size() == 2 && !attachments->isLoading(); }));
    QAbstractButton* file = nullptr;
    for (QAbstractButton* tile : attachments->findChildren<QAbstractButton*>("taskAttachmentTile"))
        if (!qobject_cast<RemoteImageThumbnail*>(tile) && tile->isVisible())
            file = tile;
    ASSERT_NE(file, nullptr);
    auto* mark = file->findChild<QAbstractButton*>("taskAttachmentRemove");
    ASSERT_NE(mark, nullptr);
    dialog->activateWindow();
    // Qt sets this mark on a window when the focus is moved by a key. setFocus presses none, so it
    // is set by hand for anything that draws its ring only for keyboard users.
    dialog->setAttribute(Qt::WA_KeyboardFocusChange);
    const QColor ring = currentAccent().focus;
    for (QAbstractButton* stop : { static_cast<QAbstractButton*>(file), mark }) {
        SCOPED_TRACE(stop->objectName().toStdString());
        EXPECT_NE(stop->focusPolicy() & Qt::TabFocus, 0);
        // A point on the left edge at half the height, away from the corners, where the ring runs.
        // It is read before and after the focus, so a border that always had this colour would not
        // pass.
        const QPoint edge(1, stop->height() / 2);
        EXPECT_NE(stop->grab().toImage().pixelColor(edge), ring);
        stop->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([stop] { return stop->hasFocus(); }));
        EXPECT_EQ(stop->grab().toImage().pixelColor(edge), ring) << "a ring while it holds the focus";
    }
    // The loop ended with the focus on the close mark, so the tile is focused again. Space on the
    // mark would delete the file instead of opening it.
    file->setFocus(Qt::TabFocusReason);
    QTest::keyClick(file, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([this] { return !m_desktop.opened.isEmpty(); }));
    mark->setFocus(Qt::TabFocusReason);
    QTest::keyClick(mark, Qt::Key_Space);
    // Two attachments become one, so the key reached the mark and was not passed on to the tile it
    // lies in.
    EXPECT_TRUE(waitUntil([&] { return attachments->attachments().size() == 1; }));
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
}

// The close mark takes one click until its deletion is answered: a second DELETE would be refused and told.
TEST_F(TasksScreenTest, AnAttachmentsCloseMarkDeletesItOnce)
{
    // The slow answer keeps the first deletion open long enough for two more attempts.
    service().replace("DELETE", "/v1/tasks/t1/attachments/{attachment}", FakeAnswer::empty().after(1500ms));
    open();
    TaskEditDialog* dialog = openEdit("k1", "t1");
    ASSERT_NE(dialog, nullptr);
    TaskAttachmentsSection* attachments = dialog->attachments();
    ASSERT_TRUE(waitUntil([&] { return attachments->attachments().size() == 2 && !attachments->isLoading(); }));
    const QString id = attachments->attachments().first().value(u"id").toVariant().toString();
    // Finds the first close mark on screen at the moment of the call. While both tiles are there,
    // that is the first attachment's; after the deletion it is the one that remains.
    const auto mark = [attachments] {
        for (QAbstractButton* shown : attachments->findChildren<QAbstractButton*>("taskAttachmentRemove")) {
            if (shown->isVisible())
                return shown;
        }
        return static_cast<QAbstractButton*>(nullptr);
    };
    const int before = newestNotice();
    QTest::mouseClick(mark(), Qt::LeftButton);
    const QString path = QStringLiteral("/v1/tasks/t1/attachments/") + id;
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("DELETE", path).size() == 1; }));
    ASSERT_NE(mark(), nullptr);
    EXPECT_FALSE(mark()->isEnabled());
    QTest::mouseClick(mark(), Qt::LeftButton);
    // A click on a disabled button does nothing, so the section is also asked directly. The single
    // request in the end shows that remove() itself holds back, and not only the button.
    attachments->remove(attachments->attachments().first());
    ASSERT_TRUE(waitUntil([&] { return attachments->attachments().size() == 1; }));
    EXPECT_EQ(service().requestsTo("DELETE", path).size(), 1u);
    EXPECT_TRUE(mark()->isEnabled()) << "the other attachment's mark stays usable";
    // A second request, refused by the service, would have shown itself as a notice, so silence
    // since the first click is part of the result.
    EXPECT_TRUE(noticesSince(before).isEmpty()) << noticesSince(before).join('|').toStdString();
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
}

// A deletion whose answer was lost may have been made: the tiles are read again rather than kept as they were.
TEST_F(TasksScreenTest, AnAttachmentDeletionWhoseAnswerWasLostReadsTheTilesAgain)
{
    open();
    TaskEditDialog* dialog = openEdit("k1", "t1");
    ASSERT_NE(dialog, nullptr);
    TaskAttachmentsSection* attachments = dialog->attachments();
    ASSERT_TRUE(waitUntil([&] { return attachments->attachments().size() == 2 && !attachments->isLoading(); }));
    const QJsonObject first = attachments->attachments().first();
    // Opening the form has read the list already. The count is kept so that only a further read
    // satisfies the wait below.
    const size_t reads = service().requestsTo("GET", "/v1/tasks/t1/attachments").size();
    service().injectFault("DELETE", "/v1/tasks/t1/attachments/{attachment}", { FakeFault::Kind::dropAfterWork });
    attachments->remove(first);
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    // Three things have to come together: a new read, its end, and one attachment left. One left
    // without a new read would mean that the section had only guessed that the deletion worked.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/tasks/t1/attachments").size() > reads && !attachments->isLoading()
            && attachments->attachments().size() == 1;
    })) << "the attachment the service deleted is no longer shown";
    EXPECT_NE(attachments->attachments().first().value(u"id"), first.value(u"id"));
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
}

// An attachment deleted while the list is read again stays gone when the list, read before, arrives.
TEST_F(TasksScreenTest, AnAttachmentDeletedWhileTheListReloadsStaysGone)
{
    open();
    TaskEditDialog* dialog = openEdit("k1", "t1");
    ASSERT_NE(dialog, nullptr);
    TaskAttachmentsSection* attachments = dialog->attachments();
    ASSERT_TRUE(waitUntil([&] { return attachments->attachments().size() == 2 && !attachments->isLoading(); }));
    // The list as it was with both attachments is turned into the answer of the coming reload, and
    // it also says which one has to remain.
    const JsonList before = attachments->attachments();
    QJsonArray listed;
    for (const QJsonObject& attachment : before)
        listed.append(attachment);
    service().replace(
        "GET", "/v1/tasks/t1/attachments", FakeAnswer::json(QJsonObject { { "attachments", listed } }).after(3000ms));
    // The reload starts first and the deletion second, and the deletion is answered first. The
    // stale list therefore arrives last, when it could bring the deleted attachment back.
    attachments->load();
    attachments->remove(before.first());
    ASSERT_TRUE(waitUntil([&] { return attachments->attachments().size() == 1; }));
    // Makes sure that the reload is still open at this point. Had it ended, the check after it
    // would no longer be about a late list.
    ASSERT_TRUE(attachments->isLoading());
    ASSERT_TRUE(waitUntil([&] { return !attachments->isLoading(); }));
    ASSERT_EQ(attachments->attachments().size(), 1);
    EXPECT_EQ(attachments->attachments().first().value(u"id"), before.at(1).value(u"id"));
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
}

// A card clicked again while its form's lists still load opens one form, not two on the same task; once
// it is closed, the card opens it again.
TEST_F(TasksScreenTest, ACardClickedTwiceWhileItsFormLoadsOpensOneForm)
{
    open();
    // Replaced only after the board is open. The board's own load reads the members too, and would
    // otherwise be slowed as well.
    service().replace(
        "GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }).after(1500ms));
    // visibleDialog gives one dialog, which would hide a second one. All forms under the window
    // are counted, and only the visible ones, as a closed form may not be deleted yet.
    const auto shownForms = [this] {
        int shown = 0;
        for (const TaskEditDialog* form : window().findChildren<TaskEditDialog*>())
            shown += form->isVisible() ? 1 : 0;
        return shown;
    };
    const auto memberReads = [this] { return service().requestsTo("GET", "/v1/access/members").size(); };
    // The reads so far belong to the board. Each form reads the members once for itself, so the
    // difference is the number of forms that were started, including one not visible yet.
    const size_t before = memberReads();
    clickCard("k1", "t3");
    clickCard("k1", "t3");
    ASSERT_TRUE(waitUntil([&] { return shownForms() == 1; }));
    settleLayouts();
    EXPECT_EQ(memberReads(), before + 1) << "one form's members";
    EXPECT_EQ(shownForms(), 1);
    visibleDialog<TaskEditDialog>()->reject();
    ASSERT_TRUE(waitUntil([&] { return shownForms() == 0; }));
    // The guard against a second form must end with the first one, or the card would stay dead
    // after one use.
    clickCard("k1", "t3");
    EXPECT_TRUE(waitUntil([&] { return memberReads() == before + 2; })) << "closed, the card opens its form again";
    EXPECT_TRUE(waitUntil([&] { return shownForms() == 1; })) << shownForms();
    visibleDialog<TaskEditDialog>()->reject();
    ASSERT_TRUE(waitUntil([&] { return shownForms() == 0; }));
}

TEST_F(TasksScreenTest, AttachingRefusesFilesOverTenMegabytesAndSendsThePicture)
{
    const QString big = m_folder.filePath("grande.bin");
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Eleven mebibytes, clearly above the limit of ten, so the test does not hang on whether a
    // megabyte is counted as 1000 or 1024 kilobytes.
    file.write(QByteArray(11 * 1024 * 1024, 'x'));
    file.close();
    const QString png = m_folder.filePath("foto.png");
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png));
    // Both files are chosen in one go, the refused one first. The picture still has to be sent, so
    // one file over the limit does not stop those after it.
    m_paths = { big, png };
    open();
    TaskEditDialog* dialog = openEdit("k1", "t3");
    ASSERT_NE(dialog, nullptr);
    TaskAttachmentsSection* attachments = dialog->attachments();
    ASSERT_TRUE(waitUntil([&] { return !attachments->isLoading(); }));
    EXPECT_TRUE(shows(attachments, "Nenhum anexo."));
    QTest::mouseClick(findNamed<QAbstractButton>(attachments, "task-attach-file"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Arquivo acima de 10 MB não entra: grande.bin"); }));
    ASSERT_TRUE(waitUntil([&] { return attachments->attachments().size() == 1 && !attachments->isLoading(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks/t3/attachments").back().json().toObject().value(u"file_name"),
        "foto.png");
    EXPECT_EQ(attachments->attachments().first().value(u"file_type"), "image/png");
    // An attachment just added needs an address of its own, from which its picture can be fetched
    // and shown.
    EXPECT_FALSE(
        attachments->addressOf(attachments->attachments().first().value(u"id").toVariant().toString()).isEmpty());
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));

    // A PDF opens outside only from an address fit for the browser; a failed list says so with a retry.
    service().replace("GET", "/v1/files/{id}/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://files.oravela.dev/pedido.pdf" } }));
    dialog = openEdit("k1", "t1");
    ASSERT_TRUE(waitUntil(
        [&] { return dialog->attachments()->attachments().size() == 2 && !dialog->attachments()->isLoading(); }));
    // The second attachment of t1 is the document. The recorded address is read without a wait, so
    // it was already at hand when open() was called.
    dialog->attachments()->open(dialog->attachments()->attachments().at(1));
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(m_desktop.opened.first().toString(), "https://files.oravela.dev/pedido.pdf");
    service().replace("GET", "/v1/files/{id}/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "file:///etc/passwd" } }));
    // The addresses come with the list, so the changed answer has an effect only after the section
    // has loaded again.
    dialog->attachments()->load();
    ASSERT_TRUE(waitUntil([&] { return !dialog->attachments()->isLoading(); }));
    dialog->attachments()->open(dialog->attachments()->attachments().at(1));
    // The count stays at the one from before: an address that points to a file on the machine goes
    // no further, although the service supplied it.
    EXPECT_EQ(m_desktop.opened.size(), 1) << "a local file is never handed to the system";
    // The picture that cannot be had shows a broken picture in its tile.
    QList<RemoteImageThumbnail*> pictures = dialog->attachments()->findChildren<RemoteImageThumbnail*>();
    // Tiles from before the reload may still exist, hidden, until they are deleted. Without this
    // step the count could include them.
    pictures.removeIf([](const RemoteImageThumbnail* picture) { return picture->isHidden(); });
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures.first()->loadFailed());
    grabToPng(dialog->attachments(), "tasks_attachments");
    grabToPng(dialog, "tasks_edit_dialog_attachments");
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
    flag(QStringLiteral("tasks"), QStringLiteral("t2"), QStringLiteral("demo_fail_attachments"));
    dialog = openEdit("k1", "t2");
    ASSERT_TRUE(waitUntil([&] { return dialog->attachments()->loadFailed(); }));
    EXPECT_TRUE(shows(dialog->attachments(), "Não foi possível carregar os anexos."));
}

TEST_F(TasksScreenTest, TheTaskNamedInTheAddressOpensOnce)
{
    // The task is passed in the way an address would name it, and its form opens on its own once
    // the board is there.
    open(QStringLiteral("t1"));
    TaskEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskEditDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->titleField()->text(), "Repor luvas nitrílicas");
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
    const qsizetype loads = boardLoads();
    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "tasksRefresh"), Qt::LeftButton);
    // A refresh delivers the board a second time, and the form must not open again. The members
    // show it: each board load reads them once and the form once more, so two loads make three
    // reads, where a second form would make four.
    ASSERT_TRUE(waitUntil(
        [&] { return boardLoads() == loads + 1 && m_screen->state().board().status() == LoadStatus::ready; }));
    // The dialog loads the members for itself: once, for the first board only.
    EXPECT_EQ(service().requestsTo("GET", "/v1/access/members").size(), size_t(boardLoads() + 1));
}

TEST_F(TasksScreenTest, ATaskOnAnotherPipeOpensNothing)
{
    // tk1 lies on another pipe than the one shown. The ready status is waited for because only
    // then has the screen looked for the task; a form would have read the members once more than
    // the board did.
    open(QStringLiteral("tk1"));
    ASSERT_TRUE(waitUntil([this] { return m_screen->state().board().status() == LoadStatus::ready; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/access/members").size(), size_t(boardLoads()))
        << "no dialog asked for them";
}

TEST_F(TasksScreenTest, AnArchivedRowAnswersOneClickAtATime)
{
    open();
    ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Tarefas arquivadas"));
    QDialog* archive = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (archive = findNamed<QDialog>(&window(), "taskArchivedDialog")) && archive->isVisible(); }));
    ASSERT_TRUE(tasksListed(archive, "Renovar alvará"));
    // Replaced after the list is open, with an answer that is both slow and a refusal. The
    // slowness leaves room for the second click, and the refusal keeps the row so that its buttons
    // can be checked again.
    service().replace("POST", "/v1/tasks/{id}/unarchive",
        FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 422).after(3000ms));
    // One pointer serves both clicks and the last check, so it is the same button that waits and
    // is enabled again, not a new one in a rebuilt row.
    QAbstractButton* restore = button(archive, "Restaurar");
    ASSERT_TRUE(restore);
    QTest::mouseClick(restore, Qt::LeftButton);
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_FALSE(archive->findChild<AppIconButton*>("taskArchivedPurge")->isEnabled()) << "the whole row waits";
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Erro ao restaurar tarefa: Falhou"); }));
    // Counted over all recorded requests by the end of the address, so the count does not depend
    // on the id of the row.
    const auto restores = std::count_if(service().requests().begin(), service().requests().end(),
        [](const RecordedRequest& request) { return request.path.endsWith(u"/unarchive"); });
    EXPECT_EQ(restores, 1) << "the second click sent nothing";
    EXPECT_TRUE(tasksListed(archive, "Renovar alvará"));
    EXPECT_TRUE(restore->isEnabled()) << "a failed restore can be tried again";
}

// A restore or purge whose answer was lost may have been done: the archived list is read again and shows
// where each task stands, rather than offering again a row that may be gone.
TEST_F(TasksScreenTest, AnArchivedRowWhoseAnswerWasLostIsReadAgain)
{
    struct Case
    {
        const char* name;
        QByteArray method;
        QString path;
        bool purge;
    };
    const Case cases[] = {
        { "restore", "POST", QStringLiteral("/v1/tasks/t90/unarchive"), false },
        { "purge", "DELETE", QStringLiteral("/v1/tasks/t90"), true },
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The restore of the case before brought the task back: it goes to the archive again.
        devService().store().update(
            QStringLiteral("tasks"), QStringLiteral("t90"), QJsonObject { { "archived_at", "2027-01-01T12:00:00Z" } });
        ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(m_screen, "tasksPipeMenu"), "Tarefas arquivadas"));
        QDialog* archive = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] { return (archive = findNamed<QDialog>(&window(), "taskArchivedDialog")) && archive->isVisible(); }));
        ASSERT_TRUE(tasksListed(archive, "Renovar alvará"));
        // Reads and notices are counted for each case, since the second one runs in the same
        // window and would otherwise be satisfied by what the first left behind.
        const size_t reads = service().requestsTo("GET", "/v1/tasks/archived").size();
        const qsizetype unknown = notices().filter(ErrorTexts::unconfirmedSave).size();
        service().injectFault(c.method, c.path, { FakeFault::Kind::dropAfterWork });
        if (c.purge) {
            answers().answerNext(confirmDialogKey, true);
            QTest::mouseClick(archive->findChild<AppIconButton*>("taskArchivedPurge"), Qt::LeftButton);
        } else {
            ASSERT_TRUE(click(archive, "Restaurar"));
        }
        ASSERT_TRUE(waitUntil([&] { return notices().filter(ErrorTexts::unconfirmedSave).size() > unknown; }))
            << notices().join(" | ").toStdString();
        // The row's absence is accepted only after a further read of the archive, so that it comes
        // from the service and not from a row taken away on suspicion.
        ASSERT_TRUE(waitUntil([&] {
            return service().requestsTo("GET", "/v1/tasks/archived").size() > reads
                && !tasksListed(archive, "Renovar alvará");
        })) << "the list read again no longer holds the task";
        archive->reject();
        // The next case looks for a dialog of the same name. It is opened only after this one is
        // gone from the window, or the old list would be found.
        ASSERT_TRUE(waitUntil([&] { return !findNamed<QDialog>(&window(), "taskArchivedDialog"); }));
    }
}

TEST_F(TasksScreenTest, TheEditFormTakesNoTypingWhileItsSaveIsOnItsWay)
{
    open();
    TaskEditDialog* dialog = openEdit("k1", "t4");
    ASSERT_NE(dialog, nullptr);
    // The answer returns the task as it was sent, which keeps the save a success, and takes three
    // seconds, which keeps the form waiting while the test types.
    service().replace("PUT", "/v1/tasks/t4", [](const RecordedRequest& request) {
        return FakeAnswer::json(QJsonObject { { "task", request.json().toObject() } }).after(3000ms);
    });
    RichTextEdit* description = findNamed<RichTextEditor>(dialog, "taskDescription")->textEdit();
    const QString before = description->toPlainText();
    ASSERT_TRUE(click(dialog, "Salvar"));
    auto* save = findNamed<QPushButton>(dialog, "taskEditSave");
    EXPECT_EQ(save->text(), "Salvando…");
    EXPECT_FALSE(save->isEnabled());
    description->setFocus();
    // The keys are really sent to the field and the text stays the same. Checking a read-only flag
    // would say less, since it is the result that protects the user.
    type(description, " Mais texto");
    EXPECT_EQ(description->toPlainText(), before) << "what is typed now would go with the dialog";
    EXPECT_FALSE(dialog->checklist()->isEnabled());
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/tasks/t4").size(), 1u);
}

// The composer is emptied once its comment is stored, so it takes nothing typed until the answer; a refused
// comment stays in it for another try.
TEST_F(TasksScreenTest, ACommentOnItsWayTakesNoTypingIntoTheComposer)
{
    TaskEditDialog* dialog = nullptr;
    TaskCommentsSection* comments = openCommentsOfT3(dialog);
    ASSERT_NE(comments, nullptr);
    QTextEdit* composer = comments->composer()->textEdit();
    // Used for a comment that is stored and for one that is refused, as the composer has to behave
    // alike until the answer is known. The test's variables are taken by reference, and the lambda
    // does not outlive it.
    const auto sendAndTypeMore = [&](const QString& comment) {
        composer->setFocus();
        type(composer, comment);
        QTest::keyClick(composer, Qt::Key_Return, Qt::ControlModifier);
        // True right after the key press, without a wait, so there is no moment in which a second
        // press could send the comment twice.
        ASSERT_TRUE(comments->isSending());
        // "Comentar" keeps its label; a spinner takes the send icon's place.
        auto* send = comments->findChild<QPushButton*>(QStringLiteral("taskCommentSend"));
        ASSERT_TRUE(send);
        EXPECT_EQ(send->text(), u"Comentar");
        EXPECT_FALSE(send->isEnabled());
        auto* spinner = send->findChild<BusySpinner*>();
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(spinner->isVisible());
        const QImage shownIcon = send->icon().pixmap(send->iconSize()).toImage();
        // An icon of nothing but zero bytes is fully transparent. It keeps the icon's room, so the
        // label does not move, while only the spinner is seen there.
        EXPECT_TRUE(std::all_of(shownIcon.constBits(), shownIcon.constBits() + shownIcon.sizeInBytes(), [](uchar byte) {
            return byte == 0;
        })) << "no send icon under the spinner";
        type(composer, " E pediu retorno.");
        EXPECT_EQ(composer->toPlainText().trimmed().toStdString(), comment.toStdString());
        // The composer refuses typing but keeps the focus. Had it been disabled, the focus would
        // have gone elsewhere and the user would have to click back into it.
        EXPECT_TRUE(composer->hasFocus());
    };

    service().injectFault("POST", "/v1/tasks/t3/comments", { FakeFault::Kind::late, 3000ms });
    sendAndTypeMore("Liguei, confirmou.");
    // Only after the comment has been stored may the composer be emptied. Then it takes typing
    // again, and the send button has its icon back.
    ASSERT_TRUE(waitUntil([&] { return comments->comments().size() == 2 && !comments->isSending(); }));
    EXPECT_TRUE(composer->toPlainText().trimmed().isEmpty());
    EXPECT_FALSE(composer->isReadOnly());
    EXPECT_FALSE(comments->findChild<QPushButton*>(QStringLiteral("taskCommentSend"))->icon().isNull());

    service().replace("POST", "/v1/tasks/{id}/comments",
        FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500).after(3000ms));
    sendAndTypeMore("Mandei o endereço.");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Não foi possível enviar o comentário."); }));
    // This comment was not stored, so its text is the only copy and has to stay. The thread keeps
    // its two comments.
    EXPECT_EQ(composer->toPlainText().trimmed().toStdString(), "Mandei o endereço.");
    EXPECT_FALSE(composer->isReadOnly());
    EXPECT_EQ(comments->comments().size(), 2);
}

// Closing the dialog would abort a comment on its way, so the dialog waits for its answer; and a comment
// sent while the task saves would be cut off by the dialog closing, so none goes then.
TEST_F(TasksScreenTest, TheEditDialogWaitsForACommentOnItsWay)
{
    TaskEditDialog* dialog = nullptr;
    TaskCommentsSection* comments = openCommentsOfT3(dialog);
    ASSERT_NE(comments, nullptr);
    QTextEdit* composer = comments->composer()->textEdit();
    service().injectFault("POST", "/v1/tasks/t3/comments", { FakeFault::Kind::late, 3000ms });
    composer->setFocus();
    type(composer, "Liguei, confirmou.");
    QTest::keyClick(composer, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(comments->isSending());
    // All three buttons that would close the dialog are checked, as each of them would cut the
    // comment off.
    for (const QString& leave : { QStringLiteral("Salvar"), QStringLiteral("Cancelar"), QStringLiteral("Encaminhar") })
        EXPECT_FALSE(button(dialog, leave)->isEnabled()) << leave.toStdString();
    // Esc takes its own way out, past the buttons, so it is tried apart from them.
    QTest::keyClick(composer, Qt::Key_Escape);
    ASSERT_EQ(visibleDialog<TaskEditDialog>(), dialog) << "the comment would be lost";
    ASSERT_TRUE(waitUntil([&] { return comments->comments().size() == 2 && !comments->isSending(); }));
    EXPECT_TRUE(button(dialog, "Salvar")->isEnabled());

    // The reverse case: the save is slow, and now the comments have to wait. The dialog closes
    // when the save is answered, and a comment started in between would go down with it.
    service().replace("PUT", "/v1/tasks/t3", [](const RecordedRequest& request) {
        return FakeAnswer::json(QJsonObject { { "task", request.json().toObject() } }).after(3000ms);
    });
    ASSERT_TRUE(click(dialog, "Salvar"));
    EXPECT_FALSE(comments->isEnabled()) << "a comment sent now would be cut off";
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TaskEditDialog>() == nullptr; }));
    // Just the comment from the first half was sent; nothing more went out while the task was
    // being saved.
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks/t3/comments").size(), 1u);
}
