#pragma once

#include <QList>
#include <QWidget>

namespace oravela {

// The editor's title and number fields with the timing items of fixed width: on one line when the row
// has room for all, the items wrapping under the two fields on a middle width, everything stacked at
// full width on a narrow one.
class ConciergeIdentityRow final : public QWidget
{
public:
    enum class Arrangement { oneLine, itemsBelow, stacked };

    ConciergeIdentityRow(QWidget* name, QWidget* instance, QList<QWidget*> items, QWidget* parent);

    Arrangement arrangement() const { return m_arrangement; }
    static Arrangement arrangementFor(int width, const QList<int>& itemWidths);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(Arrangement arrangement);

    QWidget* m_name;
    QWidget* m_instance;
    QList<QWidget*> m_items;
    QList<int> m_itemWidths;
    QWidget* m_itemsBox = nullptr;
    Arrangement m_arrangement = Arrangement::itemsBelow;
    bool m_arranged = false;
};

} // namespace oravela
