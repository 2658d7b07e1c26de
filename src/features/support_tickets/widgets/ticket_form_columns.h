#pragma once

#include <QWidget>

class QBoxLayout;

namespace oravela {

// The composer's form and captures side by side or stacked by the width they get: from 1100 px the form
// is 520 px wide, from 720 px the two share the width 5 to 4, below that the captures go under the form.
class TicketFormColumns : public QWidget
{
    Q_OBJECT

public:
    TicketFormColumns(QWidget* form, QWidget* shots, QWidget* parent = nullptr);

    bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QWidget* m_form;
    QWidget* m_shots;
    QBoxLayout* m_layout;
};

} // namespace oravela
