#pragma once

#include <QPlainTextEdit>
#include <QPointer>

namespace oravela {

// A multi-line text field with a small control (a dictation button) standing inside it at its trailing end:
// the text wraps before the control, which keeps to the field's last line as the field grows.
class TrailingTextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TrailingTextArea(QWidget* parent = nullptr);

    // Takes the control as a child; its size hint is followed as it changes (a take that adds buttons).
    void setTrailing(QWidget* control);
    QWidget* trailing() const { return m_trailing; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeTrailing();

    QPointer<QWidget> m_trailing;
};

} // namespace oravela
