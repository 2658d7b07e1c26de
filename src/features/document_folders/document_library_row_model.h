#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace oravela {

// One row of a library's list: what DocumentLibraryRowDelegate paints, and the record it stands for.
struct DocumentLibraryRow
{
    QString id;
    QString title;
    QString subtitle;
    QString icon = QStringLiteral("description");
    // The delegate's button keys, left to right.
    QStringList buttons;
    QJsonObject record;
    bool operator==(const DocumentLibraryRow&) const = default;
};

// Rows made only when the view first asks for them: a long list paints a screenful, and its rows' heights
// come from `subtitled` (the one thing besides the buttons that decides a row's height) without its texts.
struct DocumentLibraryRowSource
{
    qsizetype count = 0;
    std::function<DocumentLibraryRow(qsizetype row)> make;
    // The row's id as make() would give it, for finding a row without making it.
    std::function<QString(qsizetype row)> id;
    // Whether make() gives the row a subtitle, and its buttons.
    std::function<bool(qsizetype row)> subtitled;
    std::function<QStringList(qsizetype row)> buttons;
};

// Marks over the rows: check boxes while picking (the picked ids ticked and tinted), else the one selected id.
struct DocumentLibraryRowMarks
{
    bool picking = false;
    QSet<QString> picked;
    std::optional<QString> selectedId;
    bool operator==(const DocumentLibraryRowMarks&) const = default;
};

// The rows of a library's list view. New rows equal to the shown ones only change the marks, so the list keeps
// its place and its current row; only the rows whose marks changed are signalled.
class DocumentLibraryRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        // The row's record (QJsonObject).
        RecordRole = Qt::UserRole + 60,
        IdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<DocumentLibraryRow> rows, DocumentLibraryRowMarks marks = {});
    // Always starts the rows over: the caller knows when its rows are the shown ones (see setMarks).
    void setRows(DocumentLibraryRowSource source, DocumentLibraryRowMarks marks = {});
    void setMarks(DocumentLibraryRowMarks marks);
    bool isPicking() const { return m_marks.picking; }
    const DocumentLibraryRow& row(int row) const;
    std::optional<int> rowOfId(const QString& id) const;
    // What decides a row's height, told without making the row.
    bool isSubtitled(int row) const;
    QStringList buttonsOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void reset(DocumentLibraryRowSource source, DocumentLibraryRowMarks marks);
    QSet<QString> idsMarkedDifferently(const DocumentLibraryRowMarks& marks) const;
    // Every row of `id`, in order (a repeated id is marked on each of its rows).
    QList<int> rowsOfId(const QString& id) const;

    DocumentLibraryRowSource m_source;
    // The rows given whole by the list form of setRows, to tell new rows equal to them.
    std::optional<QList<DocumentLibraryRow>> m_given;
    DocumentLibraryRowMarks m_marks;
    // Filled as the view asks: the rows made so far and the row of each id once one is looked up.
    mutable std::vector<std::optional<DocumentLibraryRow>> m_made;
    mutable std::optional<QHash<QString, QList<int>>> m_rowsById;
    // Whether each row has a subtitle, once asked (-1 not yet): every row is sized more than once.
    mutable std::vector<qint8> m_subtitled;
};

} // namespace oravela
