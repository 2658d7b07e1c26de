#pragma once

#include <QPushButton>

namespace oravela {

// The white-on-translucent buttons of the support-session indicators ("Chamado", "Encerrar").
class SupportSessionButton : public QPushButton
{
    Q_OBJECT

public:
    SupportSessionButton(const QString& text, QSize minimum, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    QSize m_minimum;
};

} // namespace oravela
