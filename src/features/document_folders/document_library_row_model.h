#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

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

// Marks over the rows: check boxes while picking (the picked ids ticked and tinted), else the one selected id.
struct DocumentLibraryRowMarks
{
    bool picking = false;
    QSet<QString> picked;
    std::optional<QString> selectedId;
};

// The rows of a library's list view. New rows equal to the shown ones only change the marks, so the list keeps
// its place and its current row.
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
    bool isPicking() const { return m_marks.picking; }
    const DocumentLibraryRow& row(int row) const { return m_rows.at(row); }
    std::optional<int> rowOfId(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<DocumentLibraryRow> m_rows;
    DocumentLibraryRowMarks m_marks;
};

} // namespace oravela
