#pragma once

#include <QFrame>

class QBoxLayout;
class QLabel;

namespace oravela {

class AppCreateButton;

// Shown when nothing of the period passes the filters, so an empty grid is not read as a free day; on a narrow
// banner the button drops under its text.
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
