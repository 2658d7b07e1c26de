#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace oravela {

// The API manual's buttons: one wrapping row when there is room, otherwise the manual and the link side by
// side with the file under them (and a shorter label).
class ApiManualActions : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    ApiManualActions(Action openManual, Action downloadOpenApi, Action copyLink, QWidget* parent = nullptr);

    static constexpr int wideWidth = 560;
    bool isWide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* wideRow();
    QWidget* narrowColumn();
    void arrange(int width);

    Action m_openManual;
    Action m_downloadOpenApi;
    Action m_copyLink;
    QWidget* m_wide;
    QWidget* m_narrow;
    QPushButton* m_narrowOpen = nullptr;
};

} // namespace oravela
