#pragma once

#include <QJsonObject>
#include <QWidget>

#include <optional>

namespace oravela {

class ElidedLabel;

// The partner's advertisement the service picks for the sidebar, under its footer: nothing without one.
// It asks once and counts one impression in its life, so a shell counts one however often it is laid out;
// a tap counts a click and opens nothing.
class SidebarAdBanner : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarAdBanner(QWidget* parent = nullptr);

    const std::optional<QJsonObject>& ad() const { return m_ad; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void present(const QJsonObject& ad);
    void recordImpressionIfSeen();
    QString adId() const;
    void recordClick();

    std::optional<QJsonObject> m_ad;
    bool m_impressionRecorded = false;
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_advertiser = nullptr;
};

} // namespace oravela
