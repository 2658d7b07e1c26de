#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QBoxLayout;
class QFrame;
class QListWidget;
class QVBoxLayout;

namespace oravela {

// The patient's earlier executions, most recent first: a list beside the record of the chosen one, the
// list above the record when the tab is narrow. Read-only.
class ExecutionHistoryPage final : public QWidget
{
    Q_OBJECT

public:
    ExecutionHistoryPage(JsonList history, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // Names the professionals by their display names once the members arrived.
    void setMembers(JsonList members);
    void select(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillList();
    void showRecord();

    JsonList m_history;
    JsonList m_members;
    int m_index = 0;
    QBoxLayout* m_split = nullptr;
    QListWidget* m_list = nullptr;
    QFrame* m_divider = nullptr;
    QWidget* m_record = nullptr;
    QVBoxLayout* m_lines = nullptr;
};

} // namespace oravela
