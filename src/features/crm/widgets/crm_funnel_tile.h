#pragma once

#include <QFrame>

#include <optional>

namespace oravela {

// A funnel on the hub's grid: its name, its description (the block keeps its height without one, so tiles
// line up), the number of its cards and "Abrir". A click anywhere on it opens it.
class CrmFunnelTile : public QFrame
{
    Q_OBJECT

public:
    CrmFunnelTile(const QString& name, const QString& description, std::optional<int> count, const QString& noun,
        QWidget* parent = nullptr);

    QString countText() const { return m_countText; }

Q_SIGNALS:
    void opened();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_countText;
};

} // namespace oravela
