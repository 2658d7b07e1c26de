#pragma once

#include <QPushButton>

#include <optional>

namespace oravela {

// One entry of an analytics legend: a box (ticked or empty) with, for a line, its dot, then the name and an
// optional bold text after it, in a pill that shows under the mouse. Its text is the name alone.
class AnalyticsLegendToggle : public QPushButton
{
    Q_OBJECT

public:
    struct Look
    {
        QPixmap mark;
        QColor color;
        bool strong = false;
        std::optional<QString> trailing {};
    };

    AnalyticsLegendToggle(const QString& name, Look look, QWidget* parent = nullptr);

    const std::optional<QString>& trailing() const { return m_look.trailing; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont nameFont() const;
    QFont trailingFont() const;

    Look m_look;
};

} // namespace oravela
