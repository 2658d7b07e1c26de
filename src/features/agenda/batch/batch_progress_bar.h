#pragma once

#include "features/agenda/batch/batch_item.h"

#include <QFrame>
#include <QList>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace oravela {

class AppIconButton;

// The progress of a one-by-one batch above the agenda's toolbar: a chip per appointment, the retry of the
// failed ones once all finished, and the close. Draws only what it is given; hidden below two items.
class BatchProgressBar final : public QFrame
{
    Q_OBJECT

public:
    explicit BatchProgressBar(QWidget* parent = nullptr);

    void setBatch(const std::optional<QList<BatchItem>>& items, const std::optional<QString>& currentId);

    QString summaryText() const;
    QList<QFrame*> chips() const;
    QPushButton* retryButton() const { return m_retry; }
    AppIconButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void retryRequested();
    void closeRequested();

private:
    QFrame* buildChip(int index, const BatchItem& item, bool current, QWidget* parent);

    QLabel* m_summary = nullptr;
    QLabel* m_failed = nullptr;
    QWidget* m_chipRow = nullptr;
    QHBoxLayout* m_chipLayout = nullptr;
    QPushButton* m_retry = nullptr;
    AppIconButton* m_close = nullptr;
};

} // namespace oravela
