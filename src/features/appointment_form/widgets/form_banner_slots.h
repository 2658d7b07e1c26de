#pragma once

#include <QList>
#include <QObject>

class QEvent;
class QVBoxLayout;
class QWidget;

namespace oravela {

// Where the form's banners stand: above the tab bar, or on compact windows under it, at the top of the
// tab shown, so a phone-sized window keeps them with the fields below instead of before the tabs.
class FormBannerSlots : public QObject
{
public:
    // The banners in their order (ownership goes to the slot that holds them).
    FormBannerSlots(QList<QWidget*> banners, QObject* parent);

    // The slot above the tab bar and the one under it; the caller lays both out.
    QWidget* aboveTabs() const { return m_aboveTabs; }
    QWidget* underTabs() const { return m_underTabs; }
    void place(bool compact);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A slot without a banner shown holds no place (nor the gap after it).
    void showSlots();

    QList<QWidget*> m_banners;
    QWidget* m_aboveTabs = nullptr;
    QWidget* m_underTabs = nullptr;
    QVBoxLayout* m_aboveLayout = nullptr;
    QVBoxLayout* m_underLayout = nullptr;
    bool m_compact = false;
};

} // namespace oravela
