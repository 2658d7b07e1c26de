#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;

namespace oravela {

class ElidedLabel;
class RichTextController;

// What a rich-text editor shows on a compact window instead of its toolbar and text surface: a card
// with the document's plain text (or the placeholder) that opens the full editing page when clicked.
class RichTextCompactPreview : public QFrame
{
    Q_OBJECT

public:
    RichTextCompactPreview(RichTextController* controller, const QString& placeholder, QWidget* parent);

    void setClickable(bool clickable);
    QString actionText() const;
    QString shownText() const;

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Hidden (the editor shows its full surface), an edit only marks the card out of date: it is brought
    // up to date when shown or asked, not on every keystroke.
    void refresh();
    void bringUpToDate() const;
    void placeFade() const;

    QPointer<RichTextController> m_controller;
    QString m_placeholder;
    ElidedLabel* m_action;
    QLabel* m_text;
    // Over the bottom of a text taller than the card: it fades out instead of being cut off.
    QWidget* m_fade;
    bool m_clickable = true;
    mutable bool m_stale = true;
};

} // namespace oravela
