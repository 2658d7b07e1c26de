#pragma once

#include <QFrame>

class QPushButton;

namespace oravela {

// A minimised floating editor: its note mark and title, and a close button. A click anywhere but on the
// close button asks for the editor back.
class FloatingEditorPill : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kTitleWidth = 220;

    explicit FloatingEditorPill(const QString& title, QWidget* parent = nullptr);

    QPushButton* titleButton() const { return m_title; }

signals:
    void restoreRequested();
    void closeRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPushButton* m_title = nullptr;
};

} // namespace oravela
