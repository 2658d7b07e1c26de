#pragma once

#include <QTabBar>

namespace oravela {

// A tab bar that takes several tabs at once. Each tab Qt inserts lays out every tab before it again (it looks
// for the tab under the pointer), measuring each one, so a bar filled tab by tab measures its tabs over and over.
// Between beginBatch and endBatch the tabs measure as empty; endBatch leaves one layout with their true sizes
// for whoever asks next.
class BatchedTabBar final : public QTabBar
{
    Q_OBJECT

public:
    explicit BatchedTabBar(QWidget* parent = nullptr);

    void beginBatch();
    void endBatch();
    bool inBatch() const { return m_batch; }

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    bool m_batch = false;
};

} // namespace oravela
