// The evolution sheet of a demo patient as a professional uses it: the simple and advanced loads, archiving
// a note out of the table, a row's action closing the sheet, and a CSV export whose formula cell is
// neutralised.

#include "core/diagnostics/error_message.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/expandable_text_cell_delegate.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/navigation/segmented_track.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/clinical_notes/widgets/evolution_sheet_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

const QString sheetPath = QStringLiteral("/v1/patients/1/medical-records-sheet");

// Stands in for the system's file opener: it starts no program, keeps each URL it is given and
// reports success, so a test can read the exported file afterwards.
class SheetOpener : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// Shared ground for the sheet tests. It supplies a temporary downloads folder, a recording opener
// and a host widget for the dialogs.
class EvolutionSheetDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // Both overrides are registered before a test opens a dialog, so an export writes to the
        // temporary folder and hands its file to the recording opener.
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        session();
        host = show(new QWidget);
    }

    // Opens the sheet for patient 1 and returns once its first load has ended, so callers can read
    // rows at once. A test that needs a second opening deletes the first dialog itself.
    EvolutionSheetDialog* open()
    {
        auto* dialog = new EvolutionSheetDialog(host, QStringLiteral("1"));
        dialog->show();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(waitUntil([dialog] { return !dialog->isLoading(); }));
        return dialog;
    }

    // Gives one entry per shown row, duplicates included. It reads shownRows, so rows hidden by a
    // search are not counted.
    QStringList kinds(const EvolutionSheetDialog* dialog) const
    {
        QStringList found;
        for (const QJsonObject& row : dialog->shownRows())
            found.append(row.value("kind").toString());
        return found;
    }

    // The folder must stay declared before downloads: members are initialised in declaration
    // order, and downloads takes its path from the folder. The directory is removed again when the
    // fixture ends.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    SheetOpener opener;
    QWidget* host = nullptr;
};

} // namespace

TEST_F(EvolutionSheetDialogTest, SimpleModeAsksForNotesOnlyAndAdvancedForTheChosenSources)
{
    EvolutionSheetDialog* dialog = open();
    auto sent = service().requestsTo("GET", sheetPath);
    // The size is asserted first because front() on an empty list would be undefined.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_TRUE(sent.front().queryValues("sources[]").isEmpty());
    EXPECT_FALSE(sent.front().query.hasQueryItem("include_archived"));
    EXPECT_FALSE(dialog->shownRows().isEmpty());
    EXPECT_FALSE(kinds(dialog).contains("pagamento"));

    EXPECT_TRUE(shows(dialog, "O QUE MOSTRAR"));
    ASSERT_TRUE(click(dialog->findChild<QWidget*>("sheetMode"), "Avançado"));
    // Both conditions are needed. The second request may already be recorded while its answer is
    // still on the way, and the rows would then still be those of the simple mode.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", sheetPath).size() == 2 && !dialog->isLoading(); }));
    EXPECT_EQ(service().requestsTo("GET", sheetPath).back().queryValues("sources[]").size(), 8);
    ASSERT_TRUE(waitUntil([&] { return kinds(dialog).contains("pagamento"); }));
    // The cast gives null if the button is missing or of another type, hence the assertion before
    // isSelected is called.
    const auto* advanced = qobject_cast<SegmentButton*>(button(dialog->findChild<QWidget*>("sheetMode"), "Avançado"));
    ASSERT_NE(advanced, nullptr);
    EXPECT_TRUE(advanced->isSelected());
    // The highlight slides to the chosen mode before the picture.
    const auto* mode = dialog->findChild<AppSegmentedBar*>("sheetMode");
    EXPECT_GT(mode->highlightRect().center().x(), advanced->x());
    const auto* slide = mode->findChild<SegmentedTrack*>()->findChild<QVariantAnimation*>();
    // A missing animation counts as finished. Waiting for the stop keeps the picture from catching
    // the highlight halfway.
    ASSERT_TRUE(waitUntil([slide] { return !slide || slide->state() == QAbstractAnimation::Stopped; }));
    grabToPng(dialog, QStringLiteral("evolution_sheet_1366"));
    resizeWindow(1024, 700);
    // The first dialog goes before the second opens, so the new one takes its size from the 1024
    // by 700 window and only one sheet exists at a time.
    delete dialog;
    dialog = open();
    grabToPng(dialog, QStringLiteral("evolution_sheet_1024"));
    EXPECT_LE(dialog->width(), 1024);
    EXPECT_LE(dialog->height(), 700);
}

// The content gets the most room and two lines, the category carries its marks under it, a row's files
// show as their dots (each a preview) and the buttons stand under their own title.
TEST_F(EvolutionSheetDialogTest, TheTableGivesTheContentRoomAndShowsMarksAndFileDots)
{
    EvolutionSheetDialog* dialog = open();
    // Section widths and cell widgets are read below, so pending layout work has to be done first.
    settleLayouts();
    auto* table = dialog->findChild<DataTable*>("sheetTable");
    ASSERT_NE(table, nullptr);
    // The checks go through the proxy, the model the view shows, so its row numbers fit
    // indexWidget. The last two columns are counted from the end.
    const QAbstractItemModel* model = table->proxy();
    const int columns = model->columnCount();
    EXPECT_EQ(model->headerData(columns - 1, Qt::Horizontal).toString(), u"Ações");
    EXPECT_EQ(model->headerData(columns - 2, Qt::Horizontal).toString(), u"Anexos");
    const QHeaderView* header = table->view()->horizontalHeader();
    // Sections follow the column order of the sheet: 1 is the professional, 3 the title and 4 the
    // content.
    EXPECT_GT(header->sectionSize(4), header->sectionSize(3)) << "the content is the widest";
    EXPECT_GT(header->sectionSize(3), header->sectionSize(1));
    int withFiles = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The whole record is read from column 0 through a role, so the cells of the row can be
        // compared with the data behind them.
        const QJsonObject record = model->index(row, 0).data(JsonRecordModel::RecordRole).toJsonObject();
        EXPECT_EQ(model->index(row, 4).data(JsonRecordModel::LinesRole).toInt(), 2);
        const QString marks = model->index(row, 2).data(JsonRecordModel::CaptionRole).toString();
        // The comparison works both ways: an automatic record must carry the mark, and another one
        // must not.
        EXPECT_EQ(marks.contains(u"Automática"), record.value("automatic").toBool());
        QWidget* cell = table->view()->indexWidget(model->index(row, columns - 2));
        const qsizetype files = record.value("attachments").toArray().size();
        // A row without files must have no cell widget at all, not an empty one.
        EXPECT_EQ(cell != nullptr, files > 0);
        if (!cell)
            continue;
        ++withFiles;
        const auto dots = cell->findChildren<QPushButton*>("recordAttachmentDot");
        // At most three dots are shown: a row with two files has two, a row with five has three.
        EXPECT_EQ(dots.size(), std::min<qsizetype>(files, 3));
        for (const QPushButton* dot : dots)
            EXPECT_EQ(dot->size(), QSize(34, 34)) << "a round dot, not a stretched button";
    }
    // Without this check the loop would pass even if no row had files and no dot had been looked
    // at.
    EXPECT_GT(withFiles, 0);
}

TEST_F(EvolutionSheetDialogTest, ArchivingANoteTakesItOutOfTheSimpleTable)
{
    EvolutionSheetDialog* dialog = open();
    // The row is copied before archiving, because its id is still needed after the table has
    // dropped it.
    const QJsonObject first = dialog->shownRows().first();
    const int before = int(dialog->shownRows().size());
    // The table's signal is raised directly, which stands for pressing the row's button without
    // having to find it on screen.
    Q_EMIT dialog->table()->actionTriggered(first, QStringLiteral("archive"));
    ASSERT_TRUE(waitUntil([&] { return int(dialog->shownRows().size()) == before - 1; }));
    EXPECT_TRUE(waitUntil([this] {
        return notices().contains("Evolução arquivada. Ela sai das visualizações, mas continua no histórico.");
    }));
    // The id goes through a QVariant because QJsonValue::toString gives an empty string for a
    // number, and the path would then lack the id.
    const auto archived = service().requestsTo(
        "POST", u"/v1/patients/1/medical-records/" + first.value("record_id").toVariant().toString() + u"/archive");
    ASSERT_EQ(archived.size(), 1U);
    EXPECT_EQ(archived.front().json().toObject().value("archived"), true);

    // Archived notes come back only in the advanced mode, through the chip that shows them.
    auto* showArchived = dialog->findChild<ConversationFilterChip*>("sheetArchived");
    ASSERT_NE(showArchived, nullptr);
    EXPECT_FALSE(showArchived->isVisible());
    ASSERT_TRUE(click(dialog->findChild<QWidget*>("sheetMode"), "Avançado"));
    // Changing the mode both reveals the chip and starts a load. The click waits for both to be
    // over.
    ASSERT_TRUE(waitUntil([&] { return showArchived->isVisible() && !dialog->isLoading(); }));
    EXPECT_FALSE(showArchived->isSelected());
    // mouseClick aims at the centre of the widget, so the chip must have its final place and size
    // first.
    settleLayouts();
    QTest::mouseClick(showArchived, Qt::LeftButton);
    EXPECT_TRUE(showArchived->isSelected());
    ASSERT_TRUE(waitUntil([&] {
        // The last request is the one that counts: earlier loads in this test went out without the
        // archived notes.
        return service().requestsTo("GET", sheetPath).back().query.queryItemValue("include_archived") == u"1";
    }));
}

// "Arquivar" pressed again while the note's archiving travels sends nothing more; an archiving whose answer
// was lost is told as unconfirmed and the sheet is read again, so it shows what the service holds.
TEST_F(EvolutionSheetDialogTest, ANoteIsArchivedOnceAndALostAnswerReadsTheSheetAgain)
{
    using namespace std::chrono_literals;
    EvolutionSheetDialog* dialog = open();
    const QJsonObject first = dialog->shownRows().first();
    const QString path
        = u"/v1/patients/1/medical-records/" + first.value("record_id").toVariant().toString() + u"/archive";
    // The 300 ms delay keeps the first archiving open while the second action below arrives. With
    // an instant answer the two might not overlap.
    service().replace("POST", path, FakeAnswer::json(QJsonObject { { "record", first } }).after(300ms));
    Q_EMIT dialog->table()->actionTriggered(first, QStringLiteral("archive"));
    Q_EMIT dialog->table()->actionTriggered(first, QStringLiteral("archive"));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains("Evolução arquivada. Ela sai das visualizações, mas continua no histórico.");
    }));
    // The count is taken after the success notice, when a second request would already have been
    // recorded.
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1U);

    // The next note is picked from the rows on show, so a load still running must finish first.
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    QJsonObject second;
    for (const QJsonObject& row : dialog->shownRows()) {
        // Only another note qualifies, as the advanced kinds and the note already archived would
        // not suit this step. The loop does not stop at the first match, so the last one is used.
        if (row.value("kind").toString() == u"evolucao" && row.value("record_id") != first.value("record_id"))
            second = row;
    }
    // An empty row would give a path without an id, and the fault would be set on a request that
    // is never sent.
    ASSERT_FALSE(second.isEmpty());
    // The fault strikes after the service has done its work: the note is archived there, but the
    // dialog gets no answer and cannot know it.
    service().injectFault("POST",
        u"/v1/patients/1/medical-records/" + second.value("record_id").toVariant().toString() + u"/archive",
        FakeFault { FakeFault::Kind::dropAfterWork });
    const int before = int(dialog->shownRows().size());
    Q_EMIT dialog->table()->actionTriggered(second, QStringLiteral("archive"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The row can only go by way of the new read, since the dialog never received a success for
    // this note.
    EXPECT_TRUE(waitUntil([&] { return int(dialog->shownRows().size()) == before - 1; }))
        << "the note was archived though its answer was lost";
}

TEST_F(EvolutionSheetDialogTest, RowActionClosesTheSheetWithTheNote)
{
    // A single row is served, so first() is certain to be this note. Its id is a number here and
    // comes back as the string "77" in the chosen action.
    service().replace("GET", sheetPath,
        FakeAnswer::json(QJsonObject { { "rows",
            QJsonArray { QJsonObject { { "record_id", 77 }, { "kind", "evolucao" }, { "editable", true },
                { "title", "Retorno" }, { "occurred_at", "2026-12-10T12:00:00Z" } } } } }));
    std::optional<EvolutionSheetAction> chosen;
    bool done = false;
    // The coroutine captures nothing and takes what it needs as parameters. Captures would live in
    // the lambda object, which is gone after this statement, while parameters are kept in the
    // coroutine's own frame. The references lead to the two locals above.
    [](QWidget* context, std::optional<EvolutionSheetAction>& result, bool& finished) -> QCoro::Task<> {
        auto awaitedResult = co_await showEvolutionSheet(context, QStringLiteral("1"));
        result = std::move(awaitedResult);
        // The flag is set last, so once done is true the result is already in place.
        finished = true;
    }(host, chosen, done);
    EvolutionSheetDialog* dialog = nullptr;
    // showEvolutionSheet hands back only a result, so the dialog is looked up under the host's
    // window. Waiting for a row also protects the call to first() below.
    ASSERT_TRUE(waitUntil([&] {
        dialog = host->window()->findChild<EvolutionSheetDialog*>();
        return dialog && !dialog->shownRows().isEmpty();
    }));
    Q_EMIT dialog->table()->actionTriggered(dialog->shownRows().first(), QStringLiteral("edit"));
    // The action must close the sheet for the awaiting coroutine to resume. If it stayed open,
    // done would never become true.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->action, "edit");
    EXPECT_EQ(chosen->recordId, "77");
}

TEST_F(EvolutionSheetDialogTest, CsvExportOfTheShownRowsNeutralisesFormulas)
{
    EvolutionSheetDialog* dialog = open();
    ASSERT_TRUE(click(dialog->findChild<QWidget*>("sheetMode"), "Avançado"));
    // The payment row exists only in the advanced load, and the search below depends on it.
    ASSERT_TRUE(waitUntil([&] { return kinds(dialog).contains("pagamento"); }));
    auto* search = dialog->findChild<QLineEdit*>("sheetSearch");
    type(search, "pix");
    // One row is left after the search, so the export can be checked for containing the shown rows
    // and not all loaded ones.
    ASSERT_EQ(dialog->shownRows().size(), 1);
    dialog->exportAs(QStringLiteral("csv"));
    // The file is found through the opener, so this also checks that one export hands over exactly
    // one file.
    ASSERT_EQ(opener.opened.size(), 1);
    QFile file(opener.opened.first().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(u'\n');
    // Two parts mean the header and one row, with no line break at the end of the file.
    ASSERT_EQ(lines.size(), 2);
    // Two rules meet in this cell. The leading "=" gets an apostrophe in front, and the semicolon
    // then makes the whole cell quoted, with the apostrophe inside the quotes.
    EXPECT_TRUE(lines.at(1).endsWith(";\"'=R$ 180,00 no Pix; parcela 1/3\"")) << lines.at(1).toStdString();
    EXPECT_TRUE(opener.opened.first().toLocalFile().endsWith("historico-paciente-2026-12-16.csv"));
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Arquivo historico-paciente-2026-12-16.csv baixado."); }));
}

namespace {

// The text has to need more than two lines in the content column at each width tested, or no "Ver
// mais" link would appear.
const QString longNote = QStringLiteral(
    "Paciente relata dor ao mastigar do lado esquerdo há duas semanas, pior com alimentos frios e à noite. "
    "Ao exame, restauração antiga fraturada no dente 36, sem mobilidade. Conduta: remoção da restauração e "
    "nova restauração em resina composta.");

// Builds an editable note as the service would send it. The id also sets the day, 10 plus id, so
// note 1 falls on 2026-12-11. Ids from 1 to 21 give valid December days.
QJsonObject sheetNote(int id, const QString& title, const QString& excerpt)
{
    return { { "record_id", id }, { "kind", "evolucao" }, { "editable", true }, { "title", title },
        { "excerpt", excerpt }, { "author", "Dra. Lia Prado" }, { "category", "Evolução" },
        { "occurred_at", QStringLiteral("2026-12-%1T12:00:00Z").arg(10 + id) } };
}

// Finds the row where a title now stands in the proxy, or -1 if it is not shown. Sorting and
// searching move rows, so callers look the row up each time and do not keep the number.
int shownRowOf(const DataTable* table, const QString& title)
{
    for (int row = 0; row < table->proxy()->rowCount(); ++row) {
        if (table->proxy()->record(row).value("title").toString() == title)
            return row;
    }
    return -1;
}

} // namespace

// The title row counts the rows now shown in a badge, one "linha", none or several "linhas".
TEST_F(EvolutionSheetDialogTest, TheCountBadgeFollowsTheShownRows)
{
    service().replace("GET", sheetPath,
        FakeAnswer::json(QJsonObject { { "rows",
            QJsonArray { sheetNote(1, "Dor ao mastigar", "Dor leve."), sheetNote(2, "Retorno", "Sem queixas.") } } }));
    EvolutionSheetDialog* dialog = open();
    auto* count = dialog->findChild<CountBadge*>("sheetCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->label(), "2 linhas");
    auto* search = dialog->findChild<QLineEdit*>("sheetSearch");
    // The word occurs only in the content of the second note, not in its title, so one row
    // remains.
    type(search, "queixas");
    ASSERT_EQ(dialog->shownRows().size(), 1);
    EXPECT_EQ(count->label(), "1 linha");
    retype(search, "nada assim no historico");
    EXPECT_EQ(count->label(), "0 linhas");
    EXPECT_TRUE(shows(dialog, "Nenhuma linha corresponde aos filtros."));
}

// A long note's content opens to more lines with "Ver mais" and closes with "Recolher", row by row; the row
// grows in every view of the table, stays open through a sort and a search, and follows the sheet's width.
TEST_F(EvolutionSheetDialogTest, VerMaisOpensALongNotesContentAndRecolherClosesIt)
{
    service().replace("GET", sheetPath,
        FakeAnswer::json(QJsonObject { { "rows",
            QJsonArray { sheetNote(1, "Dor ao mastigar", longNote), sheetNote(2, "Retorno", "Sem queixas."),
                sheetNote(3, "Controle", longNote) } } }));
    EvolutionSheetDialog* dialog = open();
    settleLayouts();
    DataTable* table = dialog->table();
    QTableView* view = table->view();
    const int content = 4;
    auto* cells = qobject_cast<ExpandableTextCellDelegate*>(view->itemDelegateForColumn(content));
    ASSERT_NE(cells, nullptr);
    // These helpers capture by reference and look up the row on each call. They therefore follow
    // sorting, and they go on working after table, view and cells are set to the second dialog
    // further down.
    const auto cellOf = [&](const QString& title) { return table->proxy()->index(shownRowOf(table, title), content); };
    const auto heightOf = [&](const QString& title) { return view->rowHeight(shownRowOf(table, title)); };
    const auto clickLink = [&](const QString& title) {
        // An empty rectangle means the cell has no link. The assertion then leaves only this
        // helper, not the whole test.
        const QRect link = cells->linkRect(cellOf(title));
        ASSERT_FALSE(link.isEmpty()) << title.toStdString();
        // The click goes to the viewport because the cells are painted there and the rectangle is
        // used in its coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, link.center());
        // Pending events are handled here, so the heights read after a click are already the new
        // ones.
        QCoreApplication::processEvents();
    };

    EXPECT_EQ(cells->linkLabel(cellOf("Retorno")), u"") << "a note that fits has no link";
    EXPECT_EQ(heightOf("Retorno"), dataTableMetrics::rowHeight);
    EXPECT_EQ(cells->linkLabel(cellOf("Dor ao mastigar")), u"Ver mais");
    const int collapsed = heightOf("Dor ao mastigar");
    EXPECT_GT(collapsed, dataTableMetrics::rowHeight) << "two lines and the link";
    // Both long notes hold the same text in the same column, so their closed heights must match.
    // Later checks compare one with the other on this basis.
    EXPECT_EQ(heightOf("Controle"), collapsed);

    clickLink("Dor ao mastigar");
    EXPECT_EQ(cells->linkLabel(cellOf("Dor ao mastigar")), u"Recolher");
    const int expanded = heightOf("Dor ao mastigar");
    // The growth must exceed one full text line, so a small change in padding would not pass as an
    // opened note.
    EXPECT_GT(expanded, collapsed + QFontMetrics(view->font()).height()) << "more lines shown";
    EXPECT_EQ(heightOf("Controle"), collapsed) << "only the clicked row opens";
    EXPECT_EQ(cells->linkLabel(cellOf("Controle")), u"Ver mais");
    grabToPng(dialog, QStringLiteral("evolution_sheet_expanded_1366"));

    // Sorted by title the open note moves down; searched away and back it is still open.
    QHeaderView* header = view->horizontalHeader();
    // The click lands in the middle of the title's header section, away from the edges, where a
    // press could resize the column. The position is taken in viewport coordinates, so horizontal
    // scrolling is allowed for.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2));
    // In ascending order the titles are "Controle", "Dor ao mastigar" and "Retorno", which puts
    // the open note at index 1.
    ASSERT_EQ(shownRowOf(table, "Dor ao mastigar"), 1);
    // The open state has to belong to the note and not to the row number, or "Controle" would now
    // be the tall row.
    EXPECT_EQ(heightOf("Dor ao mastigar"), expanded);
    EXPECT_EQ(heightOf("Controle"), collapsed);
    EXPECT_EQ(cells->linkLabel(cellOf("Dor ao mastigar")), u"Recolher");
    auto* search = dialog->findChild<QLineEdit*>("sheetSearch");
    type(search, "queixas");
    // The search removes the open note from the proxy altogether, so its state must be kept
    // somewhere other than in the visible rows.
    ASSERT_EQ(table->proxy()->rowCount(), 1);
    retype(search, "");
    ASSERT_EQ(table->proxy()->rowCount(), 3);
    settleLayouts();
    EXPECT_EQ(heightOf("Dor ao mastigar"), expanded);
    EXPECT_EQ(heightOf("Controle"), collapsed);

    // From the keyboard: Space on the current row opens and closes its content.
    view->setFocus();
    // The current cell is in column 0, not in the content column, so the key acts on the row as a
    // whole.
    view->setCurrentIndex(table->proxy()->index(shownRowOf(table, "Controle"), 0));
    QTest::keyClick(view, Qt::Key_Space);
    // The same text at the same width must open to the same height, whether by mouse or by key.
    EXPECT_EQ(heightOf("Controle"), expanded);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(heightOf("Controle"), collapsed);

    // A narrower sheet wraps the open note to more lines; the pinned title and buttons keep its rows' heights.
    dialog->resize(700, dialog->height());
    settleLayouts();
    EXPECT_GT(heightOf("Dor ao mastigar"), expanded);
    // The pinned columns are table views of their own with their own row heights. If these were
    // not matched to the main view, a title or button would stand beside the wrong row.
    for (const char* name : { "dataTablePinnedStart", "dataTablePinnedEnd" }) {
        const auto* pinned = table->findChild<QTableView*>(QString::fromLatin1(name));
        ASSERT_TRUE(pinned && pinned->isVisible()) << name;
        for (int row = 0; row < table->proxy()->rowCount(); ++row)
            EXPECT_EQ(pinned->rowHeight(row), view->rowHeight(row)) << name << " row " << row;
    }
    grabToPng(dialog, QStringLiteral("evolution_sheet_expanded_700"));

    clickLink("Dor ao mastigar");
    // The closed height equals the one measured at the wider size, because a closed note shows two
    // lines and the link at either width.
    EXPECT_EQ(heightOf("Dor ao mastigar"), collapsed);
    EXPECT_EQ(cells->linkLabel(cellOf("Dor ao mastigar")), u"Ver mais");
    EXPECT_EQ(service().requestsTo("GET", sheetPath).size(), 1U) << "opening a row asks the service for nothing";
    EXPECT_TRUE(dialog->isVisible()) << "a click on the link is no row action";

    // The open state must not outlive the dialog, so a new one is opened at the smaller window
    // size to check that.
    delete dialog;
    resizeWindow(1024, 700);
    dialog = open();
    settleLayouts();
    // All three pointers led into the deleted dialog and must be replaced before a helper is
    // called again.
    table = dialog->table();
    view = table->view();
    cells = qobject_cast<ExpandableTextCellDelegate*>(view->itemDelegateForColumn(content));
    EXPECT_EQ(cells->linkLabel(cellOf("Dor ao mastigar")), u"Ver mais") << "every opening starts closed";
    clickLink("Dor ao mastigar");
    EXPECT_EQ(cells->linkLabel(cellOf("Dor ao mastigar")), u"Recolher");
    grabToPng(dialog, QStringLiteral("evolution_sheet_expanded_1024"));
}
