#pragma once

#include <QWidget>

namespace oravela {

// White text of the support-session indicators, cut with an ellipsis when it does not fit.
class SupportSessionLabel : public QWidget
{
    Q_OBJECT

public:
    SupportSessionLabel(const QString& text, qreal pointSize, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace oravela
