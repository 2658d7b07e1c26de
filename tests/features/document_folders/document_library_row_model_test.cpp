// A library's rows: made only when shown and sized without their texts, and a change of marks signalling only
// the rows it changes.

#include "features/document_folders/document_library_row_delegate.h"
#include "features/document_folders/document_library_row_list.h"
#include "features/document_folders/document_library_row_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

using namespace oravela;

namespace {

// The id is worked out from the row number alone, so row 7 is "t7". The source and the
// expectations both use it, which keeps them from drifting apart.
QString idAt(qsizetype row) { return QStringLiteral("t%1").arg(row); }

// Rows t0..t<count-1>; the odd ones have a subtitle. `made` counts the rows made.
DocumentLibraryRowSource countedRows(qsizetype count, const std::shared_ptr<int>& made)
{
    DocumentLibraryRowSource source;
    source.count = count;
    // The counter is captured as a shared pointer by value, so it lives as long as the source
    // does, even when a caller passes a temporary and keeps no copy.
    source.make = [made](qsizetype row) {
        ++*made;
        return DocumentLibraryRow { .id = idAt(row),
            .title = QStringLiteral("Modelo %1").arg(row),
            .subtitle = row % 2 == 1 ? QStringLiteral("Publicado") : QString(),
            .buttons = { DocumentLibraryRowDelegate::menuKey } };
    };
    source.id = idAt;
    // This must give the same answer as the subtitle set in `make`: sizing goes by this parity,
    // while the shown text comes from the made row. If the two differed, a row would get the wrong
    // height.
    source.subtitled = [](qsizetype row) { return row % 2 == 1; };
    source.buttons = [](qsizetype) { return QStringList { DocumentLibraryRowDelegate::menuKey }; };
    return source;
}

} // namespace

TEST(DocumentLibraryRowModelTest, RowsAreSizedWithoutBeingMadeAndMadeOnceWhenShown)
{
    const auto made = std::make_shared<int>(0);
    auto* model = new DocumentLibraryRowModel;
    DocumentLibraryRowList list(
        QStringLiteral("rows"), model, { DocumentLibraryRowDelegate::menuButton(QStringLiteral("Opções")) });
    model->setRows(countedRows(400, made), { .selectedId = idAt(7) });
    // 100 pixels is far less than 400 rows need, yet the height checked below is the sum of the
    // rows. The direct layout call makes the result ready without running an event loop.
    list.resize(600, 100);
    list.doItemsLayout();
    EXPECT_EQ(*made, 0);
    // Every row counted in the list's height, a subtitled one taller than one without.
    const int plain = list.sizeHintForIndex(model->index(2)).height();
    const int subtitled = list.sizeHintForIndex(model->index(3)).height();
    EXPECT_GT(subtitled, plain);
    // The 400 rows split evenly, 200 even ones without a subtitle and 200 odd ones with it. Each
    // size hint includes the gap after its row and the last row needs none, so one gap comes off:
    // hints of 40 and 56 with a gap of 6 would give 8000 + 11200 - 6 = 19194.
    EXPECT_EQ(list.height(), 200 * plain + 200 * subtitled - DocumentLibraryRowDelegate::gap);
    // Looking up the last id must go through the source's `id` function, since the count of made
    // rows still has to be zero afterwards.
    EXPECT_EQ(model->rowOfId(idAt(399)), 399);
    EXPECT_EQ(*made, 0);

    EXPECT_EQ(model->index(7).data().toString(), "Modelo 7");
    EXPECT_TRUE(model->index(7).data(DocumentLibraryRowDelegate::SelectedRole).toBool());
    EXPECT_EQ(model->index(7).data(DocumentLibraryRowDelegate::SubtitleRole).toString(), "Publicado");
    // Three reads of row 7 with three different roles cost one call of `make`, so the model keeps
    // the made row between reads.
    EXPECT_EQ(*made, 1);
}

TEST(DocumentLibraryRowModelTest, ChangedMarksSignalOnlyTheRowsTheyChange)
{
    struct Case
    {
        const char* what;
        DocumentLibraryRowMarks from;
        DocumentLibraryRowMarks to;
        QList<int> rows;
    };
    // While not picking, `selectedId` decides the mark; while picking, `picked` does and the other
    // is ignored. Starting to pick touches all six rows, not just t2, because a row's check state
    // exists only during picking.
    const QList<Case> cases {
        { "the same marks", { .selectedId = idAt(2) }, { .selectedId = idAt(2) }, {} },
        { "another selected row", { .selectedId = idAt(2) }, { .selectedId = idAt(5) }, { 2, 5 } },
        { "selected row cleared", { .selectedId = idAt(2) }, {}, { 2 } },
        { "a selected id not listed", {}, { .selectedId = QStringLiteral("gone") }, {} },
        { "one more picked", { .picking = true, .picked = { idAt(1) } },
            { .picking = true, .picked = { idAt(1), idAt(4) } }, { 4 } },
        { "picked swapped", { .picking = true, .picked = { idAt(1) } }, { .picking = true, .picked = { idAt(3) } },
            { 1, 3 } },
        { "picked ids while not picking", { .picked = { idAt(1) } }, { .picked = { idAt(3) } }, {} },
        { "picking starts", { .selectedId = idAt(2) }, { .picking = true }, { 0, 1, 2, 3, 4, 5 } },
    };
    for (const Case& each : cases) {
        DocumentLibraryRowModel model;
        model.setRows(countedRows(6, std::make_shared<int>(0)), each.from);
        // The spy is attached after `setRows`, so the signals it holds come from the change of
        // marks alone.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setMarks(each.to);
        QList<int> rows;
        // Each signal carries a first and a last index, and the range is spread into rows: 2 to 4
        // gives 2, 3, 4. One signal per row and one for a run both pass, but a row signalled twice
        // appears twice and fails.
        for (const QList<QVariant>& change : changes) {
            for (int row = change.at(0).toModelIndex().row(); row <= change.at(1).toModelIndex().row(); ++row)
                rows.append(row);
        }
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, each.rows) << each.what;
        for (int row = 0; row < 6; ++row) {
            const bool selected
                = each.to.picking ? each.to.picked.contains(idAt(row)) : each.to.selectedId == idAt(row);
            EXPECT_EQ(model.index(row).data(DocumentLibraryRowDelegate::SelectedRole).toBool(), selected)
                << each.what << " row " << row;
        }
    }
}

TEST(DocumentLibraryRowModelTest, RowsGivenWholeAndEqualToTheShownOnesKeepTheModel)
{
    DocumentLibraryRowModel model;
    const QList<DocumentLibraryRow> rows { { .id = "a", .title = "A" }, { .id = "b", .title = "B", .subtitle = "s" },
        { .id = "a", .title = "A again" } };
    // The id "a" is given twice on purpose, to check that marks reach both of its rows while the
    // lookup by id settles on one.
    model.setRows(rows, { .selectedId = QStringLiteral("a") });
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Equal rows with another selected id: the model must not reset, which would cost a view its
    // current row and scroll position, but must still signal the changed marks.
    model.setRows(rows, { .selectedId = QStringLiteral("b") });
    EXPECT_EQ(resets.count(), 0);
    // Both rows of "a" and the row of "b".
    ASSERT_EQ(changes.count(), 3);
    EXPECT_TRUE(model.index(1).data(DocumentLibraryRowDelegate::SelectedRole).toBool());
    EXPECT_TRUE(model.index(1).data(DocumentLibraryRowDelegate::SubtitledRole).toBool());
    EXPECT_FALSE(model.index(0).data(DocumentLibraryRowDelegate::SubtitledRole).toBool());
    // A repeated id stands for its first row.
    EXPECT_EQ(model.rowOfId("a"), 0);
    // Dropping the third row makes the lists differ, and that is what brings the one reset.
    model.setRows(rows.mid(0, 2));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
}
