#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QScrollArea>

class QVBoxLayout;

namespace oravela {

class DiaryBubble;

// Diary entries as a scrolling column of bubbles, in the order given. With a height cap it grows with its
// bubbles up to the cap and scrolls beyond it.
class DiaryBubbleList : public QScrollArea
{
    Q_OBJECT

public:
    DiaryBubbleList(bool canWrite, QWidget* parent = nullptr);

    void setEntries(const JsonList& entries);
    const QList<DiaryBubble*>& bubbles() const { return m_bubbles; }
    // The first bubble whose body holds `text`, or null.
    DiaryBubble* bubbleWith(const QString& text) const;
    void setHeightCap(int cap);
    void scrollToEnd();

Q_SIGNALS:
    void pinClicked(const QJsonObject& entry);
    void editClicked(const QJsonObject& entry);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    bool m_canWrite;
    int m_heightCap = 0;
    QWidget* m_column;
    QVBoxLayout* m_layout;
    QList<DiaryBubble*> m_bubbles;
};

} // namespace oravela
