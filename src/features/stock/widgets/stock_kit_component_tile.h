#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>

class QLabel;

namespace oravela {

// One component line of a kit's window: item, lot, expiry, brand, supplier, cost, the quantity in one kit
// and for the block's kits, and its actions. A table row from 760 px of width, a list entry below.
class StockKitComponentTile : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> onAdjust {};
        std::function<void()> onView {};
        std::function<void()> onRemove {};
    };

    StockKitComponentTile(
        const QJsonObject& line, qint64 kitThousandths, bool costsHidden, Actions actions, QWidget* parent = nullptr);

    // The column titles of the table rows; they hide below 760 px as the rows turn into list entries.
    static QWidget* header(QWidget* parent = nullptr);
    static constexpr int wideWidth = 760;

    bool isWide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildRow(const QJsonObject& line, qint64 kitThousandths, bool costsHidden);
    QWidget* buildEntry(const QJsonObject& line, qint64 kitThousandths, bool costsHidden);
    QWidget* buildActions();

    Actions m_actions;
    QWidget* m_row = nullptr;
    QWidget* m_entry = nullptr;
};

} // namespace oravela
