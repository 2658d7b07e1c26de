#pragma once

#include <QAbstractButton>

class QHBoxLayout;
class QLabel;

namespace oravela {

// The closed box of the kit's select-like fields (searchable select, picker, date and colour fields):
// looks like a text input, shows a value or a placeholder, an optional leading widget and a trailing
// widget (an icon or a small button), and reacts to clicks as a whole.
class AppFieldBox : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AppFieldBox(QWidget* parent = nullptr);

    void setPlaceholder(const QString& placeholder);
    // The value as plain text; empty shows the placeholder.
    void setValueText(const QString& text);
    QString valueText() const;
    // A ready content widget instead of the text (ownership taken); null returns to the text.
    void setContentWidget(QWidget* content);
    QWidget* contentWidget() const { return m_content; }
    void setLeading(QWidget* leading);
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }
    // Shown text: the value, or the placeholder when there is none.
    QString shownText() const;
    // The value in bold and, with the border, in the highlight colour.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void replaceSlot(QWidget*& slot, QWidget* widget, int index);
    void updateText();

    QHBoxLayout* m_row;
    QLabel* m_text;
    QWidget* m_content = nullptr;
    QWidget* m_leading = nullptr;
    QWidget* m_trailing = nullptr;
    QString m_value;
    QString m_placeholder;
    bool m_hovered = false;
    bool m_highlighted = false;
};

} // namespace oravela
