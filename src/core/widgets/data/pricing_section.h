#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

// A block of price lines under a heading in an accent colour (a plan's pricing step, its payments footer).
class PricingSection : public QWidget
{
    Q_OBJECT

public:
    PricingSection(const QString& title, const QColor& accent, QWidget* parent = nullptr);

    // A line stretched to the full width (ownership taken); usually a PriceRow.
    void addRow(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_accent;
    QVBoxLayout* m_column;
};

// One price line: the label at the left, the amount (already formatted) at the right; a total is
// emphasised with the larger title type.
class PriceRow : public QWidget
{
    Q_OBJECT

public:
    PriceRow(const QString& label, const QString& value, bool emphasised = false,
        const std::optional<QColor>& valueColor = std::nullopt, QWidget* parent = nullptr);

    QLabel* labelText() const { return m_label; }
    QLabel* valueText() const { return m_value; }

private:
    QLabel* m_label;
    QLabel* m_value;
};

} // namespace oravela
