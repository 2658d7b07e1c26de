#pragma once

#include "features/agenda/call_panel/call_panel_feed.h"

#include <QWidget>

#include <chrono>
#include <memory>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AgendaRecordListModel;
class CallChime;
class ClockTimer;

// The waiting room's television: the patient called now in large type, the earlier calls beside it,
// refreshed every `pollInterval`, with a chime for each new call once the sound is on.
class CallPanelScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CallPanelScreen(std::chrono::milliseconds pollInterval, QWidget* parent = nullptr);
    ~CallPanelScreen() override;

    const CallPanelFeed& feed() const { return m_feed; }
    bool soundOn() const { return m_soundOn; }
    // Polls waiting for their answer.
    int pollsInFlight() const { return m_inFlight; }

Q_SIGNALS:
    void navigationRequested(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    void announce();
    void turnSoundOn();
    // Back to the agenda, out of the full screen the panel asked for.
    void leave();
    void redraw();
    void buildTopBar(QVBoxLayout* layout);
    void buildCallArea(QVBoxLayout* layout);
    void buildHistoryCard();
    void showCurrentCall();
    void showHistory();
    void arrangeCallArea();

    CallPanelFeed m_feed;
    bool m_soundOn = false;
    bool m_madeFullScreen = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    int m_inFlight = 0;
    std::unique_ptr<ClockTimer> m_timer;
    std::unique_ptr<CallChime> m_chime;

    QLabel* m_offlineLabel = nullptr;
    QWidget* m_soundState = nullptr;
    QPushButton* m_soundButton = nullptr;
    QWidget* m_area = nullptr;
    QBoxLayout* m_areaLayout = nullptr;
    QFrame* m_currentCard = nullptr;
    QLabel* m_placeholder = nullptr;
    QLabel* m_calling = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_professional = nullptr;
    QFrame* m_historyCard = nullptr;
    AgendaRecordListModel* m_history = nullptr;
};

} // namespace oravela
