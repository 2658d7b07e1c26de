#pragma once

#include <QJsonObject>
#include <QWidget>

class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// One member on the time-clock settings page: avatar, name, e-mail, the badges of the member's rules and
// "Configurar". A click anywhere on it opens the member's configuration. Below 600 px the badges wrap and
// the button goes under them.
class TimeClockMemberRow : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockMemberRow(const QJsonObject& member, QWidget* parent = nullptr);

    QPushButton* configureButton() const { return m_configure; }

Q_SIGNALS:
    void configureRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);

    QWidget* m_text;
    QWidget* m_badges;
    QPushButton* m_configure;
    QBoxLayout* m_row;
    QVBoxLayout* m_column;
    bool m_wide = true;
};

} // namespace oravela
