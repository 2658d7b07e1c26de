#pragma once

#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace oravela {

// One offer of the add-account card: its icon and text, with the button beside the text when the row has
// 600 px or more, else under it across the whole width.
class PaymentOfferRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int besideFrom = 600;

    // The button's ownership is taken.
    PaymentOfferRow(QPushButton* button, const QString& iconName, const QString& text, QWidget* parent = nullptr);

    bool buttonBeside() const { return m_beside; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool beside);

    QBoxLayout* m_outer = nullptr;
    QPushButton* m_button = nullptr;
    bool m_beside = true;
};

} // namespace oravela
