#pragma once

#include <QWidget>

class QBoxLayout;

namespace oravela {

// Two halves of a settings form: in a row while there is room for both (`wideFrom`), stacked otherwise.
class SettingsPair : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultWideFrom = 900;

    // Takes both parts.
    SettingsPair(QWidget* first, QWidget* second, QWidget* parent, int wideFrom = defaultWideFrom);

    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* m_layout;
    int m_wideFrom;
};

} // namespace oravela
