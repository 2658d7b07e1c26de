#pragma once

#include <QWidget>

namespace oravela {

// The number after a tab's label, in the tab's ink at 60 % opacity. It sits in the tab as its trailing
// button, so the bar measures the tab with it and the style's spacing before that button (some 10 px under the
// app's tab padding, against the 6 px wanted) is the gap after the label; clicks go through to the tab.
class AppTabCount : public QWidget
{
    Q_OBJECT

public:
    explicit AppTabCount(qsizetype count, QWidget* parent = nullptr);

    void setCount(qsizetype count);
    void setSelected(bool selected);
    QString text() const { return m_text; }
    bool isSelected() const { return m_selected; }
    static constexpr qreal opacity = 0.6;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_selected = false;
};

} // namespace oravela
