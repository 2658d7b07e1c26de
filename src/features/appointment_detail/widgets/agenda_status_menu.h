#pragma once

#include <QMenu>
#include <QString>

#include <optional>

namespace oravela {

// The seven statuses to pick from; every entry reports its code, the current one included.
class AgendaStatusMenu final : public QMenu
{
    Q_OBJECT

public:
    AgendaStatusMenu(const std::optional<QString>& status, QWidget* parent);

    // Opens the menu below `anchor` (in `opener`'s coordinates), deleting itself when it closes.
    static AgendaStatusMenu* openBelow(QWidget* opener, const QRect& anchor, const std::optional<QString>& status);

signals:
    void statusSelected(const QString& code);
};

} // namespace oravela
