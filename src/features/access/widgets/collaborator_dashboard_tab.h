#pragma once

#include "core/json/json_read.h"
#include "features/access/models/collaborator_rows.h"

#include <QWidget>

#include <optional>

class QListView;
class QScrollArea;
class QStackedWidget;

namespace oravela {

class DataTable;
class ErrorState;
class JsonRecordModel;

// "Produtividade": one line per member with presence, last activity, sessions, activities and tasks, in the
// service's order until a header is tapped. A table on wide windows, a list of three lines on compact ones
// (which keeps the order chosen before).
class CollaboratorDashboardTab : public QWidget
{
    Q_OBJECT

public:
    explicit CollaboratorDashboardTab(QWidget* parent = nullptr);

    // `failure`: why the last read failed; shown with "Tentar novamente" while there are no rows to keep.
    void setRows(bool loading, const JsonList& rows, const QString& failure = {});
    // The rows as shown, in their order.
    JsonList shownRows() const;
    void sortBy(CollaboratorColumn column, bool ascending);
    DataTable* table() const { return m_table; }
    QListView* list() const { return m_list; }

Q_SIGNALS:
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show();

    JsonList m_rows;
    QString m_failure;
    bool m_loading = true;
    bool m_shown = false;
    std::optional<CollaboratorColumn> m_sortColumn;
    bool m_ascending = true;
    QStackedWidget* m_faces;
    QWidget* m_loadingFace;
    QWidget* m_emptyFace;
    ErrorState* m_errorFace;
    QScrollArea* m_tableScroll;
    DataTable* m_table;
    QListView* m_list;
    JsonRecordModel* m_listModel;
};

} // namespace oravela
