#pragma once

#include <QWidget>

namespace oravela {

// Shown instead of the columns when the current pipe has none: a thematic pipe offers a new column and
// deleting the pipe; a member's pipe, which cannot go, only a new column.
class TaskEmptyPipePanel : public QWidget
{
    Q_OBJECT

public:
    TaskEmptyPipePanel(const QString& pipeName, bool thematic, bool canDeletePipe, QWidget* parent = nullptr);

Q_SIGNALS:
    void createColumnRequested();
    void deletePipeRequested();
};

} // namespace oravela
