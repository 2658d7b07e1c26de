#pragma once

#include "core/json/json_read.h"
#include "features/payment_account/widgets/receipt_row_delegate.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oravela {

class ReceiptRowList;

// One block of the "Recebimentos" page: its heading, an optional notice, its rows (or a line saying there is
// nothing to list) and whatever the owner puts below them.
class ReceiptsSection : public QWidget
{
    Q_OBJECT

public:
    ReceiptsSection(const QString& title, ReceiptRowContent rows, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    // Shown when there are no rows; without one an empty block shows only its heading.
    void setEmptyText(const QString& text);
    // A small line in the warning colour above the rows; none hides it.
    void setNotice(const std::optional<QString>& notice);
    void setRecords(JsonList records);
    ReceiptRowList* rows() const { return m_rows; }
    QLabel* noticeLabel() const { return m_notice; }
    // Where the owner adds what comes after the rows.
    QVBoxLayout* footer() const { return m_footer; }

private:
    void refresh();

    QLabel* m_subtitle;
    QLabel* m_notice;
    ReceiptRowList* m_rows;
    QLabel* m_empty;
    QString m_emptyText;
    QVBoxLayout* m_footer;
};

} // namespace oravela
