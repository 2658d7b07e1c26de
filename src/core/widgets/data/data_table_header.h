#pragma once

#include <QHeaderView>

namespace oravela {

// The column titles of the kit's data table, drawn like the kit's sortable header labels: semi-bold soft
// ink, the cell padding, and an up or down arrow beside the title the rows are sorted by.
class DataTableHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit DataTableHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QFont titleFont() const;
};

} // namespace oravela
