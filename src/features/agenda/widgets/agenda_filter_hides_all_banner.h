#pragma once

#include <QFrame>

class QBoxLayout;
class QLabel;

namespace oravela {

class AppCreateButton;

// Says that the chosen filters hide every appointment of the shown period, with a way back to them. Narrower
// than the mobile class, its button goes under the message.
class AgendaFilterHidesAllBanner final : public QFrame
{
    Q_OBJECT

public:
    explicit AgendaFilterHidesAllBanner(QWidget* parent = nullptr);

    void setMessage(const QString& message, const QString& actionLabel);
    bool isStacked() const;

Q_SIGNALS:
    void actionPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_layout = nullptr;
    QLabel* m_message = nullptr;
    AppCreateButton* m_action = nullptr;
};

} // namespace oravela
