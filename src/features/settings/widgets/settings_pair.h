#pragma once

#include <QWidget>

class QBoxLayout;

namespace oravela {

// Two parts of a settings form side by side in equal columns, 16 px apart and aligned at the top, while
// the pair is at least `wideFrom` wide; one above the other, 12 px apart, when narrower.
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
