#pragma once

#include "core/json/json_read.h"
#include "features/payment_account/widgets/receipt_row_delegate.h"

#include <QWidget>

class QListView;

namespace oravela {

class JsonRecordModel;
class ListContentFit;

// A list of the "Recebimentos" page: its records as rows (ReceiptRowDelegate), as tall as its rows inside
// the page that scrolls. Enter on a row runs its text button, else its first icon button.
class ReceiptRowList : public QWidget
{
    Q_OBJECT

public:
    explicit ReceiptRowList(ReceiptRowContent content, QWidget* parent = nullptr);
    ~ReceiptRowList() override;
    Q_DISABLE_COPY_MOVE(ReceiptRowList)

    void setRecords(JsonList records);
    const JsonList& records() const;
    QListView* view() const { return m_view; }
    ReceiptRowDelegate* delegate() const { return m_delegate; }
    // The row as it is drawn.
    ReceiptRow rowAt(int row) const;
    // The centre of the button of `key` in `row` (view coordinates of the viewport); none when it is not shown.
    std::optional<QPoint> actionPoint(int row, const QString& key) const;

Q_SIGNALS:
    void actionTriggered(const QJsonObject& record, const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runDefaultAction(const QModelIndex& index);

    JsonRecordModel* m_model;
    QListView* m_view;
    ReceiptRowDelegate* m_delegate;
    ListContentFit* m_fit;
};

} // namespace oravela
