#pragma once

#include <QWidget>

namespace oravela {

// A table cell's text wrapped over at most two lines, the second cut with "…" when the text goes on.
class StockTwoLineCell : public QWidget
{
    Q_OBJECT

public:
    StockTwoLineCell(QString text, QWidget* parent);

    const QString& text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace oravela
