#pragma once

#include <QPushButton>

namespace oravela {

// One cell of the table editor's grid: the cell's summary over at most three lines, the last one ending in
// "…" when the text goes on, so that a long cell never widens the grid.
class DocumentTableCellButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kMaxLines = 3;

    explicit DocumentTableCellButton(const QString& summary, QWidget* parent = nullptr);

    QString summary() const { return m_summary; }
    void setSummary(const QString& summary);
    // The lines drawn at the current width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList linesFor(int width) const;
    void showLines();

    QString m_summary;
    QStringList m_lines;
};

} // namespace oravela
