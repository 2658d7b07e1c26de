/*
 * Serves a flat list of rows that are made on demand, with the marks for selection and picking
 * kept apart from them. row() makes a row once and keeps it until the next reset(), while the
 * questions asked for sizing are answered without making it. New rows reset the model and drop all
 * its caches; new marks only send dataChanged for the rows they touch. Rows are found by id
 * through a table built at the first lookup.
 */
#include "features/document_folders/document_library_row_model.h"

#include "core/theme/app_colors.h"
#include "features/document_folders/document_library_row_delegate.h"

namespace oravela {

void DocumentLibraryRowModel::setRows(QList<DocumentLibraryRow> rows, DocumentLibraryRowMarks marks)
{
    // With the same rows as last time only the marks are applied, so the view keeps its current
    // index and persistent indexes stay valid, which a reset would undo.
    if (m_given && rows == *m_given) {
        setMarks(std::move(marks));
        return;
    }
    DocumentLibraryRowSource source;
    source.count = rows.size();
    // Each function holds its own QList, but the copies share one block of data, so the rows
    // themselves are not copied.
    source.make = [rows](qsizetype row) { return rows.at(row); };
    source.id = [rows](qsizetype row) { return rows.at(row).id; };
    source.subtitled = [rows](qsizetype row) { return !rows.at(row).subtitle.isEmpty(); };
    source.buttons = [rows](qsizetype row) { return rows.at(row).buttons; };
    reset(std::move(source), std::move(marks));
    // Has to come after reset(), which clears m_given. Rows given as a source leave it unset, so a
    // list given after them always resets.
    m_given = std::move(rows);
}

void DocumentLibraryRowModel::setRows(DocumentLibraryRowSource source, DocumentLibraryRowMarks marks)
{
    reset(std::move(source), std::move(marks));
}

void DocumentLibraryRowModel::reset(DocumentLibraryRowSource source, DocumentLibraryRowMarks marks)
{
    // The source, the marks and the caches change together inside the reset, because views ask
    // again as soon as it ends and the caches are indexed by the new row count.
    beginResetModel();
    m_source = std::move(source);
    m_given.reset();
    m_marks = std::move(marks);
    m_made.assign(std::size_t(m_source.count), std::nullopt);
    // -1 stands for not asked yet; 0 and 1 are the answers isSubtitled() stores.
    m_subtitled.assign(std::size_t(m_source.count), -1);
    m_rowsById.reset();
    endResetModel();
}

// Expects `picking` to be the same in both marks. While picking, the result is the ids in just one
// of the two sets: from {a, b} to {b, c} it is a and c. A changed selectedId is then left out, as
// data() does not look at it while picking.
QSet<QString> DocumentLibraryRowModel::idsMarkedDifferently(const DocumentLibraryRowMarks& marks) const
{
    if (marks.picking)
        return (marks.picked - m_marks.picked) + (m_marks.picked - marks.picked);
    QSet<QString> ids;
    if (marks.selectedId != m_marks.selectedId) {
        for (const std::optional<QString>& id : { marks.selectedId, m_marks.selectedId }) {
            if (id)
                ids.insert(*id);
        }
    }
    return ids;
}

void DocumentLibraryRowModel::setMarks(DocumentLibraryRowMarks marks)
{
    if (marks == m_marks)
        return;
    const int rows = rowCount();
    if (marks.picking != m_marks.picking) {
        // Every row swaps its icon for a check box, or back.
        m_marks = std::move(marks);
        if (rows > 0)
            Q_EMIT dataChanged(index(0), index(rows - 1));
        return;
    }
    // Worked out while m_marks still holds the old marks; after the move there would be nothing to
    // compare with.
    const QSet<QString> changed = idsMarkedDifferently(marks);
    m_marks = std::move(marks);
    const QList<int> roles { Qt::CheckStateRole, DocumentLibraryRowDelegate::SelectedRole };
    for (const QString& id : changed) {
        for (const int row : rowsOfId(id))
            Q_EMIT dataChanged(index(row), index(row), roles);
    }
}

// The reference stays good until reset() fills m_made anew. `row` must be within the count.
const DocumentLibraryRow& DocumentLibraryRowModel::row(int row) const
{
    std::optional<DocumentLibraryRow>& made = m_made.at(std::size_t(row));
    if (!made)
        made = m_source.make(row);
    return *made;
}

bool DocumentLibraryRowModel::isSubtitled(int row) const
{
    qint8& subtitled = m_subtitled.at(std::size_t(row));
    if (subtitled < 0) {
        const std::optional<DocumentLibraryRow>& made = m_made.at(std::size_t(row));
        // A row already made answers from its own subtitle; otherwise the source is asked, once
        // per reset.
        subtitled = (made ? !made->subtitle.isEmpty() : m_source.subtitled(row)) ? 1 : 0;
    }
    return subtitled == 1;
}

QStringList DocumentLibraryRowModel::buttonsOf(int row) const
{
    const std::optional<DocumentLibraryRow>& made = m_made.at(std::size_t(row));
    return made ? made->buttons : m_source.buttons(row);
}

// The first lookup asks the source for the id of every row; later ones only read the table until a
// reset drops it. Several rows may share an id, and they are listed from top to bottom.
QList<int> DocumentLibraryRowModel::rowsOfId(const QString& id) const
{
    if (!m_rowsById) {
        QHash<QString, QList<int>> rows;
        for (int row = 0; row < rowCount(); ++row)
            rows[m_source.id(row)].append(row);
        m_rowsById = std::move(rows);
    }
    return m_rowsById->value(id);
}

std::optional<int> DocumentLibraryRowModel::rowOfId(const QString& id) const
{
    const QList<int> rows = rowsOfId(id);
    return rows.isEmpty() ? std::nullopt : std::optional<int>(rows.front());
}

int DocumentLibraryRowModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, as a list model must answer.
    return parent.isValid() ? 0 : int(m_source.count);
}

QVariant DocumentLibraryRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Asked of every row to size it: answered without making the row.
    if (role == DocumentLibraryRowDelegate::SubtitledRole)
        return isSubtitled(index.row());
    if (role == DocumentLibraryRowDelegate::ButtonsRole)
        return buttonsOf(index.row());
    // From here on the row gets made if it was not yet, even for a role that the switch does not
    // know.
    const DocumentLibraryRow& row = this->row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.title;
    case Qt::CheckStateRole:
        // Left unset outside picking, which is what makes the delegate draw the icon in place of a
        // check box.
        return m_marks.picking ? QVariant(m_marks.picked.contains(row.id) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case DocumentLibraryRowDelegate::IconRole:
        return row.icon;
    case DocumentLibraryRowDelegate::IconColorRole:
        return appColors().inkSoft;
    case DocumentLibraryRowDelegate::SubtitleRole:
        return row.subtitle;
    case DocumentLibraryRowDelegate::SelectedRole:
        // An unset selectedId equals no id at all, not even an empty one.
        return m_marks.picking ? m_marks.picked.contains(row.id) : m_marks.selectedId == row.id;
    case RecordRole:
        return row.record;
    case IdRole:
        return row.id;
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_document_library_row_model.cpp"
