#pragma once

#include "core/json/json_read.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QHBoxLayout;

namespace oravela {

class HorizontalDragScrollView;

// One chip per pipe above the board: the members' own boards first (with the person's initials), a thin
// divider, then the clinic's thematic pipes (with a board icon; the selected one carries its menu), and
// "Nova pipeline" outside the scrolling part. Choosing another chip asks for its board; the selected chip
// scrolls into view when the selection changes.
class TaskPipeChipRow : public QWidget
{
    Q_OBJECT

public:
    explicit TaskPipeChipRow(QWidget* parent = nullptr);

    void setPipes(const JsonList& pipes, const std::optional<QString>& selectedPipeId);
    const std::optional<QString>& selectedPipeId() const { return m_selected; }
    // The chip of a pipe (for tests and the scroll into view).
    QWidget* chipOf(const QString& pipeId) const;

Q_SIGNALS:
    void pipeSelected(const QString& pipeId);
    void createRequested();
    void renameRequested(const QJsonObject& pipe);
    void archiveRequested(const QJsonObject& pipe);
    void deleteRequested(const QJsonObject& pipe);

protected:
    bool event(QEvent* event) override;

private:
    QWidget* makeChip(const QJsonObject& pipe, bool memberPipe, QWidget* parent);
    QWidget* makeMenuButton(const QJsonObject& pipe, QWidget* parent);
    void scrollSelectedIntoView();
    void fitCreateLabel();

    HorizontalDragScrollView* m_scroll;
    QPointer<QWidget> m_content;
    QAbstractButton* m_create;
    std::optional<QString> m_selected;
    bool m_everShown = false;
};

} // namespace oravela
