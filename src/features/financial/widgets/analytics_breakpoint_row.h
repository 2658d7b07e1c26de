#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace oravela {

// Two parts side by side, tops aligned, from `breakpoint` px of its own width; below it the first above the
// second, `spacing` apart. The first part takes `firstStretch` of the width beside the second's.
class AnalyticsBreakpointRow : public QWidget
{
    Q_OBJECT

public:
    AnalyticsBreakpointRow(QWidget* first, QWidget* second, int breakpoint, int spacing, QWidget* parent = nullptr,
        int firstStretch = 1, int secondStretch = 1);
    // A row whose parts are built in it, then given to setParts: a part moved to another parent once styled is
    // styled all over again.
    AnalyticsBreakpointRow(int breakpoint, int spacing, QWidget* parent, int firstStretch = 1, int secondStretch = 1);

    void setParts(QWidget* first, QWidget* second);
    // Side by side, the second part is at most this share of the row's width (it wraps inside it).
    void setSecondMostShare(double share) { m_secondShare = share; }

    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* m_layout;
    QWidget* m_first = nullptr;
    QWidget* m_second = nullptr;
    int m_breakpoint;
    int m_firstStretch;
    int m_secondStretch;
    std::optional<double> m_secondShare;
};

} // namespace oravela
