#pragma once

#include "features/home/models/palette_sections.h"

#include <QAbstractButton>

namespace oravela {

// One row of the search palette: icon, title and subtitle (two lines each at most), "Inativo" for an
// inactive record; the highlighted row has a tinted background.
class PaletteRowButton : public QAbstractButton
{
    Q_OBJECT

public:
    PaletteRowButton(const PaletteRow& row, QWidget* parent = nullptr);

    const PaletteRow& row() const { return m_row; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void hovered();

protected:
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PaletteRow m_row;
    bool m_highlighted = false;
};

} // namespace oravela
