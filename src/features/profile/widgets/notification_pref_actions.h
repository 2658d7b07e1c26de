#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPushButton;

namespace oravela {

// The buttons to the user's own notification preferences and, for who may manage them, the company's:
// side by side from 560 wide, and the company's as a short text button on narrower widths.
class NotificationPrefActions : public QWidget
{
    Q_OBJECT

public:
    static constexpr int wideFrom = 560;

    NotificationPrefActions(
        bool mayManageCompany, std::function<void()> mine, std::function<void()> company, QWidget* parent = nullptr);

    QPushButton* companyButton() const { return m_company; }
    QPushButton* shortCompanyButton() const { return m_shortCompany; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QHBoxLayout* m_row = nullptr;
    QPushButton* m_company = nullptr;
    QPushButton* m_shortCompany = nullptr;
};

} // namespace oravela
