#pragma once

#include "features/agenda/batch/batch_item.h"

#include <QFrame>
#include <QList>

#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QTimer;

namespace oravela {

class BatchChipModel;

// The progress of a one-by-one batch above the agenda's toolbar: a row of chips, one drawn per
// appointment, the retry of the failed ones once all finished, and the close. Draws only what it is
// given; hidden below two items.
class BatchProgressBar final : public QFrame
{
    Q_OBJECT

public:
    explicit BatchProgressBar(QWidget* parent = nullptr);

    void setBatch(const std::optional<QList<BatchItem>>& items, const std::optional<QString>& currentId);

    QString summaryText() const;
    // The running item's mark turns while its dialog is open.
    bool isSpinning() const;

Q_SIGNALS:
    void retryRequested();
    void closeRequested();

private:
    QListView* buildChipRow();

    QLabel* m_summary = nullptr;
    QLabel* m_failed = nullptr;
    BatchChipModel* m_chips = nullptr;
    QPushButton* m_retry = nullptr;
    QListView* m_chipView = nullptr;
    QTimer* m_spin = nullptr;
    int m_spinAngle = 0;
};

} // namespace oravela
