#pragma once

#include <QFrame>

namespace oravela {

// The box of one comment: a soft fill with rounded corners, under the author, the time and the text.
class TaskCommentTile : public QFrame
{
public:
    explicit TaskCommentTile(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
