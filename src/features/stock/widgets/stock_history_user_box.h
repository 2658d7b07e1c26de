#pragma once

#include <QComboBox>
#include <QList>
#include <QPair>

#include <functional>
#include <optional>

namespace oravela {

// The history's "Responsável" menu: "Todos", then each user the movements name. The users are read from every
// movement, so the list is made when the menu is first reached (opened, focused, scrolled) rather than with each
// load; a chosen user is shown at once.
class StockHistoryUserBox : public QComboBox
{
    Q_OBJECT

public:
    using Users = std::function<QList<QPair<qint64, QString>>()>;

    explicit StockHistoryUserBox(Users users, QWidget* parent = nullptr);

    // The movements changed: the list is made again, now when a user is chosen, else once it is reached.
    void refill(std::optional<qint64> chosen);
    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fill();

    Users m_users;
    std::optional<qint64> m_chosen;
    bool m_stale = false;
};

} // namespace oravela
