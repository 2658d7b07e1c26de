#pragma once

#include <QColor>
#include <QWidget>

namespace oravela {

// A one-line rounded count, painted as the style sheet drew the label it replaces (paintDashboardPill): a label
// with a sheet of its own is styled and polished apart from the page; this is drawn in the height its row gives it.
class DashboardPill final : public QWidget
{
    Q_OBJECT

public:
    DashboardPill(QString text, QColor textColor, QColor fill, QWidget* parent);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_textColor;
    QColor m_fill;
};

} // namespace oravela
