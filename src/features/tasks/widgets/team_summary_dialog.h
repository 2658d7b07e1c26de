#pragma once

#include "core/json/json_read.h"
#include "features/tasks/widgets/task_page_context.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QGridLayout;

namespace oravela {

// The open, overdue and finished tasks of every member: a table with sortable columns ("Colaborador",
// "Abertas", "Em atraso", "Concluídas" and, for who may manage access, the call-attention button), or on a
// compact window one short row per member. An overdue count of 1 or more shows in semi-bold red.
class TeamSummaryBody : public QWidget
{
    Q_OBJECT

public:
    TeamSummaryBody(JsonList rows, bool canCallAttention, bool compact, QWidget* parent = nullptr);

    // Sorts by column (0 to 3): a new column starts ascending, the sorted one flips.
    void sortBy(int column);
    const JsonList& shownRows() const { return m_shown; }
    std::optional<int> sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }

Q_SIGNALS:
    void callAttentionRequested(const QJsonObject& row);

private:
    void rebuild();
    QWidget* attentionButton(const QJsonObject& row, QWidget* parent);
    void buildTable(QWidget* content);
    void buildCompact(QWidget* content);

    JsonList m_rows;
    JsonList m_shown;
    bool m_canCallAttention;
    bool m_compact;
    std::optional<int> m_sortColumn;
    bool m_ascending = true;
    QWidget* m_content = nullptr;
};

inline const QString teamSummaryDialogKey = QStringLiteral("task_team_summary");

// "Visão da equipe": loads the summary and shows it until closed; a failed load is told and opens nothing.
QCoro::Task<> showTeamSummary(TaskPageContext page);

} // namespace oravela
