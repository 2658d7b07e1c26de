#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace oravela {

class AppBadge;
class AppSegmentedBar;
class AppTabBar;
struct DocumentsScreenState;

// The explorer's places and kinds: the place tabs (on narrow pages beside the count), the kind tabs of
// the current place and, in the prescription kind, "Livre" / "Tópico". It keeps no state: a tap is
// told, and the screen hands its state back.
class TemplateKindFilters : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateKindFilters(QWidget* parent = nullptr);

    void setState(const DocumentsScreenState& state, const QString& countText, bool narrow);

    AppTabBar* placeTabs() const { return m_places; }
    AppTabBar* kindTabs() const { return m_kinds; }
    AppSegmentedBar* topicSwitch() const { return m_topic; }

Q_SIGNALS:
    // Also for the tab already shown.
    void placeTapped(int index);
    void kindTapped(int index);
    void topicModeChosen(bool topic);

private:
    void followTabs(AppTabBar* bar, void (TemplateKindFilters::*tapped)(int));

    AppTabBar* m_places = nullptr;
    AppTabBar* m_kinds = nullptr;
    AppSegmentedBar* m_topic = nullptr;
    QPointer<AppBadge> m_count;
    QHBoxLayout* m_placeRow = nullptr;
    int m_shownPlace = -1;
    bool m_applying = false;
};

} // namespace oravela
