#pragma once

#include <QFont>
#include <QLabel>

namespace oravela {

// A wrapped plain-text label that keeps the height it measured for one width: the page's nested layouts ask
// each label for its height at the same width dozens of times while it opens, and Qt lays the text out anew
// for every ask. A new text, font or style measures again.
class MeasuredWrapLabel : public QLabel
{
    Q_OBJECT

public:
    MeasuredWrapLabel(const QString& text, QWidget* parent, const char* role = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable int m_width = -1;
    mutable int m_height = 0;
    mutable QString m_text;
    mutable QFont m_font;
};

} // namespace oravela
